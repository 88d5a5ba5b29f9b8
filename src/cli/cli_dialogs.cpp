/*
 * Keeps every message in messages and prints it line by line to stderr. Questions are answered by
 * the answerYes flag alone.
 */
#include "cli_dialogs.h"

#include <iostream>

namespace pitwright::cli {

void CliDialogs::showMessage(const std::string& text, const std::string&) {
    messages.push_back(text);
    std::string line;
    auto flush = [&] {
        std::cerr << "message: " << line << '\n';
        line.clear();
    };
    // "\r", "\n" and "\r\n" each end a line, so "a\r\nb" prints two lines. An empty text still
    // prints one empty "message: " line.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            flush();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    flush();
}

bool CliDialogs::askYesCancel(const std::string& text, const std::string& caption) {
    if (answerYes)
        return true;
    // The refusal goes through showMessage, so it is kept in messages like any other message.
    showMessage(text + " (answered Cancel: the command line never asks)", caption);
    return false;
}

} // namespace pitwright::cli
