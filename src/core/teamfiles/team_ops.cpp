/*
 * Copies or swaps everything a team owns between two team positions: its record, its carshape slot
 * text and its two drivers, which sit at indices 2t and 2t+1. take reads those values into a
 * TeamValues snapshot, and give writes one back, passing the tyre brand through brandInRange for
 * the receiving team. Every public call first checks its team numbers and does nothing when one is
 * outside 0..kTeamCount-1 or both are the same.
 */
#include "teamfiles/team_ops.h"

#include "game/tyre_brands.h"

#include <utility>

namespace pitwright {

namespace {

std::size_t idx(int i) {
    return static_cast<std::size_t>(i);
}
bool validTeam(int t) {
    return t >= 0 && t < kTeamCount;
}

// Everything of a team that copy and swap move, drivers included.
struct TeamValues {
    TeamRecord team;
    std::string slotText;
    DriverRecord drivers[2];
};

TeamValues take(const TeamSet& set, const CarshapeSlots& slots, int t) {
    return {set.teams[idx(t)],
            slots.text[idx(t)],
            {set.drivers[idx(2 * t)], set.drivers[idx(2 * t + 1)]}};
}

void give(TeamSet& set, CarshapeSlots& slots, int t, const TeamValues& v) {
    TeamRecord& r = set.teams[idx(t)];
    r = v.team; // every value of a team moves with it
    // Only team 1 may carry the third brand; any other team gets Michelin.
    r.TT = brandInRange(t, v.team.TT) ? v.team.TT : 1;
    slots.text[idx(t)] = v.slotText;
    set.drivers[idx(2 * t)] = v.drivers[0];
    set.drivers[idx(2 * t + 1)] = v.drivers[1];
}

} // namespace

void copyTeam(TeamSet& set, CarshapeSlots& slots, int from, int to) {
    if (!validTeam(from) || !validTeam(to) || from == to)
        return;
    give(set, slots, to, take(set, slots, from));
}

void swapTeams(TeamSet& set, CarshapeSlots& slots, TeamImages& images, int a, int b) {
    if (!validTeam(a) || !validTeam(b) || a == b)
        return;
    // b's values are read before anything is written; otherwise give(b, ...) would overwrite them
    // and a would get its own values back.
    TeamValues fromB = take(set, slots, b);
    swapTeamImages(images, a, b);
    give(set, slots, b, take(set, slots, a));
    give(set, slots, a, fromB);
}

bool applyTeamOperation(TeamSet& set, CarshapeSlots& slots, TeamImages& images, TeamOp op,
                        std::optional<int> a, std::optional<int> b) {
    if (!a || !b || !validTeam(*a) || !validTeam(*b) || *a == *b)
        return false;
    if (op == TeamOp::Swap)
        swapTeams(set, slots, images, *a, *b);
    else
        copyTeam(set, slots, *a, *b);
    return true;
}

void chooseCarshape(TeamSet& set, CarshapeSlots& slots, int team, const std::string& carshape) {
    if (!validTeam(team))
        return;
    // The slot list and the record's Slot both take the name, so the two stay in step.
    slots.text[idx(team)] = carshape;
    set.teams[idx(team)].Slot = carshape;
}

} // namespace pitwright
