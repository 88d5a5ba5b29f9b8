// find-game: every installation of the game found in the user's Wine
// prefixes, in the order the window's discovery searches them.
#pragma once

#include <string>

namespace pitwright::cli {

// Prints one line per record (or a JSON array with json): where it was read,
// the folder, whether exeName is there and its build byte. Returns 0 when a
// record's folder holds the executable, 2 when none does.
int findGameCommand(const std::string& exeName, bool json);

} // namespace pitwright::cli
