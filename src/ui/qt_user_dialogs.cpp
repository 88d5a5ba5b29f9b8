/*
 * Turns UserDialogs calls into Qt dialogs parented on the widget given to setParent, converting
 * the core's texts with messageToQt. Opening and saving share one file-dialog routine. That
 * routine maps the core's pipe-separated filter text and 1-based filter index to Qt's name filters
 * and back.
 */
#include "qt_user_dialogs.h"

#include "text_boundary.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace pitwright {

namespace {

QString caption(const std::string& text) {
    // An empty title falls back to the application title.
    return text.empty() ? QString::fromLatin1(kApplicationTitle) : messageToQt(text);
}

} // namespace

QStringList qtNameFilters(const std::string& filter) {
    const QStringList parts = messageToQt(filter).split('|');
    // Covers both a text with no "|" and an empty text, which gives one empty filter.
    if (parts.size() < 2)
        return {parts.value(0)};
    QStringList filters;
    // Parts are read in pairs, and an odd last part without patterns is dropped, so "A|*.a|B"
    // yields only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Semicolons become spaces before the comparison, so "Exe (*.exe *.com)|*.exe;*.com" is
        // kept once as it stands.
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        const QString description = parts[i];
        // A description that already shows its patterns keeps them once.
        if (description.endsWith('(' + patterns + ')'))
            filters << description;
        else
            filters << description + " (" + patterns + ')';
    }
    return filters;
}

QString messageLines(const std::string& text) {
    QString s = messageToQt(text);
    // CRLF pairs are replaced first; otherwise the lone-"\r" pass would turn each "\r\n" into two
    // line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace('\r', '\n');
    return s;
}

void QtUserDialogs::showMessage(const std::string& text, const std::string& title) {
    QMessageBox::information(m_parent, caption(title), messageLines(text));
}

bool QtUserDialogs::askYesCancel(const std::string& text, const std::string& title) {
    return QMessageBox::question(m_parent, caption(title), messageLines(text),
                                 QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Yes;
}

std::optional<FileChoice> QtUserDialogs::chooseFile(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(m_parent, messageToQt(request.title), messageToQt(request.startFolder));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // The core's index is 1-based; an index outside the list leaves Qt's own choice of filter.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.proposedName.empty())
        dialog.selectFile(messageToQt(request.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.path = dialog.selectedFiles().constFirst().toStdString();
    // indexOf gives -1 when the chosen filter is not in the list, which becomes 0 and is raised to
    // 1 below.
    choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (choice.filterIndex < 1)
        choice.filterIndex = 1;
    return choice;
}

std::optional<FileChoice> QtUserDialogs::chooseOpenFile(const FileDialogRequest& request) {
    return chooseFile(request, false);
}

std::optional<FileChoice> QtUserDialogs::chooseSaveFile(const FileDialogRequest& request) {
    return chooseFile(request, true);
}

std::optional<std::uint32_t> QtUserDialogs::chooseColour(std::uint32_t preset,
                                                         std::uint32_t custom) {
    // Only the low 24 bits count, read by QColor as 0xRRGGBB; the custom colour goes into slot 0.
    QColorDialog::setCustomColor(0, QColor::fromRgb(custom & 0xFFFFFFu));
    QColor chosen = QColorDialog::getColor(QColor::fromRgb(preset & 0xFFFFFFu), m_parent);
    // Cancelling the dialog gives an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    // rgb() carries alpha in its top byte; the mask drops it, so the result has the same 24-bit
    // form as the inputs.
    return static_cast<std::uint32_t>(chosen.rgb() & 0xFFFFFFu);
}

} // namespace pitwright
