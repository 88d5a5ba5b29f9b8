// The values the game ships with, for every group the user can reset.
// Indexed by team (0..10) or driver (0..21) in the game's own team order.
#pragma once

#include "model/team_set.h"

#include <array>

namespace pitwright::Defaults {

// Camera positions: X, Y, Z, direction, pitch, roll, by stored record.
struct CameraDefault {
    int x, y, z, dir, pitch, roll;
};
extern const std::array<CameraDefault, kCameraCount> Cameras;
// Camera 4 (stored record 5) takes Z = 26 until an executable has been read.
inline constexpr int kCamera4Record = 5;
inline constexpr int kCamera4ZBeforeImport = 26;
extern const std::array<int, 2> Chase;

extern const std::array<YZ<int>, kTeamCount> TC;
extern const std::array<YZ<int>, kTeamCount> HP;
extern const std::array<YZ<float>, kTeamCount> EW; // Z values are 32-bit floats
extern const std::array<Rgb, kTeamCount> RC;
extern const std::array<Rgb, kTeamCount> AC;

// Cockpit fields X, Y, Z.
CockpitSet cockpit();

extern const std::array<const char*, kTeamCount> TeamNames;
extern const std::array<const char*, kTeamCount> EngineNames;
extern const std::array<int, kTeamCount> PQ;
extern const std::array<int, kTeamCount> PR;
extern const std::array<int, kTeamCount> FA;
extern const std::array<int, kTeamCount> CG;
// The default carshape of each slot, also the game's team captions.
extern const std::array<const char*, kTeamCount> Carshapes;

extern const std::array<int, kDriverCount> NB;
extern const std::array<int, kDriverCount> Ability;   // QA and RA
extern const std::array<int, kDriverCount> Variation; // QV and RV
extern const std::array<const char*, kDriverCount> DriverNames;

// Tyre brand index per team.
extern const std::array<int, kTeamCount> Brands;

} // namespace pitwright::Defaults
