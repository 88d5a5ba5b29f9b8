/*
 * Small string helpers that work byte by byte, so bytes of multibyte text pass through unchanged
 * unless they equal an ASCII letter or separator.
 */
#include "app/text.h"

namespace pitwright {

namespace {
char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool isSeparator(char c) {
    return c == '\\' || c == '/';
}
} // namespace

// Only a space starts a word: "ann-marie o'neil" becomes "Ann-marie O'neil".
std::string titleCase(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (i == 0 || out[i - 1] == ' ')
            out[i] = upperAscii(out[i]);
    return out;
}

std::string removeNul(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\0')
            out.push_back(c);
    return out;
}

// Scans from the end; "C:\GP4\GP4.exe" gives "GP4.exe", and a path ending in a separator gives an
// empty name.
std::string fileNamePart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (isSeparator(path[i - 1]))
            return std::string(path.substr(i));
    return std::string(path);
}

// "C:\GP4\GP4.exe" gives "C:\GP4\", keeping the separator so the file name can be appended
// directly.
std::string folderPart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (isSeparator(path[i - 1]))
            return std::string(path.substr(0, i));
    return std::string();
}

// An empty list gives an empty text; the separator is added only once something has been written.
std::string indexList(const std::vector<int>& indices) {
    std::string out;
    for (int i : indices)
        out += (out.empty() ? "" : ", ") + std::to_string(i);
    return out;
}

} // namespace pitwright
