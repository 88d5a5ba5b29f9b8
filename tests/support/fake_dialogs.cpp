/*
 * Each dialog call records what it was asked and pops the next scripted answer from its queue. An
 * empty queue stands for the user cancelling, so the call gives false or no value.
 */
#include "support/fake_dialogs.h"

namespace pitwright::test {

void FakeDialogs::showMessage(const std::string& text, const std::string&) {
    messages.push_back(text);
}

bool FakeDialogs::askYesCancel(const std::string& text, const std::string&) {
    questions.push_back(text);
    // With nothing scripted, a question counts as Cancel.
    if (yesAnswers.empty())
        return false;
    bool answer = yesAnswers.front();
    yesAnswers.pop_front();
    return answer;
}

std::optional<FileChoice> FakeDialogs::chooseOpenFile(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<FileChoice> FakeDialogs::chooseSaveFile(const FileDialogRequest& request) {
    // Save requests share the open queue and its record, so a test scripts both kinds in the order
    // they are asked.
    return chooseOpenFile(request);
}

std::optional<std::uint32_t> FakeDialogs::chooseColour(std::uint32_t, std::uint32_t) {
    if (colourAnswers.empty())
        return std::nullopt;
    auto answer = colourAnswers.front();
    colourAnswers.pop_front();
    return answer;
}

} // namespace pitwright::test
