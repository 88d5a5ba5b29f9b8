#include "game/import_apply.h"

#include "game/exe_tables.h"
#include "game/state_file.h"
#include "game/tyre_brands.h"

namespace pitwright {

namespace {

void readSettingsIntoSet(Editor& editor) {
    editor.set.PerfRatio =
        editor.settings.string(SettingsPlace::Program, "PerfRatio", settings_defaults::PerfRatio);
    editor.set.F1Year = editor.settings.integer(SettingsPlace::Program, "F1Year", settings_defaults::F1Year);
    for (int i = 0; i < 6; ++i)
        editor.set.cameras.virtualCam[i] = editor.settings.string(
            SettingsPlace::Program, settings_defaults::VirtualCamNames[i], settings_defaults::VirtualCam[i]);
}

void runImportSteps(Editor& editor) {
    readSettingsIntoSet(editor);
    editor.settledCount = 0;

    const fs::path exe = editor.exePath();
    INCams(exe, editor.set, editor.layout, editor.dialogs);
    ReadTyreBrands(editor);
    ReadGameState(editor);
    GetNames(exe, editor.layout, editor.set, editor.dialogs, &editor.carshapeFields);

    editor.settledCount = 1;
    editor.dialogs.setStatus(kStatusImportDone);
}

} // namespace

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
        throw FileError(displayName(editor.exePath()), "has not been imported yet; nothing was written");
    std::vector<Patch> exePatches = exeTablePatches(editor.set, editor.layout, editor.carshapeFields);
    std::uint64_t exeEnd = patchesEnd(exePatches);
    exeEnd = std::max<std::uint64_t>(exeEnd, editor.layout.offsets().perfTable + kPerfTableSize);
    if (long brand = brandStringWriteOffset(editor.layout); brand >= 0)
        exeEnd = std::max<std::uint64_t>(exeEnd, brand + kBrandStringWidth);
    checkWritable(editor.exePath(), exeEnd);
    if (auto state = findNoCase(editor.installation.gameFolder, "f1gstate.sav"))
        checkWritable(*state, state_offsets::MinimumSize);
}

bool ExportClick(Editor& editor) {
    try {
        checkApplyTargets(editor);
        writeExeTables(editor.exePath(), editor.set, editor.layout, editor.carshapeFields);
        WriteTyreBrands(editor);
        WriteGameState(editor);
    } catch (const FileError& e) {
        editor.dialogs.showMessage(e.what());
        return false;
    }
    editor.dialogs.setStatus(kStatusApplyDone);
    return true;
}

} // namespace pitwright
