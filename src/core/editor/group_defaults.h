// The "Default" buttons: each resets one group of values to what the game
// ships with, and "Default All (but images)" resets them all in order.
// Only the set changes; nothing reaches the game before Apply All.
#pragma once

#include "app/user_dialogs.h"
#include "game/editor.h"
#include "game/team_images.h"
#include "model/team_set.h"
#include "perf/driver_ops.h"
#include "wad/carshape_slots.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pitwright {

inline constexpr const char* kStatusDefaultCameras = "Back to default cameras positions";
inline constexpr const char* kStatusDefaultTCam = "Back to default t-cam positions";
inline constexpr const char* kStatusDefaultHelmets = "Back to default helmets positions";
inline constexpr const char* kStatusDefaultWheel =
    "Back to default external steering wheel positions";
inline constexpr const char* kStatusDefaultCockpit = "Back to default cockpit positions";
inline constexpr const char* kStatusDefaultRims = "Back to default rim colors";
inline constexpr const char* kStatusDefaultArms = "Back to default arm colors";
inline constexpr const char* kStatusDefaultCarshapes = "Default Carshapes";
inline constexpr const char* kStatusDefaultAll = "All parameters have been reset to defaults";
inline constexpr const char* kMsgDefaultCarshapesHead =
    "some of the original carshapes can't be found,\rthey will be replaced by ";
inline constexpr const char* kMsgDefaultCarshapesTail = "carshape.";
// The carshape that stands in for a missing default one: CarshapeList entry 10.
inline constexpr std::size_t kDefaultReplacementCarshape = 10;

enum class DefaultGroup {
    Cameras,
    TCam,
    Helmets,
    Wheel,
    Cockpit,
    TyrePositions,
    Rims,
    Arms,
    Brands,
    TeamNames,
    TeamData,
    DriverNames,
    DriverData,
    Carshapes,
    Ratio,
    All
};

// The command-line names: cameras, tcam, helmets, wheel, cockpit,
// tyre-positions, rims, arms, brands, team-names, team-data, driver-names,
// driver-data, carshapes, ratio, all.
std::optional<DefaultGroup> defaultGroupFromName(std::string_view name);

struct DefaultsContext {
    DefaultsContext(TeamSet& s, UserDialogs& d) : set(s), dialogs(d) {}

    TeamSet& set;
    UserDialogs& dialogs;
    // Camera 4's Z differs until a game executable has been read.
    bool exeLayoutRead = true;
    // Driver change marks, cleared by the driver resets.
    DriverEditState* drivers = nullptr;
    // The archive's carshapes, in archive order; no list means none.
    const std::vector<std::string>* carshapeList = nullptr;
    // The slots' texts, which follow the default carshapes chosen.
    CarshapeSlots* slots = nullptr;
    // Pending picture swaps, dropped by "Default All" (the name table stays).
    TeamImages* images = nullptr;
    // The wheel positions' own reset, which lives with the car archive.
    std::function<void()> defaultTyrePositions;
};

// Default carshapes: each team takes its default carshape as the archive
// spells it, or entry 10 of the list (one message for all replaced teams).
// With fewer than eleven carshapes a team that needs a replacement keeps its
// carshape and a message says so. Resets F1Year to 0. Returns the number of
// teams replaced.
int DefaultTeam(DefaultsContext& ctx);

// Resets one group and sets its status line (where it has one).
void applyDefaults(DefaultGroup group, DefaultsContext& ctx);

// The context of an editor's run: every editor-wide list takes part, and
// camera 4's Z counts the executable as read only once its layout byte was
// read and is not 0.
DefaultsContext defaultsContext(Editor& editor);
// The Default buttons of both front ends.
void applyDefaults(DefaultGroup group, Editor& editor);

} // namespace pitwright
