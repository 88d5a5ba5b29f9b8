/*
 * Converts between the game's 8-bit text and QString. It uses the Windows-1252 routines when
 * app/text_encoding.h exists, and Latin-1 otherwise.
 */
#include "text_boundary.h"

#if __has_include("app/text_encoding.h")
#include "app/text_encoding.h"
#define PITWRIGHT_HAS_CP1252 1
#endif

#include <QStringDecoder>

namespace pitwright {

QString fieldToQt(const std::string& bytes) {
#ifdef PITWRIGHT_HAS_CP1252
    return QString::fromStdString(cp1252ToUtf8(bytes));
#else
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
#endif
}

std::optional<std::string> fieldFromQt(const QString& text) {
#ifdef PITWRIGHT_HAS_CP1252
    return utf8ToCp1252(text.toStdString());
#else
    // Latin-1 holds only code points up to 0xFF; any character above that cannot be stored.
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return std::nullopt;
    return text.toLatin1().toStdString();
#endif
}

QString messageToQt(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The whole message is decoded at once, without keeping state. An invalid byte, such as a lone
    // 0xE9, sets the error, and the text is then read as game text.
    QString s = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError())
        return s;
    return fieldToQt(text);
}

} // namespace pitwright
