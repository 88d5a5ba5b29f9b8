/*
 * Converts a save selection between three forms. The first is the dialog's check boxes
 * (SaveSelection). The second is 16-bit masks with one bit per camera record, team or global item
 * (SaveMasks). The third is lists of 1-based positions per column (TChecks). masks() turns the
 * boxes into bits, limited() clears bits beyond each item count, and decodeMasks turns every mask
 * into its position list.
 */
#include "teamfiles/save_masks.h"

#include <algorithm>

namespace pitwright {

SaveMasks SaveMasks::all() {
    return {kCameraMaskBits, kTeamMaskBits,   kTeamMaskBits, kTeamMaskBits, kTeamMaskBits,
            kTeamMaskBits,   kGlobalMaskBits, kTeamMaskBits, kTeamMaskBits};
}

// Masks read from a file can be compared with their limited copy to find bits that name items
// which do not exist.
SaveMasks SaveMasks::limited() const {
    SaveMasks m = *this;
    m.cameras &= kCameraMaskBits;
    for (std::uint16_t* team :
         {&m.tcam, &m.helmets, &m.arms, &m.rims, &m.brands, &m.wheels, &m.carshapes})
        *team &= kTeamMaskBits;
    m.global &= kGlobalMaskBits;
    return m;
}

// Walks from the highest valid bit down, so positions come out in descending order. itemCount is
// capped at 16, the width of the mask. Example: mask 0b101 with itemCount 3 gives {3, 1};
// itemCount 0 gives an empty list.
std::vector<int> maskPositions(std::uint16_t mask, int itemCount) {
    std::vector<int> out;
    for (int bit = std::min(itemCount, 16) - 1; bit >= 0; --bit)
        if (mask & (1u << bit))
            out.push_back(bit + 1);
    return out;
}

// The list order is the column order masks() uses: tcam, helmets, wheels, arms, rims, brands.
// Global sits at index 7, carshapes at 8. This differs from the order of the header fields.
TChecks decodeMasks(const SaveMasks& m) {
    TChecks c;
    c.lists[0] = maskPositions(m.cameras, kCameraCount);
    c.lists[1] = maskPositions(m.tcam, kTeamCount);
    c.lists[2] = maskPositions(m.helmets, kTeamCount);
    c.lists[3] = maskPositions(m.wheels, kTeamCount);
    c.lists[4] = maskPositions(m.arms, kTeamCount);
    c.lists[5] = maskPositions(m.rims, kTeamCount);
    c.lists[6] = maskPositions(m.brands, kTeamCount);
    c.lists[7] = maskPositions(m.global, kGlobalItemCount);
    c.lists[8] = maskPositions(m.carshapes, kTeamCount);
    return c;
}

namespace {
// Camera record of each camera box; -1 for the Chases box.
constexpr int kCameraBoxRecord[13] = {0, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, -1};
} // namespace

bool SaveSelection::allCameras() const {
    return std::all_of(cameraBoxes.begin(), cameraBoxes.end(), [](bool b) { return b; });
}

bool SaveSelection::rowAll(int team) const {
    const auto& row = teamBoxes[static_cast<std::size_t>(team)];
    return std::all_of(row.begin(), row.end(), [](bool b) { return b; });
}

void SaveSelection::setAllCameras(bool on) {
    cameraBoxes.fill(on);
}
void SaveSelection::setRow(int team, bool on) {
    teamBoxes[static_cast<std::size_t>(team)].fill(on);
}

void SaveSelection::setEverything(bool on) {
    setAllCameras(on);
    for (int t = 0; t < kTeamCount; ++t)
        setRow(t, on);
    steeringWheel = dashboard = tyres = on;
}

// Flips to the opposite of the last toggle, not of the boxes' current state, so boxes changed by
// hand since then are overwritten.
void SaveSelection::toggle() {
    setEverything(!toggleState);
    toggleState = !toggleState;
}

// Selects everything only on the first show after selectAtNextShow was set. It also sets
// toggleState, so that the next toggle clears everything.
void SaveSelection::show() {
    if (!selectAtNextShow)
        return;
    setEverything(true);
    toggleState = true;
    selectAtNextShow = false;
}

// Box 12 (Chases) sets the global chase bit instead of a camera bit. Every other box sets the bit
// of its record: box 1 sets bit 11 and box 11 sets bit 1. A checked box of team t in column c sets
// bit t of that column's mask.
SaveMasks SaveSelection::masks() const {
    SaveMasks m;
    for (int box = 0; box < 13; ++box) {
        if (!cameraBoxes[static_cast<std::size_t>(box)])
            continue;
        if (kCameraBoxRecord[box] < 0)
            m.global |= kGlobalChase;
        else
            m.cameras |= static_cast<std::uint16_t>(1u << kCameraBoxRecord[box]);
    }
    std::uint16_t* columns[7] = {&m.tcam, &m.helmets, &m.wheels,   &m.arms,
                                 &m.rims, &m.brands,  &m.carshapes};
    for (int t = 0; t < kTeamCount; ++t)
        for (int c = 0; c < 7; ++c)
            if (teamBoxes[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)])
                *columns[c] |= static_cast<std::uint16_t>(1u << t);
    if (steeringWheel)
        m.global |= kGlobalSteeringWheel;
    if (dashboard)
        m.global |= kGlobalDashboard;
    if (tyres)
        m.global |= kGlobalTyres;
    return m;
}

} // namespace pitwright
