// UserDialogs for the command line: messages go to stderr, one line each
// prefixed "message: "; questions are never asked (the answer is no).
#pragma once

#include "app/user_dialogs.h"

#include <string>
#include <vector>

namespace pitwright::cli {

class CliDialogs : public UserDialogs {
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
    std::vector<std::string> messages;
};

} // namespace pitwright::cli
