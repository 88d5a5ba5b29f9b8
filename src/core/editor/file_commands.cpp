/*
 * Lets the File menu's load and save commands take the editor whole, by passing on its settings,
 * dialogs, team set, drivers and performance list to the loaders and savers that work on those
 * parts. Team-file loads, whether from the menu or from a drop, both go through afterTeamFileLoad.
 * That step selects every slot when the loaded file asks for it. A dropped file is sorted by its
 * name alone: team kinds are tested first, then performance formats, and any other name gets a
 * message. Before a recognised file is loaded, its full path is stored under LoadTeamPath or
 * LoadPerfsPath.
 */
#include "editor/file_commands.h"
#include "io/platform.h"

#include "game/import_apply.h"
#include "perf/perf_files.h"

namespace pitwright {

namespace {

// Shared by the menu load and the drop, so both select the slots when the result asks for it; the
// result itself is passed back unchanged.
TeamFileLoad afterTeamFileLoad(Editor& editor, TeamFileLoad result) {
    if (result.selectCarshapes)
        selectSlots(editor);
    return result;
}

} // namespace

TeamFileLoad LoadTeamFile(Editor& editor, const std::string& workingFolder) {
    return afterTeamFileLoad(
        editor, LoadTeamFile(editor.settings, editor.dialogs, editor.set, workingFolder));
}

bool SaveTeamFile(Editor& editor, const std::string& workingFolder) {
    // The slots' texts are stored into the set first; otherwise edits still held in the slots
    // would not reach the written file.
    storeSlotTexts(editor.slots, editor.set);
    return SaveTeamFile(editor.settings, editor.dialogs, editor.set, editor.saveSelection.masks(),
                        workingFolder);
}

bool LoadPerformanceFile(Editor& editor, const std::string& currentFolder) {
    return LoadPerformanceFile(editor.settings, editor.dialogs, editor.set, editor.drivers,
                               editor.perfList, currentFolder);
}

bool SavePerformanceFile(Editor& editor, const std::string& currentFolder) {
    return SavePerformanceFile(editor.settings, editor.dialogs, editor.set, currentFolder);
}

DropResult loadDroppedFile(Editor& editor, const fs::path& path) {
    // A refused file leaves kind as Other and loaded as false.
    DropResult result;
    const std::string name = pathToUtf8(path.filename());
    // The team kinds are tested before the performance formats, so a name that both tests accept
    // loads as a team file.
    if (teamFileKind(name) != TeamFileKind::Other) {
        result.kind = DroppedFileKind::Team;
        editor.settings.writeString(SettingsPlace::Program, "LoadTeamPath", pathToUtf8(path));
        result.team = afterTeamFileLoad(editor, loadTeamFileAt(path, editor.set, editor.dialogs));
        result.loaded = result.team.loaded;
    } else if (perfFileFormat(name) != PerfFormat::Unknown) {
        result.kind = DroppedFileKind::Performance;
        editor.settings.writeString(SettingsPlace::Program, "LoadPerfsPath", pathToUtf8(path));
        result.loaded = loadPerformanceFileAt(path, editor.set, editor.drivers, editor.perfList,
                                              editor.dialogs);
    } else {
        editor.dialogs.showMessage(displayName(path) +
                                   " is not a team file (.car), camera set (.cam), tyre set "
                                   "(.tyr) or performance file (.txt, .g4p); it was not loaded.");
    }
    return result;
}

} // namespace pitwright
