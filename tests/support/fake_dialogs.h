// A scripted UserDialogs for tests: records every message and status text,
// answers questions and file choices from queues, never blocks.
#pragma once

#include "app/user_dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace pitwright::test {

class FakeDialogs : public UserDialogs {
public:
    void showMessage(const std::string& text, const std::string& caption) override;
    bool askYesCancel(const std::string& text, const std::string& caption) override;
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColour(std::uint32_t preset, std::uint32_t custom) override;
    void setStatus(const std::string& text) override { statuses.push_back(text); }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> statuses;
    std::vector<FileDialogRequest> fileRequests;

    std::deque<bool> yesAnswers;
    std::deque<std::optional<FileChoice>> fileAnswers;
    std::deque<std::optional<std::uint32_t>> colourAnswers;
};

} // namespace pitwright::test
