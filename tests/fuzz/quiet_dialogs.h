// UserDialogs for fuzz targets: never asks, counts messages, and aborts on an
// empty one, since every refusal must say why.
#pragma once

#include "app/user_dialogs.h"

#include <cstdlib>

namespace pitwright::fuzz {

class QuietDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text, const std::string&) override {
        if (text.empty())
            std::abort();
        ++messages;
    }
    bool askYesCancel(const std::string&, const std::string&) override { return false; }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::uint32_t> chooseColour(std::uint32_t, std::uint32_t) override { return {}; }
    void setStatus(const std::string&) override {}
    int messages = 0;
};

} // namespace pitwright::fuzz
