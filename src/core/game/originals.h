// Keeping the originals: before Pitwright first changes a game file it keeps
// a copy of it as it was beside it (NAME.orig), and can put those copies back.
#pragma once

#include "app/installation.h"
#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "io/file_transaction.h"

#include <vector>

namespace pitwright {

inline constexpr const char* kOriginalSuffix = ".orig";
inline constexpr const char* kStatusOriginalsRestored = "The original files have been put back.";
inline constexpr const char* kMsgNoOriginals = "No original files have been kept for this game.";

// The KeepOriginals setting (on unless set to 0).
bool keepOriginalsOn(const SettingsStore& settings);

fs::path originalOf(const fs::path& file);

// The record of every original kept: its size and SHA-256, so a damaged
// original is never put back. One small file of ours in the game folder.
inline constexpr const char* kOriginalsManifestName = "Pitwright.originals";

// Keeps the original of each file beside it unless the setting is off, the
// file is missing, or an original was kept before (it is never
// overwritten), and records it in the manifest of gameFolder. Every original
// is checked to be makeable before the first is made; throws FileError
// naming the file and why when one cannot be kept; the caller then writes
// nothing.
void keepOriginals(const SettingsStore& settings, const fs::path& gameFolder,
                   const std::vector<fs::path>& files);

// The game files that have a kept original: the executable, the state file,
// the car archive and every team or driver picture of the game's images
// folder.
std::vector<fs::path> filesWithOriginals(const SettingsStore& settings,
                                         const GameInstallation& installation);

// "Restore Original Files": after the user confirms, every kept original is
// checked against its record and every file for writing; then all of them
// are put back together, in one transaction, or none is and FileError names
// what is wrong. The originals stay. Returns how many files were put back
// (0 when there was nothing to do or the user cancelled).
int restoreOriginals(const SettingsStore& settings, const GameInstallation& installation,
                     UserDialogs& dialogs, const TransactionSeam& seam = {});

} // namespace pitwright
