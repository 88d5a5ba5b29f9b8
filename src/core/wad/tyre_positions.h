// The four wheel positions the game takes from the collision mesh entry of the
// car archive: reading them into the TP fields, writing them back in place,
// the defaults, and the bytes of a collision mesh entry for generated archives.
#pragma once

#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "model/team_set.h"
#include "wad/wad_directory.h"

#include <array>
#include <optional>
#include <vector>

namespace pitwright {

inline constexpr const char* kMsgTyreWadMissing =
    "Sorry but the cars wad file can't be found.\r\nDefault tyre positions will be used.\r\nTyre "
    "positions won't be exported to GP4.\r\nDefault positions will be stored in any .car file "
    "saved.";
inline constexpr const char* kMsgNoCollisionMesh =
    "impossible to find car_collision_mesh.ct in the wad";
inline constexpr const char* kMsgTyresNotExported =
    "As cars wad file hadn't been found, tyre positions haven't been exported";
inline constexpr const char* kStatusDefaultTyres = "Default Tyre Positions";

// Where each wheel's three floats (a, b, c) lie inside the collision mesh.
inline constexpr std::array<std::uint32_t, 4> kWheelRecordOffsets = {84, 108, 168, 192};
inline constexpr std::uint32_t kCollisionMeshMinSize = 204;

// The wheel records as the file holds them: wheel w (0..3) is a, b, c at
// 3w .. 3w + 2. The preview and team files use these floats.
struct TyrePositions {
    float records[12]{};
    // Data offset of the collision mesh entry they came from; empty when none
    // was found, and then nothing is written back.
    std::optional<std::uint32_t> meshOffset;
};

// The game's default wheel records.
extern const std::array<float, 12> kDefaultTyreRecords;

// The first entry whose name (zero bytes removed) ends in ".ct", exact case.
std::optional<std::size_t> findCollisionMesh(const WadDirectory& dir);

// Fills the twelve TP fields with the shown defaults and sets the status line.
void DefaultTyrePositions(TeamSet& set, UserDialogs& dialogs);

// Reads the wheel records from the archive at path into tyres and the shown
// values into set.TP. A missing archive gives the defaults with a message; an
// archive without a collision mesh keeps every value and forgets the entry.
void ReadTyrePositions(const fs::path& path, TeamSet& set, TyrePositions& tyres,
                       UserDialogs& dialogs);

// The in-place writes of the wheel records into the collision mesh entry as
// it lies in the archive now; nothing when no mesh was read or none is there.
// A damaged directory or a short mesh throws FileError.
std::optional<std::vector<Patch>> tyrePositionPatches(const fs::path& path,
                                                      const TyrePositions& tyres);
// Writes the wheel records into the collision mesh entry as it lies in the
// archive now (its offset after any rewrite). Returns true when written.
bool WriteTyrePositions(const fs::path& path, const TyrePositions& tyres, UserDialogs& dialogs);

// A collision mesh entry holding the given wheel records, zeros elsewhere.
Bytes collisionMeshBytes(const std::array<float, 12>& records = kDefaultTyreRecords);

} // namespace pitwright
