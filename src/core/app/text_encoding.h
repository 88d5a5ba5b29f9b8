// The 8-bit text of the game's files and the exchange files is Windows-1252;
// the front ends speak Unicode (UTF-8). These two convert at that boundary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pitwright {

// Every byte maps to one character. The five bytes Windows-1252 leaves
// undefined map to the control characters of the same number, so a name read
// from a game and written back unchanged keeps every byte.
std::string cp1252ToUtf8(std::string_view bytes);

// Empty when the text is not valid UTF-8 or holds a character Windows-1252
// cannot hold; the caller refuses the field then.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

// Appends code point c, encoded, to out.
void appendUtf8(std::string& out, char32_t c);

// The code points of UTF-8 text; empty when it is not well-formed (an
// overlong form, a surrogate or a sequence cut short).
std::optional<std::u32string> decodeUtf8(std::string_view text);

// A message for a UTF-8 terminal: messages carry names as the game's 8-bit
// text beside paths and texts that are UTF-8 already, so well-formed UTF-8
// is kept and every other byte is read as Windows-1252.
std::string terminalText(std::string_view message);

} // namespace pitwright
