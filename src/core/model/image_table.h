// The picture name table the Images page shows and the picture swaps
// recorded until Apply All: editor state, with no file behind it.
#pragma once

#include "model/team_set.h"

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pitwright {

// Slots: drivers 0..21, then the grid cars of teams 0..10.
inline constexpr int kImageSlotCount = kDriverCount + kTeamCount;
constexpr int driverImageSlot(int driver) {
    return driver;
}
constexpr int teamImageSlot(int team) {
    return kDriverCount + team;
}

// The picture file of each slot, as numbers; the file is the number + ".gpi".
inline constexpr std::array<int, kImageSlotCount> kFixedImageNames = {
    33, 61,  193, 63,  72,  272, 66,  62,  56,  55,  60,  74,  270, 75,  68,  273, 70,
    64, 269, 268, 304, 271, 178, 179, 182, 184, 183, 186, 190, 189, 185, 187, 188};

// Driver swaps are recorded as driver + 20, so they never look like teams.
inline constexpr int kDriverSwapBase = 20;

// A recorded swap: two teams (a != b), the two drivers of team a (a == b),
// or two drivers (a and b both driver + kDriverSwapBase).
struct ImageSwap {
    int a = 0, b = 0;
    friend bool operator==(const ImageSwap&, const ImageSwap&) = default;
};

struct TeamImages {
    // Which file's picture each slot shows now.
    std::array<int, kImageSlotCount> names = kFixedImageNames;
    std::vector<ImageSwap> pending;
    // Picture files whose problem has been shown since the last reset, so a
    // missing file is not reported again on every team selection.
    std::set<std::string> reported;
};

// Throws std::out_of_range naming what ("team", "driver") when value lies
// outside 0..count-1.
void checkIndex(int value, int count, const char* what);

// Import All: the table back to the fixed names, no pending swaps.
void resetTeamImages(TeamImages& images);
// Default All: the pending swaps are dropped and the table goes back to the
// fixed names, since no file will be exchanged.
void clearPendingImageSwaps(TeamImages& images);

// The "Apply" of the team row: records (a, b) and updates the table; a == b
// exchanges the team's two portraits. Throws std::out_of_range for indices
// outside 0..10. The window reselects the current team afterwards.
void swapTeamImages(TeamImages& images, int teamA, int teamB);
// The "Apply" of the driver row: records (a + 20, b + 20) and exchanges the
// two portraits in the table. Throws std::out_of_range outside 0..21.
void swapDriverImages(TeamImages& images, int driverA, int driverB);

// The slot pairs whose files one recorded swap exchanges, in order.
std::vector<std::pair<int, int>> slotExchanges(const ImageSwap& swap);

} // namespace pitwright
