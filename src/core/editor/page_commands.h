// The operations of the Drivers, Carshapes and Images pages and of the File
// menu, on the form: each takes its choices from the fields, runs the core's
// operation as one bulk change (one undo step, the fields refilled) and
// selects the team the preview should show. The window binds its buttons,
// menu entries and drops to these and shows what they return.
#pragma once

#include "editor/file_commands.h"
#include "editor/form.h"
#include "game/team_images.h"
#include "wad/carshape_slots.h"

#include <optional>
#include <string>

namespace pitwright {

// --- Drivers page ----------------------------------------------------------
// "Apply" of the swap row (SwapDriversButtonClick): the drivers chosen in
// "Swap" and "and". Nothing unless both are chosen.
bool swapDriversClick(Form& form);
// "Apply" of the change row (LMDButton14Click): item, event and amount from
// their fields. Nothing unless an item and an event are chosen.
bool changeDriversClick(Form& form);
// A click on the calculator list's header section 0 ("Driver"), 1
// ("Qualify %") or 2 ("Race %"): "Sort by" follows and the list is rebuilt.
void perfHeaderClick(Form& form, int section);

// --- Carshapes page ----------------------------------------------------------
// "Apply" of the team operation (LMDApplyClick): copy or swap between the two
// chosen teams. Nothing unless both are chosen.
bool teamApplyClick(Form& form);
// "Delete" (LMDButton15Click): the carshape chosen in LMDDelTeam, after the
// confirmation. The window shows the missing textures when asked to.
DeleteOutcome deleteCarshapeClick(Form& form);
// Options > "Change Cars wad".
ArchiveChange changeCarsWadClick(Form& form);

// --- Images page -------------------------------------------------------------
// "Apply" of the team row (swapTeamImages) and of the driver row
// (swapDriverImages). Nothing unless both choosers hold a choice.
bool teamImageSwapClick(Form& form);
bool driverImageSwapClick(Form& form);
// Options > "Change Images Path": true when the display folder changed.
bool changeImagesPathClick(Form& form);
// The previewed team's portraits and grid car as the name table shows them,
// read anew from the display folder; nothing while the state file is missing.
std::optional<TeamPictures> previewedTeamPictures(Form& form);

// --- File menu and drops -----------------------------------------------------
// "Load Team File": team 0 becomes the preview's team once a file loaded.
TeamFileLoad loadTeamFileClick(Form& form, const std::string& workingFolder);
// "Save Team File" opens the save selection dialog: this readies its ticks.
void saveTeamFileMenu(Form& form);
// The save selection dialog's "Save" (LMDButton1Click).
bool saveTeamFileClick(Form& form, const std::string& workingFolder);
bool loadPerformanceFileClick(Form& form, const std::string& currentFolder);
bool savePerformanceFileClick(Form& form, const std::string& currentFolder);
// A file dropped onto the window loads as its menu entry would.
DropResult dropFile(Form& form, const fs::path& path);

} // namespace pitwright
