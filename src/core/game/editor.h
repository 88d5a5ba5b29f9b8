// The editor-wide state a front end owns for one run: the settings and
// dialogs it talks through, the installation found, the TeamSet with what
// was read alongside it, and the settled counter that gates field rules.
#pragma once

#include "app/installation.h"
#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "game/exe_layout.h"
#include "game/team_images.h"
#include "model/team_set.h"
#include "perf/driver_ops.h"
#include "perf/perf_calc.h"
#include "teamfiles/save_masks.h"
#include "wad/car_archive.h"
#include "wad/carshape_slots.h"
#include "wad/tyre_positions.h"

#include <array>
#include <cstdint>
#include <string>

namespace pitwright {

struct Editor {
    Editor(SettingsStore& s, UserDialogs& d) : settings(s), dialogs(d) {}

    SettingsStore& settings;
    UserDialogs& dialogs;
    GameInstallation installation;
    TeamSet set;
    ExeLayout layout;
    // The 4-byte brand code last read for each team (state file or team file).
    std::array<std::uint32_t, kTeamCount> brandCodes{};
    // The carshape name fields as the executable held them at import.
    std::array<std::string, kTeamCount> carshapeFields{};
    // The car archive's index, carshapes and missing textures.
    CarArchive archive;
    // The wheel records as the collision mesh holds them.
    TyrePositions tyres;
    // What each team's carshape slot shows (a replacement for a missing one).
    CarshapeSlots slots;
    // The picture name table and the picture swaps recorded until Apply All.
    TeamImages images;
    // Driver change marks and chooser names, and the calculator's list.
    DriverEditState drivers;
    PerfList perfList;
    // The save selection dialog's ticks; every import asks it to tick all
    // at its next showing.
    SaveSelection saveSelection;
    // Zero while many fields are filled at once; field rules act only above 0.
    int settledCount = 0;

    fs::path exePath() const { return gp4ExePath(settings, installation); }
    fs::path statePath() const { return stateFilePath(installation); }
    fs::path wadPath() const { return carsWadPath(settings, installation); }
};

} // namespace pitwright
