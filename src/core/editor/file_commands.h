// The File menu's commands on the editor's data, and a file dropped onto
// the window, which loads as its menu entry would. The window runs each as
// one bulk change and refreshes the preview from what they return.
#pragma once

#include "game/editor.h"
#include "teamfiles/team_file.h"

#include <string>

namespace pitwright {

// "Load Team File": a team file, camera set or tyre set, by its extension.
// A team file that carries carshape names selects every team's slot.
TeamFileLoad LoadTeamFile(Editor& editor, const std::string& workingFolder);
// "Save" of the save selection dialog: the slots' carshapes go into the
// team records, then the file is written with the dialog's ticks.
bool SaveTeamFile(Editor& editor, const std::string& workingFolder);
// "Load Performance File" and "Save Performance file".
bool LoadPerformanceFile(Editor& editor, const std::string& currentFolder);
bool SavePerformanceFile(Editor& editor, const std::string& currentFolder);

enum class DroppedFileKind { Team, Performance, Other };
struct DropResult {
    DroppedFileKind kind = DroppedFileKind::Other;
    bool loaded = false;
    TeamFileLoad team; // for a team file, camera set or tyre set
};
// Team files, camera sets and tyre sets load as "Load Team File" would,
// performance files as "Load Performance File" would, and the path is
// remembered as their dialogs remember it. Any other file is refused with a
// message naming it.
DropResult loadDroppedFile(Editor& editor, const fs::path& path);

} // namespace pitwright
