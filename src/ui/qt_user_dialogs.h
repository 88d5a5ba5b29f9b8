// UserDialogs on Qt's message boxes, file dialogs and colour dialog.
#pragma once

#include "app/user_dialogs.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace pitwright {

// The application title: the window's caption and the messages' caption.
inline constexpr const char* kApplicationTitle = "Pitwright 3.0";

// "GP4.exe|*.exe|Team file|*.car;*.cam" becomes Qt's name filters
// ("GP4.exe (*.exe)", "Team file (*.car *.cam)"). A text without "|" is one
// filter as it stands.
QStringList qtNameFilters(const std::string& filter);

// Message texts keep "\r" and "\r\n" as their line breaks; Qt wants "\n".
QString messageLines(const std::string& text);

class QtUserDialogs : public UserDialogs {
public:
    void setParent(QWidget* parent) { m_parent = parent; }

    void showMessage(const std::string& text, const std::string& caption = "") override;
    bool askYesCancel(const std::string& text, const std::string& caption = "") override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColour(std::uint32_t preset, std::uint32_t custom) override;
    // The form keeps the status line and the window shows it from there.
    void setStatus(const std::string&) override {}

private:
    std::optional<FileChoice> chooseFile(const FileDialogRequest& request, bool save);

    QPointer<QWidget> m_parent;
};

} // namespace pitwright
