// Keeping the originals: before Pitwright first changes a game file it keeps
// a copy of it as it was beside it (NAME.orig), and can put those copies back.
#pragma once

#include "app/installation.h"
#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "io/file_io.h"

#include <vector>

namespace pitwright {

inline constexpr const char* kOriginalSuffix = ".orig";
inline constexpr const char* kStatusOriginalsRestored = "The original files have been put back.";
inline constexpr const char* kMsgNoOriginals = "No original files have been kept for this game.";

// The KeepOriginals setting (on unless set to 0).
bool keepOriginalsOn(const SettingsStore& settings);

fs::path originalOf(const fs::path& file);

// Keeps file's original beside it unless the setting is off, the file is
// missing, or an original was kept before (it is never overwritten).
// Throws FileError when the copy cannot be made; the caller then writes
// nothing.
void keepOriginal(const SettingsStore& settings, const fs::path& file);

// The game files that have a kept original: the executable, the state file,
// the car archive and every team or driver picture of the game's images
// folder.
std::vector<fs::path> filesWithOriginals(const SettingsStore& settings,
                                         const GameInstallation& installation);

// "Restore Original Files": after the user confirms, each kept original is
// copied back over its file, each file replaced in one step; the originals
// stay. Returns how many files were put back (0 when there was nothing to
// do or the user cancelled). Throws FileError when a file cannot be put
// back; files already put back stay so.
int restoreOriginals(const SettingsStore& settings, const GameInstallation& installation,
                     UserDialogs& dialogs);

} // namespace pitwright
