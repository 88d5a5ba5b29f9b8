// What Apply All writes, computed in memory from the editor's values without
// touching the game: the executable's and the state file's new bytes and the
// car archive's changes (the pictures' moves: plannedPictureMoves). Apply All
// stages exactly these; a review of the changes can compare them with the
// files on disk.
#pragma once

#include "game/editor.h"

#include <optional>
#include <vector>

namespace pitwright {

// Every executable patch of Apply All (tables, team 1's brand string, the
// performance table) applied to current; FileError when one would pass its
// end.
Bytes plannedExeBytes(const Editor& editor, Bytes current);

// Driver numbers and names, team and engine names, brand codes, and the
// checksum over the result, applied to current (the whole state file).
Bytes plannedStateBytes(const Editor& editor, Bytes current);

// The car archive's changes: wheel-position patches that change a byte (at
// offsets of the archive as it is now) and the rewrite that adds missing
// cockpit textures.
struct ArchivePlan {
    std::vector<Patch> wheelPatches;
    std::optional<std::vector<PlannedEntry>> rewrite;
    bool empty() const { return wheelPatches.empty() && !rewrite; }
};
ArchivePlan plannedArchiveChanges(const Editor& editor);

} // namespace pitwright
