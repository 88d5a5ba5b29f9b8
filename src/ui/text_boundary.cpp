#include "text_boundary.h"

#include "app/text_encoding.h"

#include <QStringDecoder>

namespace pitwright {

QString fieldToQt(const std::string& bytes) {
    return QString::fromStdString(cp1252ToUtf8(bytes));
}

std::optional<std::string> fieldFromQt(const QString& text) {
    return utf8ToCp1252(text.toStdString());
}

// Messages are UTF-8, but may quote a name as the game stores it.
QString messageToQt(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError())
        return s;
    return fieldToQt(text);
}

} // namespace pitwright
