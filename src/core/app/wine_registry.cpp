#include "app/wine_registry.h"

#include "app/text_encoding.h"
#include "io/ascii_case.h"

namespace pitwright {

namespace {

constexpr std::string_view kRegistryHeader = "WINE REGISTRY Version 2";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexValue(char c) {
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    return unsigned(c - 'A' + 10);
}

// The UTF-16 text Wine escapes, up to the unescaped delimiter `end`, which is
// consumed with it. Wine writes characters beyond ASCII as `\x` with up to
// four hexadecimal digits and control characters as octal or letter escapes.
// Empty when the line ends first: the text is cut off or not terminated.
std::optional<std::u16string> readEscaped(std::string_view& line, char end) {
    std::u16string out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == end) {
            line.remove_prefix(i);
            return out;
        }
        if (c != '\\') {
            // Wine writes only ASCII; a byte beyond it, from an editor's
            // hand, is taken as the Latin-1 character of that number.
            out.push_back(char16_t(static_cast<unsigned char>(c)));
            continue;
        }
        if (i >= line.size())
            return std::nullopt;
        const char e = line[i++];
        switch (e) {
        case 'a':
            out.push_back(u'\a');
            break;
        case 'b':
            out.push_back(u'\b');
            break;
        case 'e':
            out.push_back(char16_t(0x1b));
            break;
        case 'f':
            out.push_back(u'\f');
            break;
        case 'n':
            out.push_back(u'\n');
            break;
        case 'r':
            out.push_back(u'\r');
            break;
        case 't':
            out.push_back(u'\t');
            break;
        case 'v':
            out.push_back(u'\v');
            break;
        case 'x': {
            unsigned v = 0;
            int digits = 0;
            for (; digits < 4 && i < line.size() && isHexDigit(line[i]); ++digits)
                v = v * 16 + hexValue(line[i++]);
            out.push_back(digits ? char16_t(v) : u'x');
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                unsigned v = unsigned(e - '0');
                for (int n = 0; n < 2 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++n)
                    v = v * 8 + unsigned(line[i++] - '0');
                out.push_back(char16_t(v));
            } else {
                out.push_back(char16_t(static_cast<unsigned char>(e)));
            }
        }
    }
    return std::nullopt;
}

// Empty when a surrogate stands alone: no file name can hold it.
std::optional<std::string> toUtf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return std::nullopt;
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The next line of text, without its line end; text moves past it.
std::string_view nextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The value's text from what follows its name: `="..."`. problem says why
// it cannot be read.
std::optional<std::string> readTextData(std::string_view rest, std::string& problem) {
    if (rest.size() < 2 || rest[0] != '=' || rest[1] != '"') {
        problem = "is not a text value";
        return std::nullopt;
    }
    rest.remove_prefix(2);
    auto data = readEscaped(rest, '"');
    if (!data || !isBlank(rest)) {
        problem = data ? "has text after its end" : "is cut off or not terminated";
        return std::nullopt;
    }
    auto text = toUtf8(*data);
    if (!text) {
        problem = "holds a broken character";
        return std::nullopt;
    }
    // A program reading the value sees the text up to its first zero.
    if (auto zero = text->find('\0'); zero != std::string::npos)
        text->resize(zero);
    return text;
}

} // namespace

RegistryText findRegistryText(std::string_view registryFile, std::string_view key,
                              std::string_view valueName) {
    RegistryText result;
    std::string_view text = registryFile;
    if (nextLine(text) != kRegistryHeader) {
        result.problem = "is not a Wine registry file";
        return result;
    }
    bool inKey = false;
    while (!text.empty()) {
        std::string_view line = nextLine(text);
        if (line.empty())
            continue;
        if (line[0] == '[') {
            line.remove_prefix(1);
            auto name = readEscaped(line, ']');
            auto utf8 = name ? toUtf8(*name) : std::nullopt;
            inKey = utf8 && equalsNoCase(*utf8, key);
            continue;
        }
        if (!inKey || line[0] != '"')
            continue;
        line.remove_prefix(1);
        auto name = readEscaped(line, '"');
        auto utf8 = name ? toUtf8(*name) : std::nullopt;
        if (!utf8 || !equalsNoCase(*utf8, valueName))
            continue;
        std::string problem;
        result.value = readTextData(line, problem);
        if (!result.value)
            result.problem = "the value \"" + std::string(valueName) + "\" of [" +
                             std::string(key) + "] " + problem;
        return result;
    }
    return result;
}

} // namespace pitwright
