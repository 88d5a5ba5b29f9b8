// How the core talks to the user: messages, questions, file and colour
// choices, and the status line. The window implements it with real dialogs,
// the command line prints and never asks, tests script the answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pitwright {

struct FileDialogRequest {
    std::string title;
    std::string filter; // "GP4.exe|*.exe"
    std::string startFolder;
    std::string proposedName;
    int filterIndex = 1;
};

struct FileChoice {
    std::string path;
    int filterIndex = 1; // the file type the user picked
};

// A name typed without an extension in a save dialog takes the extension of
// the file type chosen ("*.car" of filter pair filterIndex, 1-based), as the
// save dialogs of the usual desktops do. Other names come back unchanged.
std::string withChosenExtension(const std::string& path, const std::string& filter,
                                int filterIndex);

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    virtual void showMessage(const std::string& text, const std::string& caption = "") = 0;
    // true for Yes, false for Cancel.
    virtual bool askYesCancel(const std::string& text, const std::string& caption = "") = 0;
    virtual std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) = 0;
    // Colours as 0x00RRGGBB.
    virtual std::optional<std::uint32_t> chooseColour(std::uint32_t preset,
                                                      std::uint32_t custom) = 0;
    virtual void setStatus(const std::string& text) = 0;
};

// Dialogs for work no one watches (writing the demo game, computing a list):
// messages go nowhere, every question is cancelled.
class SilentDialogs : public UserDialogs {
public:
    void showMessage(const std::string&, const std::string&) override {}
    bool askYesCancel(const std::string&, const std::string&) override { return false; }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::uint32_t> chooseColour(std::uint32_t, std::uint32_t) override { return {}; }
    void setStatus(const std::string&) override {}
};

} // namespace pitwright
