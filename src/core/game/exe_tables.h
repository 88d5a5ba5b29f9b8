// The tables inside the game executable: cameras, cockpit, per-team
// positions and colours, carshape names and the quality switches.
#pragma once

#include "app/user_dialogs.h"
#include "game/exe_layout.h"
#include "io/byte_reader.h"
#include "io/file_io.h"
#include "model/team_set.h"

#include <array>
#include <string>
#include <vector>

namespace pitwright {

inline constexpr const char* kMsgUnknownExe =
    "Sorry but you use an unknown GP4.exe file, high quality settings will be disabled";
inline constexpr const char* kMsgUnknownVersion =
    "Sorry, you use an unknown GP4 version\r\nDefault team names will be used.";

// Switch words as they stand in the file (little-endian values).
inline constexpr std::uint16_t kSwitchOn16 = 48;          // "0\0"
inline constexpr std::uint16_t kSwitchOff16 = 25637;      // "%d"
inline constexpr std::uint32_t kSwitchOn32 = 12336;       // "00\0\0"
inline constexpr std::uint32_t kSwitchOff32 = 0x64323025; // "%02d"

// Reads every table but the carshape names, the performance table and the
// brand string. Returns the layout chosen by the build byte.
ExeLayout readExeTables(ByteReader& exe, TeamSet& set, UserDialogs& dialogs);
// The writes of the executable's tables, in the game's order. Carshape names
// that are empty (never read), or of a build other than 0 and 102, are
// skipped so their bytes stay as they are;
// the switch words are written only into a recognised executable.
// fieldsRead: the raw carshape fields as imported; a name that still reads
// the same is left as the game wrote it (its letter case included).
using CarshapeFields = std::array<std::string, kTeamCount>;
std::vector<Patch> exeTablePatches(const TeamSet& set, const ExeLayout& layout,
                                   const CarshapeFields& fieldsRead = {});

// The file operations of Import All and Apply All.
void INCams(const fs::path& exe, TeamSet& set, ExeLayout& layout, UserDialogs& dialogs);
// Reads the 11 carshape names; returns false (names untouched, message shown)
// when the build is neither 0 nor 102.
bool GetNames(const fs::path& exe, const ExeLayout& layout, TeamSet& set, UserDialogs& dialogs,
              CarshapeFields* fieldsRead = nullptr);

// "the build byte at offset 312 holds 70, a build we do not know"
std::string unknownBuildProblem(const ExeLayout& layout);

// One past the last byte any of the given patches touches.
std::uint64_t patchesEnd(const std::vector<Patch>& patches);

} // namespace pitwright
