// The program's own exchange files: team files (.car, versions 3 and 4 and
// the old headerless layout), camera sets (.cam) and tyre sets (.tyr).
// Loaders take the bytes and the file's name for messages; savers write
// through an atomic replace.
#pragma once

#include "app/settings_store.h"
#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "model/save_masks.h"
#include "model/team_set.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pitwright {

inline constexpr const char* kStatusTeamLoaded = "All Team settings have been loaded";
inline constexpr const char* kStatusCamsetLoaded = "All Camset's Datas have been loaded.";
inline constexpr const char* kStatusTeamSaved = "All Team Datas have been saved";
inline constexpr const char* kStatusCamerasSaved = "All Cameras have been saved";

inline constexpr std::uint16_t kTeamFileVersion = 4;
inline constexpr std::size_t kOldTeamFileSize = 556;
inline constexpr std::size_t kOldTeamFileWithCockpitSize = 580;
inline constexpr std::size_t kCameraSetFileSize = 244;
inline constexpr std::size_t kTyreSetFileSize = 22;
// A version 4 team file carrying every item, the largest team file there
// is: header, cameras, chase, T-cams, helmets, wheels, arms, rims, brands,
// wheel positions, dashboard, steering wheel, carshape names.
inline constexpr std::size_t kMaxTeamFileSize =
    20 + 12 * 20 + 4 + kTeamCount * (4 + 8 + 8 + 4 + 4 + 4) + 48 + 12 + 12 + kTeamCount * 32;

enum class TeamFileKind { Team, CameraSet, TyreSet, Other };
// By the last three characters of the name, without regard to case.
TeamFileKind teamFileKind(std::string_view name);

struct TeamFileLoad {
    // False when the file was refused: a message naming it has been shown,
    // nothing of it was applied and the closing refresh (preview, status)
    // must not run.
    bool loaded = false;
    int version = 0; // 3 or 4; 0 for the old layout
    // A version 4 file that carries any team's carshape name: the caller
    // selects every team's carshape in the slots (with replacement). An
    // empty name in the file leaves that team's carshape as it was.
    bool selectCarshapes = false;
    // Team 0's carshape when the file carried it: the preview's carshape.
    std::optional<std::string> previewCarshape;
};

// Team file: applies every item the file carries; everything else keeps its
// value. A file whose size is that of no layout (or not what its header
// announces), whose masks name items that do not exist, or which holds a
// value no field can hold (a brand index out of range, a position that is no
// finite number) is refused whole. A colour's fourth byte is ignored and an
// old-layout brand code other than the first brand's reads as the second,
// as other editors' files need.
// Sets the status on success.
TeamFileLoad loadTeamFile(std::span<const std::uint8_t> bytes, const std::string& fileName,
                          TeamSet& set, UserDialogs& dialogs);
// A version 4 team file with the items the masks select (extra bits ignored).
Bytes teamFileBytes(const TeamSet& set, const SaveMasks& masks);

// Camera set: the records and chase values its size gives (244, 224, 204 or
// 200 bytes; any other size is refused).
bool loadCameraSetFile(std::span<const std::uint8_t> bytes, const std::string& fileName,
                       TeamSet& set, UserDialogs& dialogs);
Bytes cameraSetBytes(const TeamSet& set);

// Tyre set: eleven signed 16-bit brand indices, team 0 first; a file of
// another size or with an index out of its team's range is refused whole.
std::optional<std::array<std::int16_t, kTeamCount>>
readTyreSetFile(std::span<const std::uint8_t> bytes, const std::string& fileName,
                UserDialogs& dialogs);
// Decodes and applies a tyre set; teams whose index is out of range keep
// their brand, named in one message. Status "Tyre Set loaded".
bool loadTyreSetFile(std::span<const std::uint8_t> bytes, const std::string& fileName, TeamSet& set,
                     UserDialogs& dialogs);

// Reads the file at path and loads it by its extension. Other extensions do
// nothing (loaded stays false, no message).
TeamFileLoad loadTeamFileAt(const fs::path& path, TeamSet& set, UserDialogs& dialogs);

// Whole-file saves; a failure shows its message and returns false.
bool saveTeamFile(const fs::path& path, const TeamSet& set, const SaveMasks& masks,
                  UserDialogs& dialogs);
bool saveCameraSetFile(const fs::path& path, const TeamSet& set, UserDialogs& dialogs);

// The File menu's commands: ask for the file (remembering LoadTeamPath or
// SaveTeamPath), then load or save as above. The working folder is the
// default start folder.
TeamFileLoad LoadTeamFile(SettingsStore& settings, UserDialogs& dialogs, TeamSet& set,
                          const std::string& workingFolder);
bool SaveTeamFile(SettingsStore& settings, UserDialogs& dialogs, const TeamSet& set,
                  const SaveMasks& masks, const std::string& workingFolder);

} // namespace pitwright
