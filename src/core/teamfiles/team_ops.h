// Team copy and swap on the Carshapes page, and a team's carshape chosen in
// its slot list: the changes to the set, the slot texts and the pictures.
#pragma once

#include "game/team_images.h"
#include "model/team_set.h"
#include "wad/carshape_slots.h"

#include <optional>
#include <string>

namespace pitwright {

enum class TeamOp { Copy, Swap };

// Copies team from's values to team to: carshape, arm and rim colours,
// helmet, external steering wheel and T-cam positions, tyre brand, team and
// engine name, powers, failure rate, gears, and both drivers' number, name,
// abilities and variations. A brand the receiving team cannot carry becomes
// brand 1. The slot text follows the carshape.
void copyTeam(TeamSet& set, CarshapeSlots& slots, int from, int to);

// Exchanges the two teams' values as above and records the picture swap
// (with the name-table exchange). A team with itself changes nothing and
// records nothing: its values stay, so its pictures must too.
void swapTeams(TeamSet& set, CarshapeSlots& slots, TeamImages& images, int a, int b);

// The "Apply" button: nothing unless both teams are chosen (0..10). Returns
// true when the set changed, so the caller reloads the preview's car.
bool applyTeamOperation(TeamSet& set, CarshapeSlots& slots, TeamImages& images, TeamOp op,
                        std::optional<int> a, std::optional<int> b);

// The user picked a carshape in team t's slot list: the record takes it.
// The caller then makes t the preview's team and checks its textures.
void chooseCarshape(TeamSet& set, CarshapeSlots& slots, int team, const std::string& carshape);

} // namespace pitwright
