// Text helpers shared by every part of the program: title case for labels,
// zero-byte removal for fixed-width names, path parts (ASCII case folding
// lives with the file layer, which matches game file names by it).
#pragma once

#include "io/ascii_case.h"

#include <string>
#include <string_view>
#include <vector>

namespace pitwright {

// First character and every character after a space upper-cased (A-Z only).
std::string titleCase(std::string_view text);
// Every zero byte removed, wherever it stands.
std::string removeNul(std::string_view text);
// Everything after the last separator ("\" or "/"); the whole text if none.
std::string fileNamePart(std::string_view path);
// Everything up to and including the last separator; empty if none.
std::string folderPart(std::string_view path);
// "2, 5, 7": indices for a message.
std::string indexList(const std::vector<int>& indices);

} // namespace pitwright
