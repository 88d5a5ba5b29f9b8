// The two runs that touch every store: Import All reads the whole set-up from
// the installed game, Apply All writes it back. Their steps run in a fixed
// order because later steps use what earlier ones read.
#pragma once

#include "game/editor.h"

namespace pitwright {

inline constexpr const char* kStatusImportDone = "Import Done";
inline constexpr const char* kStatusApplyDone = "All game data have been updated.";

enum class ImportResult {
    Done,     // every step ran
    Failed,   // a file error stopped the run; its message has been shown
    Abandoned // no game could be found or chosen: the program must end
};

ImportResult Import(Editor& editor);

// Returns false when the run was refused or stopped, or a picture exchange
// failed while the rest went on; the message has been shown. Before the first byte is written every
// file is checked to be writable and long enough for every range the run writes.
bool ExportClick(Editor& editor);

// Each slot selects its team's carshape, with replacement of missing ones,
// whatever team 0's name is (selectCarriedSlots on the editor's data).
void selectSlots(Editor& editor);

// Removes the temporary files that runs ended by a kill or a power loss left
// in the folders Apply All writes into (the game's, the executable's, the
// pictures', the archive's) and says how much space that freed; nothing
// while an interrupted change of the game waits to be finished.
void removeGameLeftovers(const Editor& editor, UserDialogs& dialogs);
// The same for one folder, journal or not.
void removeLeftoversIn(const fs::path& folder, UserDialogs& dialogs);

// The check ExportClick makes first; throws FileError naming the file.
void checkApplyTargets(const Editor& editor);

} // namespace pitwright
