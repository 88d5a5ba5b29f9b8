/*
 * Converts between the single-byte text the game stores and UTF-8. One byte becomes one code point
 * through codePointOf and goes back through byteOf, with only bytes 0x80..0x9F going through the
 * table. nextCodePoint decodes UTF-8 strictly for every reader. decodeUtf8 and utf8ToCp1252 fail
 * whole on any bad sequence or unmappable character, while terminalText repairs each bad byte by
 * reading it as a single game byte.
 */
#include "app/text_encoding.h"

#include <array>
#include <cstdint>

namespace pitwright {

namespace {

// Bytes 0x80..0x9F; the rest of the page equals Unicode's first 256 points.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Every byte has a code point, so cp1252ToUtf8 cannot fail.
char32_t codePointOf(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte};
}

// Reverses codePointOf: a code point in 0x80..0x9F or above 0xFF is found only by a linear search
// of the table, and one not in it has no byte.
std::optional<unsigned char> byteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// Decodes one code point at pos, advancing it; nothing for malformed,
// overlong or surrogate sequences.
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& pos) {
    // pos must be below s.size(); every caller loops only while pos is inside the text.
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Too few bytes left fails before any continuation byte is read; pos has then moved only past
    // the lead byte.
    if (s.size() - pos < static_cast<std::size_t>(extra))
        return std::nullopt;
    for (int i = 0; i < extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos++]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    // Each length has a smallest value it may carry: C0 80 decodes to 0, under 0x80, so it is
    // refused as overlong; the upper bound and the surrogate range exclude values UTF-8 may not
    // encode.
    constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

} // namespace

// Callers here pass only code points from nextCodePoint or codePointOf, all at most 0x10FFFF; 0xE9
// is below 0x800 and becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Any bad sequence makes the whole result empty rather than partial; an empty text gives an empty
// string.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        auto c = nextCodePoint(text, pos);
        if (!c)
            return std::nullopt;
        out.push_back(*c);
    }
    return out;
}

// Each input byte may take up to three output bytes; the reserve covers only text that is all
// ASCII.
std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        appendUtf8(out, codePointOf(static_cast<unsigned char>(b)));
    return out;
}

// Fails whole on malformed UTF-8 or on a character with no single byte, so a partly converted text
// is never returned.
std::optional<std::string> utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        auto c = nextCodePoint(utf8, pos);
        if (!c)
            return std::nullopt;
        auto byte = byteOf(*c);
        if (!byte)
            return std::nullopt;
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

// Valid sequences are copied as they stand, so UTF-8 text passes unchanged, while a lone 0xE9,
// which starts no valid sequence, is read as one game byte and becomes C3 A9.
std::string terminalText(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    std::size_t pos = 0;
    while (pos < message.size()) {
        const std::size_t start = pos;
        if (nextCodePoint(message, pos)) {
            out.append(message.substr(start, pos - start));
        } else {
            // nextCodePoint may have moved several bytes before failing; resetting skips just the
            // lead byte, so a valid sequence right after it is still found.
            pos = start + 1;
            appendUtf8(out, codePointOf(static_cast<unsigned char>(message[start])));
        }
    }
    return out;
}

} // namespace pitwright
