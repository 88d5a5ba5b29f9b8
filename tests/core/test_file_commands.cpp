// The File menu's commands and drops on a synthetic game: what each asks,
// what it loads or writes, and what the next Apply All makes of it.
#include "editor/file_commands.h"

#include "demo/demo_game.h"
#include "game/import_apply.h"
#include "perf/perf_files.h"
#include "support/demo_fixture.h"
#include "wad/wad_directory.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// A second installation with its own editor, for files carried across.
struct OtherGame {
    // Builds a separate demo game in its own folder and points this editor's settings at it, so
    // loads and imports there never touch the fixture's game.
    explicit OtherGame(const fs::path& folder) : dir(folder) {
        demo::makeDemoGame(dir, 102);
        settings.writeInstallDir(dir.string());
    }
    fs::path dir;
    MemorySettingsStore settings;
    FakeDialogs dialogs;
    // Declared after settings and dialogs, so both are constructed before the editor that receives
    // them.
    Editor editor{settings, dialogs};
};

class FileCommands : public DemoGame {
protected:
    void SetUp() override {
        makeGame();
        // Every test starts from an imported game, and the import's messages are cleared so each
        // test sees only its own.
        ASSERT_EQ(Import(editor), ImportResult::Done);
        dialogs.messages.clear();
    }
    void choose(const fs::path& path, int filterIndex = 1) {
        // Queues one answer for the next file dialog; filterIndex picks the file type, which
        // supplies the extension when none is typed.
        dialogs.fileAnswers.push_back(FileChoice{path.string(), filterIndex});
    }
    // Appending an empty path gives the folder with a trailing separator.
    std::string folder() const { return (tmp.path() / "").string(); }
};

} // namespace

TEST_F(FileCommands, ATeamFileCarryingOnlyOtherTeamsCarshapesReachesTheGame) {
    // Team 3 on "Falcon", carried without team 0's name.
    TeamSet carried = editor.set;
    carried.teams[3].Slot = "Falcon";
    const fs::path file = tmp / "team3.car";
    // Only team 3's carshape bit is set in the mask, so team 0's name stays out of the file.
    ASSERT_TRUE(saveTeamFile(file, carried, {.carshapes = 1 << 3}, dialogs));

    choose(file);
    TeamFileLoad result = LoadTeamFile(editor, folder());
    ASSERT_TRUE(result.loaded);
    // No preview carshape is reported because the file carries none for team 0, the previewed
    // team.
    EXPECT_EQ(result.previewCarshape, std::nullopt);
    EXPECT_EQ(editor.slots.text[3], "Falcon");
    EXPECT_EQ(dialogs.fileRequests.back().title, "Load CamSet");
    // The loaded path is remembered in the program settings for the next dialog.
    EXPECT_EQ(settings.string(SettingsPlace::Program, "LoadTeamPath", ""), file.string());

    // Export followed by Import shows that the slot change reached the game and left team 0's
    // carshape alone.
    ASSERT_TRUE(ExportClick(editor));
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_EQ(editor.set.teams[3].Slot, "Falcon");
    EXPECT_EQ(editor.set.teams[0].Slot, "Ferrari");
}

