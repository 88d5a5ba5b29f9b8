#include "io/platform.h"

namespace pitwright {

fs::path pathFromUtf8(std::string_view text) {
    std::u8string u8(text.size(), u8'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        u8[i] = static_cast<char8_t>(text[i]);
    try {
        return fs::path(u8);
    } catch (const std::exception&) {
        // Not UTF-8: the system's own 8-bit text, as it was given.
        return fs::path(std::string(text));
    }
}

std::string pathToUtf8(const fs::path& path) {
    try {
        const std::u8string u8 = path.u8string();
        return std::string(u8.begin(), u8.end());
    } catch (const std::exception&) {
        return path.string(); // a name no Unicode text can hold, shown as best it can be
    }
}

} // namespace pitwright
