#include "game/import_apply.h"

#include "game/exe_tables.h"
#include "game/state_file.h"
#include "game/tyre_brands.h"
#include "model/conversions.h"
#include "wad/wad_directory.h"

namespace pitwright {

namespace {

void readSettingsIntoSet(Editor& editor) {
    editor.set.PerfRatio =
        editor.settings.string(SettingsPlace::Program, "PerfRatio", settings_defaults::PerfRatio);
    editor.set.F1Year =
        editor.settings.integer(SettingsPlace::Program, "F1Year", settings_defaults::F1Year);
    for (int i = 0; i < 6; ++i)
        editor.set.cameras.virtualCam[i] =
            editor.settings.string(SettingsPlace::Program, settings_defaults::VirtualCamNames[i],
                                   settings_defaults::VirtualCam[i]);
}

// A damaged archive is reported like a missing one: the import goes on
// without its carshapes, and nothing is written to it.
template <typename Step> void archiveStep(Editor& editor, Step step) {
    try {
        step();
    } catch (const FileError& e) {
        editor.dialogs.showMessage(e.what());
    }
}

void runImportSteps(Editor& editor) {
    readSettingsIntoSet(editor);
    editor.settledCount = 0;
    editor.archive.MissingTexturePopup = true;
    resetTeamImages(editor.images);
    editor.saveSelection.selectAtNextShow = true;

    const fs::path exe = editor.exePath();
    const fs::path wad = editor.wadPath();
    INCams(exe, editor.set, editor.layout, editor.dialogs);
    if (!editor.layout.recognisedBuild())
        editor.dialogs.showMessage(displayName(exe) + ": " + unknownBuildProblem(editor.layout) +
                                   "; its values are shown as build 0 keeps them, and Apply "
                                   "All will not write to this game.");
    archiveStep(editor, [&] { ReadTyrePositions(wad, editor.set, editor.tyres, editor.dialogs); });
    ReadTyreBrands(editor);
    ReadGameState(editor);
    GetNames(exe, editor.layout, editor.set, editor.dialogs, &editor.carshapeFields);
    ImportGPIs(editor.settings, editor.installation, editor.images, 0, editor.dialogs);
    archiveStep(editor, [&] {
        if (editor.archive.BuildIndex(wad, editor.settledCount, editor.dialogs))
            editor.archive.CheckCarshapeTextures(wad, teamCarshapes(editor.set),
                                                 gp4TextureNameReader(), editor.settledCount,
                                                 editor.dialogs);
    });
    selectSlots(editor.set, editor.archive, editor.slots, editor.dialogs);
    editor.drivers.clearMarks();
    BuildDriverList(editor.set, editor.drivers, editor.perfList);

    editor.settledCount = 1;
    editor.dialogs.setStatus(kStatusImportDone);
}

// The wheel records go back as read unless the shown values were changed,
// so an unedited position keeps every bit of its float.
void collectTyrePositions(Editor& editor) {
    std::array<double, 12> shownFromFile{};
    tyrePositionsFromStored(editor.tyres.records, shownFromFile);
    if (shownFromFile != editor.set.TP)
        tyrePositionsToStored(editor.set.TP, editor.tyres.records);
}

// Before the first write: the originals of every file this run changes.
void keepApplyOriginals(const Editor& editor) {
    keepOriginal(editor.settings, editor.exePath());
    if (auto state = findStateFile(editor.installation))
        keepOriginal(editor.settings, *state);
    keepOriginal(editor.settings, editor.wadPath());
    for (const fs::path& picture :
         imageSwapFiles(gameImagesFolder(editor.installation), editor.images))
        keepOriginal(editor.settings, picture);
}

// Returns false when a step could not do all of its work but the run went on
// (a picture exchange that failed); its message has been shown.
bool runApplySteps(Editor& editor) {
    storeSlotTexts(editor.slots, editor.set);
    collectTyrePositions(editor);
    checkApplyTargets(editor);
    // The archive is checked before the first write too: a damaged directory
    // or a short collision mesh refuses the whole run.
    const fs::path wad = editor.wadPath();
    if (archiveExists(wad)) {
        readWadDirectory(wad);
        tyrePositionPatches(wad, editor.tyres);
    }
    keepApplyOriginals(editor);

    writeExeTables(editor.exePath(), editor.set, editor.layout, editor.carshapeFields);
    WriteTyrePositions(wad, editor.tyres, editor.dialogs);
    WriteTyreBrands(editor);
    WriteGameState(editor);
    const bool swapped =
        SwapGPIs(gameImagesFolder(editor.installation), editor.images, editor.dialogs);
    if (archiveExists(wad) && editor.archive.hasIndex()) {
        removeArchiveLeftovers(wad, editor.dialogs);
        editor.archive.AddMissingCockpitTextures(wad, teamCarshapes(editor.set));
        editor.archive.MissingTexturePopup = false;
        editor.archive.CheckCarshapeTextures(wad, teamCarshapes(editor.set), gp4TextureNameReader(),
                                             editor.settledCount, editor.dialogs);
        editor.archive.MissingTexturePopup = true;
    }
    return swapped;
}

} // namespace

void selectSlots(Editor& editor) {
    selectCarriedSlots(editor.set, editor.archive, editor.slots, editor.dialogs);
}

ImportResult Import(Editor& editor) {
    FindGameInstallation(editor.settings, editor.installation);
    if (!editor.installation.gameFound) {
        editor.dialogs.showMessage(kMsgChooseFolder);
        ImportResult nested = ImportResult::Abandoned;
        bool keepGoing = ChooseGP4Path(editor.settings, editor.dialogs, editor.installation,
                                       [&] { nested = Import(editor); });
        if (!keepGoing)
            return ImportResult::Abandoned;
        return nested;
    }
    try {
        runImportSteps(editor);
    } catch (const FileError& e) {
        editor.dialogs.showMessage(e.what());
        return ImportResult::Failed;
    }
    return ImportResult::Done;
}

void checkApplyTargets(const Editor& editor) {
    if (!editor.layout.known())
        throw FileError(displayName(editor.exePath()),
                        "has not been imported yet; nothing was written");
    // Where an unknown build keeps its tables is a guess; writing there
    // could damage the game.
    if (!editor.layout.recognisedBuild())
        throw FileError(displayName(editor.exePath()),
                        unknownBuildProblem(editor.layout) + "; nothing was written");
    std::vector<Patch> exePatches =
        exeTablePatches(editor.set, editor.layout, editor.carshapeFields);
    std::uint64_t exeEnd = patchesEnd(exePatches);
    exeEnd = std::max<std::uint64_t>(exeEnd, editor.layout.offsets().perfTable + kPerfTableSize);
    if (long brand = brandStringWriteOffset(editor.layout); brand >= 0)
        exeEnd = std::max<std::uint64_t>(exeEnd, brand + kBrandStringWidth);
    checkWritable(editor.exePath(), exeEnd);
    if (auto state = findStateFile(editor.installation))
        checkWritable(*state, state_offsets::MinimumSize);
    checkImageSwapTargets(gameImagesFolder(editor.installation), editor.images);
}

bool ExportClick(Editor& editor) {
    try {
        if (!runApplySteps(editor))
            return false; // not every picture was exchanged: no success status
    } catch (const FileError& e) {
        editor.dialogs.showMessage(e.what());
        return false;
    }
    editor.dialogs.setStatus(kStatusApplyDone);
    return true;
}

} // namespace pitwright
