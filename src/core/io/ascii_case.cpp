/*
 * Only A to Z are folded to a to z. Every other byte, UTF-8 included, stays as it is, so results
 * do not depend on the locale.
 */
#include "io/ascii_case.h"

namespace pitwright {

namespace {
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool endsWithNoCase(std::string_view text, std::string_view tail) {
    // The size test comes first so that substr stays in range. An empty tail always matches.
    return text.size() >= tail.size() && equalsNoCase(text.substr(text.size() - tail.size()), tail);
}

} // namespace pitwright
