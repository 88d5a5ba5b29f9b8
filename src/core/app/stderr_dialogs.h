// UserDialogs for a run nobody watches (the command line, the window's batch
// modes): messages go to stderr, one line each prefixed "message: ", in the
// terminal's UTF-8; questions are never asked (the answer is no) and no file
// or colour is ever chosen.
#pragma once

#include "app/user_dialogs.h"

#include <string>
#include <vector>

namespace pitwright {

class StderrDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text, const std::string& caption) override;
    bool askYesCancel(const std::string& text, const std::string& caption) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::uint32_t> chooseColour(std::uint32_t, std::uint32_t) override {
        return std::nullopt;
    }
    void setStatus(const std::string& text) override { lastStatus = text; }

    // Set by a command whose own invocation is the user's confirmation.
    bool answerYes = false;
    std::string lastStatus;
    std::vector<std::string> messages; // as given, in the game's text
};

// One "message: " line for each line of text, in the terminal's UTF-8.
void printMessageLines(const std::string& text);

} // namespace pitwright
