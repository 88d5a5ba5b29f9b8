// ASCII case folding: game file names, archive entries and extensions are
// compared without regard to letter case.
#pragma once

#include <string>
#include <string_view>

namespace pitwright {

std::string toLowerAscii(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
// Whether text ends with tail, ignoring ASCII case: how exchange files are
// told apart by their extension.
bool endsWithNoCase(std::string_view text, std::string_view tail);

} // namespace pitwright
