/*
 * Turns the clicks of the Drivers, Carshapes and Images pages, the File menu and file drops into
 * core operations on the form's editor. A handler reads its choices from list fields through
 * chosen() and returns false when one is unset. It then runs the work inside form.bulk with a
 * label and, where the preview needs it, a follow-up that refreshes the previewed car or, through
 * reselectTeam, forces a body and wheel reload first. The delete and archive-change handlers, once
 * something changed, also stamp the game files and drop the undo history after the bulk step.
 */
#include "editor/page_commands.h"
#include "io/platform.h"

#include "editor/change_review.h"
#include "editor/form_impl.h"
#include "game/import_apply.h"
#include "perf/driver_ops.h"
#include "perf/perf_calc.h"
#include "teamfiles/team_ops.h"
#include "wad/car_archive.h"

namespace pitwright {

void Form::dropUndoHistory() {
    m_impl->clearHistory(false);
    m_impl->stateChanged(); // Undo and Redo are no longer offered
}

namespace {

// The chosen entry of a list field, or nothing.
std::optional<int> chosen(const Form& form, const std::string& name) {
    // A negative index means nothing is chosen; index 0 is a real choice and comes back as a
    // present value.
    const int index = form.field(name).index;
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

// The preview shows its team again with everything reloaded: its carshape
// may have changed while its slot kept the same place in the list.
void reselectTeam(Form& form, int team) {
    PreviewState& preview = form.previewForPicture();
    // The flags are raised before the refresh, so the refresh of this team finds them already set.
    preview.reloadBody = preview.reloadWheels = true;
    form.carRefresh(team);
}

} // namespace

bool swapDriversClick(Form& form) {
    const auto a = chosen(form, "LMDSwapDriver1"), b = chosen(form, "LMDSwapDriver2");
    if (!a || !b)
        return false;
    Editor& e = form.editor();
    bool swapped = false;
    // The fields are collected first, so a number typed but not yet applied
    // moves with its driver.
    form.bulk(
        "Swap drivers",
        [&] { swapped = swapDrivers(e.set, e.drivers, e.perfList, *a, *b, e.images); },
        [&] { form.carRefresh(form.previewedTeam()); });
    // False both when a chooser was empty and when swapDrivers itself reported no swap.
    return swapped;
}

bool changeDriversClick(Form& form) {
    const auto item = chosen(form, "LMDChangeItem"), event = chosen(form, "LMDChangeEvent");
    if (!item || !event)
        return false;
    Editor& e = form.editor();
    bool changed = false;
    form.bulk("Change drivers", [&] {
        // Item index 0 maps to Ability and any other to Variation; event 0 maps to Qualify, 1 to
        // Race and any higher index to Both. The amount goes on as raw text, and changed is true
        // whenever changeDrivers returns a value.
        changed = changeDrivers(e.set, e.drivers, e.perfList,
                                *item == 0 ? DriverItem::Ability : DriverItem::Variation,
                                *event == 0   ? DriverEvent::Qualify
                                : *event == 1 ? DriverEvent::Race
                                              : DriverEvent::Both,
                                form.text("LMDChangeAmount"), e.dialogs)
                      .has_value();
    });
    return changed;
}

void perfHeaderClick(Form& form, int section) {
    // The mode is shifted down by one to become the list entry: a returned mode 2 selects entry 1.
    form.choose("LMDSort", sortModeForHeaderClick(section, form.editor().perfList.sortMode) - 1);
}

bool teamApplyClick(Form& form) {
    const auto op = chosen(form, "LMDTeamOp");
    const auto a = chosen(form, "LMDTeam1"), b = chosen(form, "LMDTeam2");
    if (!op || !a || !b)
        return false;
    Editor& e = form.editor();
    // Op index 0 is Copy and every other index is Swap; the team choices go on as optionals
    // although both were checked.
    const TeamOp teamOp = *op == 0 ? TeamOp::Copy : TeamOp::Swap;
    bool changed = false;
    form.bulk(
        teamOp == TeamOp::Copy ? "Copy team" : "Swap teams",
        [&] { changed = applyTeamOperation(e.set, e.slots, e.images, teamOp, a, b); },
        [&] { reselectTeam(form, form.previewedTeam()); });
    return changed;
}

DeleteOutcome deleteCarshapeClick(Form& form) {
    Editor& e = form.editor();
    // The carshape name is the chooser's text, not its index.
    const std::string carshape = form.text("LMDDelTeam");
    DeleteOutcome outcome;
    form.bulk(
        "Delete carshape " + carshape,
        [&] {
            removeGameLeftovers(e, e.dialogs); // room for the rewrite
            outcome = deleteCarshapeFromArchive(e.archive, e.wadPath(), carshape, e.set, e.slots,
                                                gp4TextureNameReader(), e.settledCount, e.dialogs);
        },
        [&] {
            if (outcome.deleted)
                reselectTeam(form, form.previewedTeam());
        });
    // Only after a real deletion: the stamps are renewed, the chooser goes back to its first entry
    // when it still has any, and the undo history is dropped.
    if (outcome.deleted) {
        stampGameFiles(e); // the rewrite was ours
        if (!form.field("LMDDelTeam").items.empty())
            form.choose("LMDDelTeam", 0);
        form.dropUndoHistory();
    }
    // The texture dialog is asked for even when nothing was deleted.
    if (outcome.openTextureDialog)
        form.missingTexturesWanted();
    return outcome;
}

ArchiveChange changeCarsWadClick(Form& form) {
    Editor& e = form.editor();
    ArchiveChange change;
    form.bulk(
        "Change cars wad",
        [&] {
            change = ChangeCarswad(e.settings, e.installation, e.archive, e.tyres, e.set, e.slots,
                                   gp4TextureNameReader(), e.settledCount, e.dialogs);
        },
        [&] {
            if (change.changed)
                reselectTeam(form, form.previewedTeam());
        });
    if (change.changed) {
        // Unlike the deletion, leftovers are removed only after the change and only when it
        // happened.
        removeGameLeftovers(e, e.dialogs);
        stampGameFiles(e); // another archive: its present state is the one to keep
        form.dropUndoHistory();
    }
    if (change.openTextureDialog)
        form.missingTexturesWanted();
    return change;
}

bool teamImageSwapClick(Form& form) {
    const auto a = chosen(form, "LMDImgTeam1"), b = chosen(form, "LMDImgTeam2");
    if (!a || !b)
        return false;
    Editor& e = form.editor();
    // The result is whatever bulk returns, not the swap's own outcome.
    return form.bulk(
        "Swap team images", [&] { swapTeamImages(e.images, *a, *b); },
        [&] { form.carRefresh(form.previewedTeam()); });
}

bool driverImageSwapClick(Form& form) {
    const auto a = chosen(form, "LMDImgDriver1"), b = chosen(form, "LMDImgDriver2");
    if (!a || !b)
        return false;
    Editor& e = form.editor();
    return form.bulk(
        "Swap driver images", [&] { swapDriverImages(e.images, *a, *b); },
        [&] { form.carRefresh(form.previewedTeam()); });
}

bool changeImagesPathClick(Form& form) {
    Editor& e = form.editor();
    // No bulk step here, so changing the path adds no undo step; the preview is refreshed only
    // when the path changed.
    if (!ChangeImagesPath1Click(e.settings, e.installation, e.dialogs))
        return false;
    form.carRefresh(form.previewedTeam());
    return true;
}

std::optional<TeamPictures> previewedTeamPictures(Form& form) {
    Editor& e = form.editor();
    // Reads the pictures of the team the preview shows, with no bulk step and no refresh.
    return ImportGPIs(e.settings, e.installation, e.images, form.previewedTeam(), e.dialogs);
}

TeamFileLoad loadTeamFileClick(Form& form, const std::string& workingFolder) {
    TeamFileLoad result;
    form.bulk(
        "Load team file", [&] { result = LoadTeamFile(form.editor(), workingFolder); },
        [&] {
            // A failed load leaves the preview's team as it was.
            if (result.loaded)
                reselectTeam(form, 0);
        });
    return result;
}

void saveTeamFileMenu(Form& form) {
    // Only shows the selection; the saving happens in saveTeamFileClick.
    form.editor().saveSelection.show();
}

bool saveTeamFileClick(Form& form, const std::string& workingFolder) {
    bool saved = false;
    form.bulk("Save team file", [&] { saved = SaveTeamFile(form.editor(), workingFolder); });
    return saved;
}

bool loadPerformanceFileClick(Form& form, const std::string& currentFolder) {
    bool loaded = false;
    form.bulk("Load performance file",
              [&] { loaded = LoadPerformanceFile(form.editor(), currentFolder); });
    return loaded;
}

bool savePerformanceFileClick(Form& form, const std::string& currentFolder) {
    bool saved = false;
    form.bulk("Save performance file",
              [&] { saved = SavePerformanceFile(form.editor(), currentFolder); });
    return saved;
}

DropResult dropFile(Form& form, const fs::path& path) {
    DropResult result;
    form.bulk(
        "Load " + pathToUtf8(path.filename()),
        [&] { result = loadDroppedFile(form.editor(), path); },
        [&] {
            // Only a team file that loaded moves the preview to team 0; other kinds get no
            // refresh.
            if (result.kind == DroppedFileKind::Team && result.loaded)
                reselectTeam(form, 0);
        });
    return result;
}

} // namespace pitwright