TEST_F(FileCommands, SavedSelectionCarriesOnlyTheTickedValuesIntoAFreshGame) {
    editor.set.teams[2].HP = {11, -22};
    editor.set.teams[2].AC = {1, 2, 3};
    editor.set.teams[5].HP = {33, -44};
    editor.slots.text[6] = "Tempest"; // picked in the slot, not yet taken by the record
    editor.saveSelection.show();
    editor.saveSelection.toggle();              // nothing
    // After that clear, only the three clicked boxes choose what is saved.
    editor.saveSelection.click("CB22", true);   // team 2 helmet
    editor.saveSelection.click("CB67", true);   // team 6 carshape name
    editor.saveSelection.click("CBCam1", true); // cockpit camera
    // This is set after ticking and before saving: the ticks choose which values go out, and the
    // values are read when the file is written.
    editor.set.cameras.records[kCockpitRecord].v[CamX] = 17;

    // Typed without an extension: the chosen file type gives ".car".
    choose(tmp / "chosen", 1);
    ASSERT_TRUE(SaveTeamFile(editor, folder()));
    const fs::path saved = tmp / "chosen.car";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(dialogs.fileRequests.back().title, "Save CamSet");
    EXPECT_EQ(settings.string(SettingsPlace::Program, "SaveTeamPath", ""), saved.string());
    EXPECT_EQ(editor.set.teams[6].Slot, "Tempest"); // saving takes the slot's carshape
    // The file is 80 bytes and holds only the ticked parts.
    EXPECT_EQ(fileSizeOf(saved), 20u + 20 + 8 + 32);

    OtherGame fresh(tmp / "fresh");
    ASSERT_EQ(Import(fresh.editor), ImportResult::Done);
    const TeamSet before = fresh.editor.set;
    // The drop is recognised as a team file and applies only what the file holds. The helmet comes
    // in, while the unticked AC and team 5's helmet keep the fresh game's values.
    DropResult drop = loadDroppedFile(fresh.editor, saved);
    ASSERT_TRUE(drop.loaded);
    EXPECT_EQ(drop.kind, DroppedFileKind::Team);
    const TeamSet& now = fresh.editor.set;
    EXPECT_EQ(now.teams[2].HP, (YZ<int>{11, -22}));
    EXPECT_EQ(now.teams[2].AC, before.teams[2].AC);
    EXPECT_EQ(now.teams[5].HP, before.teams[5].HP);
    EXPECT_EQ(fresh.editor.slots.text[6], "Tempest");
    EXPECT_EQ(now.cameras.records[kCockpitRecord].v[CamX], 17);
    EXPECT_EQ(fresh.dialogs.statuses.back(), kStatusTeamLoaded);
}

TEST_F(FileCommands, DropsLoadAsTheirMenuEntriesWould) {
    const fs::path perf = tmp / "season.G4P";
    TeamSet season = editor.set;
    season.drivers[4].QA = 12345;
    ASSERT_TRUE(savePerformanceFile(perf, PerfFormat::G4p, season, dialogs));
    // A capitalised .G4P ending is still taken as a performance file, and the drop loads like the
    // menu entry and remembers its path.
    DropResult drop = loadDroppedFile(editor, perf);
    EXPECT_EQ(drop.kind, DroppedFileKind::Performance);
    EXPECT_TRUE(drop.loaded);
    EXPECT_EQ(editor.set.drivers[4].QA, 12345);
    EXPECT_EQ(dialogs.statuses.back(), kStatusPerfLoaded);
    EXPECT_EQ(settings.string(SettingsPlace::Program, "LoadPerfsPath", ""), perf.string());

    const fs::path tyres = tmp / "set.tyr";
    saveFileAtomically(tyres, Bytes(22, 0)); // every team on brand 0
    // A bare 22-byte file is accepted on its .tyr ending.
    EXPECT_TRUE(loadDroppedFile(editor, tyres).loaded);
    EXPECT_EQ(editor.set.teams[1].TT, 0);

    // Anything else is refused by name; a broken file as its loader says.
    const TeamSet before = editor.set;
    dialogs.messages.clear();
    // picture.bmp does not even exist; it is refused on its ending with one message that names it.
    drop = loadDroppedFile(editor, tmp / "picture.bmp");
    EXPECT_EQ(drop.kind, DroppedFileKind::Other);
    EXPECT_FALSE(drop.loaded);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("picture.bmp"), std::string::npos);
    // Three bytes are too short for a team file, so the load fails with a message naming the file,
    // and the set keeps its values.
    saveFileAtomically(tmp / "short.car", Bytes{4, 0, 1});
    EXPECT_FALSE(loadDroppedFile(editor, tmp / "short.car").loaded);
    EXPECT_NE(dialogs.messages.back().find("short.car"), std::string::npos);
    EXPECT_EQ(editor.set.teams[1].TT, before.teams[1].TT);
}

