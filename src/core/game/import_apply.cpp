#include "game/import_apply.h"

#include "game/apply_plan.h"
#include "game/exe_tables.h"
#include "game/state_file.h"
#include "game/tyre_brands.h"
#include "io/file_transaction.h"
#include "model/conversions.h"
#include "wad/wad_directory.h"

#include <cstdio>
#include <set>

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

} // namespace

void removeLeftoversIn(const fs::path& folder, UserDialogs& dialogs) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return;
    const LeftoverTemps removed = removeLeftoverTemps(folder);
    if (removed.count == 0)
        return;
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB",
                  static_cast<double>(removed.bytes) / (1024.0 * 1024.0));
    dialogs.showMessage("Removed " + std::to_string(removed.count) +
                        " temporary file(s) that an interrupted run left in " +
                        displayName(folder) + ", freeing " + size + " (" +
                        std::to_string(removed.bytes) + " bytes).");
}

void removeGameLeftovers(const Editor& editor, UserDialogs& dialogs) {
    // The prepared files of an interrupted change are its journal's to
    // finish or remove; until then nothing is cleaned.
    std::error_code journalEc;
    if (fs::exists(pathFromUtf8(editor.installation.gameFolder) / kJournalName, journalEc))
        return;
    const std::set<fs::path> folders = {
        pathFromUtf8(editor.installation.gameFolder), gameImagesFolder(editor.installation),
        editor.exePath().parent_path(), editor.wadPath().parent_path()};
    for (const fs::path& folder : folders)
        removeLeftoversIn(folder, dialogs);
}

namespace {

// What one Apply All changes, computed before anything is written.
struct ApplyWork {
    std::optional<Bytes> exe;
    std::optional<Bytes> state;
    ArchivePlan archive;
    std::vector<PictureMove> pictures;

    std::vector<fs::path> targets(const Editor& editor) const {
        std::vector<fs::path> out;
        if (exe)
            out.push_back(editor.exePath());
        if (state)
            out.push_back(editor.statePath());
        if (!archive.empty())
            out.push_back(editor.wadPath());
        for (const PictureMove& m : pictures)
            out.push_back(m.to);
        return out;
    }
};

std::optional<Bytes> changedBytes(const Bytes& now, Bytes next) {
    if (next == now)
        return std::nullopt;
    return next;
}

ApplyWork planApply(Editor& editor, bool stateFound) {
    ApplyWork work;
    const Bytes exe = readWholeFile(editor.exePath());
    work.exe = changedBytes(exe, plannedExeBytes(editor, exe));
    if (stateFound) {
        const Bytes state = readWholeFile(editor.statePath());
        work.state = changedBytes(state, plannedStateBytes(editor, state));
    } else {
        editor.dialogs.showMessage(kMsgBrandsNoStateApply);
    }
    if (!archiveExists(editor.wadPath()))
        editor.dialogs.showMessage(kMsgTyresNotExported);
    work.archive = plannedArchiveChanges(editor);
    // Without a state file the run has always ended at that step, before the
    // pictures and the cockpit textures.
    if (!stateFound)
        work.archive.rewrite.reset();
    else
        work.pictures = plannedPictureMoves(gameImagesFolder(editor.installation), editor.images);
    return work;
}

// Where each wheel patch lands in the rewritten archive: in every entry that
// carries the patched bytes.
std::vector<Patch> wheelPatchesAfter(const std::vector<Patch>& patches,
                                     const std::optional<std::vector<PlannedEntry>>& rewrite) {
    if (!rewrite)
        return patches;
    std::vector<Patch> out;
    for (const Patch& p : patches)
        for (const PlannedEntry& e : *rewrite)
            if (p.offset >= e.source && p.offset + p.bytes.size() <= e.source + e.size)
                out.push_back({e.offset + (p.offset - e.source), p.bytes});
    return out;
}

void stageArchive(Editor& editor, const ArchivePlan& plan, FileTransaction& tx) {
    if (plan.empty())
        return;
    // The file itself where the setting names a link: the rewrite's
    // temporary file lies beside it, and the journal checks that it does.
    std::error_code ec;
    fs::path wad = fs::weakly_canonical(editor.wadPath(), ec);
    if (ec)
        wad = editor.wadPath();
    const fs::path temp =
        plan.rewrite ? writeRewrittenArchive(wad, *plan.rewrite, editor.archive.rewriteSeam())
                     : copyToTempBeside(wad, wad);
    try {
        if (!plan.wheelPatches.empty()) {
            patchFile(temp, wheelPatchesAfter(plan.wheelPatches, plan.rewrite));
            syncFile(temp);
        }
    } catch (...) {
        fs::remove(temp, ec);
        throw;
    }
    tx.stagePrepared(temp, wad);
}

// Every file this run replaces must take a replacement: it opens for writing
// (its read-only mark cleared, as the game's files always had it) and its
// folder takes a new file. Checked before the first original is kept.
void checkReplaceable(const std::vector<fs::path>& targets) {
    for (const fs::path& target : targets) {
        clearReadOnly(target);
        checkWritable(target, 0);
        fs::path probe;
        std::fclose(createTempBeside(target, probe));
        std::error_code ec;
        fs::remove(probe, ec);
    }
}

// Throws FileError when the run was refused, failed, or wrote what it could
// but not everything (no state file).
void runApplySteps(Editor& editor) {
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
    removeGameLeftovers(editor, editor.dialogs);

    const bool stateFound = findStateFile(editor.installation).has_value();
    ApplyWork work = planApply(editor, stateFound);
    const std::vector<fs::path> targets = work.targets(editor);
    checkReplaceable(targets);
    keepOriginals(editor.settings, pathFromUtf8(editor.installation.gameFolder), targets);

    FileTransaction tx(pathFromUtf8(editor.installation.gameFolder), editor.applySeam);
    if (work.exe)
        tx.stageBytes(editor.exePath(), *work.exe);
    work.exe.reset();
    if (work.state)
        tx.stageBytes(editor.statePath(), *work.state);
    stageArchive(editor, work.archive, tx);
    if (stateFound)
        stagePictureSwaps(gameImagesFolder(editor.installation), editor.images, tx);
    tx.commit();

    if (!stateFound)
        throw FileError(displayName(editor.statePath()),
                        "cannot be found: the executable's tables and the wheel positions were "
                        "written, the names, tyre brands, pictures and cockpit textures were not");
    // The files now hold what the picture table showed.
    editor.images.pending.clear();
    editor.images.names = kFixedImageNames;
    if (archiveExists(wad) && editor.archive.hasIndex()) {
        if (work.archive.rewrite)
            editor.archive.reindex(wad);
        editor.archive.MissingTexturePopup = false;
        editor.archive.CheckCarshapeTextures(wad, teamCarshapes(editor.set), gp4TextureNameReader(),
                                             editor.settledCount, editor.dialogs);
        editor.archive.MissingTexturePopup = true;
    }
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
        // Before anything is read: a run that was cut off while replacing
        // the game's files is finished, or its prepared files removed.
        if (auto report =
                finishInterruptedReplacements(pathFromUtf8(editor.installation.gameFolder)))
            editor.dialogs.showMessage(*report);
        removeGameLeftovers(editor, editor.dialogs);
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
        runApplySteps(editor);
    } catch (const FileError& e) {
        editor.dialogs.showMessage(e.what());
        return false;
    }
    editor.dialogs.setStatus(kStatusApplyDone);
    return true;
}

} // namespace pitwright
