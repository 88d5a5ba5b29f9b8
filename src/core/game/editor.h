// The editor-wide state a front end owns for one run: the settings and
// dialogs it talks through, the installation found, the TeamSet with what
// was read alongside it, and the settled counter that gates field rules.
#pragma once

#include "app/installation.h"
#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "game/exe_layout.h"
#include "model/team_set.h"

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
    // Zero while many fields are filled at once; field rules act only above 0.
    int settledCount = 0;

    fs::path exePath() const { return gp4ExePath(settings, installation); }
    fs::path statePath() const { return stateFilePath(installation); }
};

} // namespace pitwright