TEST_F(FileCommands, PerformanceFilesThroughTheMenu) {
    editor.set.teams[4].PQ = 901;
    // Filter 2 adds .g4p to a name typed without an extension.
    choose(tmp / "season", 2); // no extension typed, PerfEditor chosen
    ASSERT_TRUE(SavePerformanceFile(editor, folder()));
    EXPECT_TRUE(fs::exists(tmp / "season.g4p"));
    EXPECT_EQ(dialogs.fileRequests.back().title, "Save Performance File to...");
    EXPECT_EQ(dialogs.statuses.back(), kStatusPerfSaved);

    editor.set.teams[4].PQ = 800;
    choose(tmp / "season.g4p");
    // Loading brings back the saved 901 over the 800 set since.
    ASSERT_TRUE(LoadPerformanceFile(editor, folder()));
    EXPECT_EQ(editor.set.teams[4].PQ, 901);
    EXPECT_EQ(dialogs.fileRequests.back().title, "Choose a Performance file");
    EXPECT_EQ(dialogs.fileRequests.back().proposedName, "");
    // The next save proposes the loaded name without its extension.
    dialogs.fileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(SavePerformanceFile(editor, folder()));
    EXPECT_EQ(dialogs.fileRequests.back().proposedName, "season");
}

TEST_F(FileCommands, EveryImportTicksEverythingAtTheNextShowing) {
    editor.saveSelection.show();
    // The cleared tick survives a second showing when no Import comes between.
    editor.saveSelection.click("CBCam14", false);
    editor.saveSelection.show();
    EXPECT_FALSE(editor.saveSelection.checked("CBCam14"));
    ASSERT_EQ(Import(editor), ImportResult::Done);
    editor.saveSelection.show();
    EXPECT_EQ(editor.saveSelection.masks(), SaveMasks::all());
}

TEST_F(FileCommands, DeletingTheCarshapeOfThePreviewedTeamAndAnotherReplacesBoth) {
    // Team 0 is the previewed team after Import All; team 7 drives Ferrari too.
    editor.slots.text[7] = "Ferrari";
    // Copies the slot texts into the set, so team 7 drives Ferrari in its record as well as in its
    // slot.
    storeSlotTexts(editor.slots, editor.set);
    const auto entriesBefore = editor.archive.CarshapeList().size();
    // The single yes answer confirms the deletion.
    dialogs.yesAnswers = {true};
    DeleteOutcome outcome = deleteCarshapeFromArchive(
        editor.archive, editor.wadPath(), "Ferrari", editor.set, editor.slots,
        gp4TextureNameReader(), editor.settledCount, dialogs);
    ASSERT_TRUE(outcome.deleted);
    ASSERT_EQ(editor.archive.CarshapeList().size(), entriesBefore - 1);
    // The replacement is read from the list after the deletion, at index kReplacementCarshape.
    const std::string replacement = editor.archive.CarshapeList()[kReplacementCarshape];
    // Two teams lose their carshape, but the replacement message appears only once.
    EXPECT_EQ(std::count(dialogs.messages.begin(), dialogs.messages.end(),
                         std::string(kMsgCarshapesReplacedHead) + replacement +
                             kMsgCarshapesReplacedTail),
              1);
    EXPECT_EQ(editor.slots.text[0], replacement);
    EXPECT_EQ(editor.slots.text[7], replacement);
    // The rewritten archive is whole and no temporary file is left beside it.
    EXPECT_NO_THROW(readWadDirectory(editor.wadPath()));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // Export followed by Import confirms that both teams' records now name the replacement in the
    // game.
    ASSERT_TRUE(ExportClick(editor));
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_EQ(editor.set.teams[0].Slot, replacement);
    EXPECT_EQ(editor.set.teams[7].Slot, replacement);
}
