/*
 * Keeps the Images page's table of which picture file each of the 33 slots shows in step with the
 * list of swaps waiting for Apply All. Each swap function checks its indices, appends the swap to
 * pending, then makes the same slot exchanges that slotExchanges gives for it, so while names
 * changes only through these functions, replaying pending from kFixedImageNames reproduces the
 * table. Both reset paths restore the fixed names; only resetTeamImages also forgets which missing
 * files were reported.
 */
#include "model/image_table.h"

#include <stdexcept>
#include <utility>

namespace pitwright {

namespace {

// Exchanges picture numbers only; no file is touched.
void swapSlots(TeamImages& images, int a, int b) {
    std::swap(images.names[static_cast<std::size_t>(a)], images.names[static_cast<std::size_t>(b)]);
}

} // namespace

// For value 11 and count 11 the message reads "team index 11 is outside 0..10".
void checkIndex(int value, int count, const char* what) {
    if (value < 0 || value >= count)
        throw std::out_of_range(std::string(what) + " index " + std::to_string(value) +
                                " is outside 0.." + std::to_string(count - 1));
}

void resetTeamImages(TeamImages& images) {
    images.names = kFixedImageNames;
    images.pending.clear();
    images.reported.clear();
}

// reported is kept, so files already reported stay quiet.
void clearPendingImageSwaps(TeamImages& images) {
    // With no swap left to make, the files keep their pictures: the table
    // must show them as they are.
    images.pending.clear();
    images.names = kFixedImageNames;
}

void swapTeamImages(TeamImages& images, int teamA, int teamB) {
    checkIndex(teamA, kTeamCount, "team");
    checkIndex(teamB, kTeamCount, "team");
    images.pending.push_back({teamA, teamB});
    for (auto [x, y] : slotExchanges({teamA, teamB}))
        swapSlots(images, x, y);
}

void swapDriverImages(TeamImages& images, int driverA, int driverB) {
    checkIndex(driverA, kDriverCount, "driver");
    checkIndex(driverB, kDriverCount, "driver");
    // Drivers 3 and 7 are recorded as {23, 27}.
    images.pending.push_back({driverA + kDriverSwapBase, driverB + kDriverSwapBase});
    swapSlots(images, driverImageSlot(driverA), driverImageSlot(driverB));
}

// Team t owns driver slots 2t and 2t+1. Teams 1 and 4 give (2, 8), (3, 9), then the grid cars (23,
// 26).
std::vector<std::pair<int, int>> slotExchanges(const ImageSwap& swap) {
    // Team indices stop at 10, so a value of 20 or more can only be a driver swap; this test must
    // come first.
    if (swap.a >= kDriverSwapBase)
        return {
            {driverImageSlot(swap.a - kDriverSwapBase), driverImageSlot(swap.b - kDriverSwapBase)}};
    if (swap.a == swap.b)
        return {{driverImageSlot(2 * swap.a), driverImageSlot(2 * swap.a + 1)}};
    return {{driverImageSlot(2 * swap.a), driverImageSlot(2 * swap.b)},
            {driverImageSlot(2 * swap.a + 1), driverImageSlot(2 * swap.b + 1)},
            {teamImageSlot(swap.a), teamImageSlot(swap.b)}};
}

} // namespace pitwright
