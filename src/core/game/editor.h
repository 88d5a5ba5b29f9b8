// The editor-wide state a front end owns for one run: the settings and
// dialogs it talks through, the installation found, the TeamSet with what
// was read alongside it, and the settled counter that gates field rules.
#pragma once

#include "app/installation.h"
#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "game/exe_layout.h"
#include "game/originals.h"
#include "game/team_images.h"
#include "io/file_stamp.h"
#include "io/file_transaction.h"
#include "model/save_masks.h"
#include "model/team_set.h"
#include "perf/driver_ops.h"
#include "perf/perf_calc.h"
#include "wad/car_archive.h"
#include "wad/carshape_slots.h"
#include "wad/tyre_positions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace pitwright {

// Passes everything on to the front end's dialogs and keeps the status line,
// so the form and the command line can read and follow what an operation
// reported there.
class StatusTap : public UserDialogs {
public:
    explicit StatusTap(UserDialogs& inner) : m_inner(inner) {}

    void showMessage(const std::string& text, const std::string& caption = "") override {
        m_inner.showMessage(text, caption);
    }
    bool askYesCancel(const std::string& text, const std::string& caption = "") override {
        return m_inner.askYesCancel(text, caption);
    }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest& request) override {
        return m_inner.chooseOpenFile(request);
    }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest& request) override {
        return m_inner.chooseSaveFile(request);
    }
    std::optional<std::uint32_t> chooseColour(std::uint32_t preset, std::uint32_t custom) override {
        return m_inner.chooseColour(preset, custom);
    }
    void setStatus(const std::string& text) override {
        status = text;
        m_inner.setStatus(text);
        if (onStatus)
            onStatus(text);
    }

    std::string status;
    std::function<void(const std::string&)> onStatus;

private:
    UserDialogs& m_inner;
};

struct Editor {
    Editor(SettingsStore& s, UserDialogs& d) : statusTap(d), settings(s), dialogs(statusTap) {
        archive.beforeRewrite = [this](const fs::path& wad) {
            keepOriginals(settings, pathFromUtf8(installation.gameFolder), {wad});
        };
    }
    // `dialogs` refers to this editor's own tap.
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    StatusTap statusTap;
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
    // Test seam: called before each file change of Apply All's transaction.
    TransactionSeam applySeam;
    // Zero while many fields are filled at once; field rules act only above 0.
    int settledCount = 0;
    // Size and time of the game files at the import and after our own
    // writes, so a change by another program can be told.
    std::map<fs::path, std::optional<FileStamp>> fileStamps;

    fs::path exePath() const { return gp4ExePath(settings, installation); }
    fs::path statePath() const { return stateFilePath(installation); }
    fs::path wadPath() const { return carsWadPath(settings, installation); }
};

} // namespace pitwright
