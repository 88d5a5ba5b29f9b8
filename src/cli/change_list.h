// Prints a list of changes: grouped by file as text, or as JSON objects.
#pragma once

#include "editor/change_review.h"

#include <ostream>

namespace pitwright::cli {

// Text: a line per file, then a line per row ("  Team 4 helmet Z
// [LMDHP24]: 38 -> 40"). JSON: an array of objects with file, label,
// field, before, after and kind. Texts are turned from the game's
// Windows-1252 into UTF-8.
void printChanges(std::ostream& out, const ChangeList& list, bool json);

} // namespace pitwright::cli
