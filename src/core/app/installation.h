// Finding the installed game: the game's installation record, the GP4Path
// setting, and the chooser that asks the user for the game executable.
#pragma once

#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "io/file_io.h"

#include <functional>
#include <string>

namespace pitwright {

struct GameInstallation {
    std::string gameFolder; // without a trailing separator; empty until found
    bool gameFound = false;
    std::string programFolder; // with a trailing separator
};

inline constexpr const char* kMsgChooseFolder = "Please choose your GP4 folder";
inline constexpr const char* kMsgTerminate = "Sorry but Viewsmith will now terminate.";

// Sets gameFound and, on success, gameFolder from the installation record
// and the file-name part of GP4Path (default "GP4.exe"). When the record
// names no folder holding that file, the first of the store's Wine prefixes
// whose record does is the game; nothing is stored then. With neither, a
// missing record leaves both as they were.
void FindGameInstallation(const SettingsStore& settings, GameInstallation& inst);

// Asks for the game executable. On a confirmed existing file: stores GP4Path
// and the installation record, then calls runImport. Returns false when the
// program must end (no game folder known afterwards); the terminate message
// has then been shown.
bool ChooseGP4Path(SettingsStore& settings, UserDialogs& dialogs, GameInstallation& inst,
                   const std::function<void()>& runImport);

// The files the editor works on, from the settings with their defaults.
// Game file names are matched without regard to letter case.
fs::path gp4ExePath(const SettingsStore& settings, const GameInstallation& inst);
fs::path carsWadPath(const SettingsStore& settings, const GameInstallation& inst);
fs::path gpiFolder(const SettingsStore& settings, const GameInstallation& inst);
// The game's own images folder, whatever GpiPath says: picture swaps act here.
fs::path gameImagesFolder(const GameInstallation& inst);
// The game state file, matched without regard to case: stateFilePath names
// it even when it is missing (for messages); findStateFile only when found.
inline constexpr const char* kStateFileName = "f1gstate.sav";
fs::path stateFilePath(const GameInstallation& inst);
std::optional<fs::path> findStateFile(const GameInstallation& inst);

} // namespace pitwright
