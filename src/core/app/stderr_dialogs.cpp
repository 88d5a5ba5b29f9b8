/*
 * Prints messages for unattended runs to stderr and keeps each one as given, while questions
 * answer Cancel unless answerYes is set.
 */
#include "app/stderr_dialogs.h"

#include "app/text_encoding.h"

#include <iostream>

namespace pitwright {

// Splits at CR, LF or a CR LF pair, so "a\r\nb" prints two lines and "a\n\nb" three; a trailing
// break prints a final empty line, and empty text prints one.
void printMessageLines(const std::string& text) {
    std::string line;
    auto flush = [&] {
        std::cerr << "message: " << terminalText(line) << '\n';
        line.clear();
    };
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
    std::cerr.flush();
}

void StderrDialogs::showMessage(const std::string& text, const std::string&) {
    messages.push_back(text);
    printMessageLines(text);
}

// The refusal is itself shown and recorded, so the output says which question went unanswered.
bool StderrDialogs::askYesCancel(const std::string& text, const std::string& caption) {
    if (answerYes)
        return true;
    showMessage(text + " (answered Cancel: nobody is asked in this mode)", caption);
    return false;
}

} // namespace pitwright
