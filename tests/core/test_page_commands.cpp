// The pages' operations on the form against a synthetic game: the choosers
// they read, the fields they refill, one undo step each, and what reaches
// the game's files.
#include "editor/page_commands.h"

#include "app/text.h"
#include "demo/demo_game.h"
#include "perf/perf_files.h"
#include "support/demo_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// Builds the demo game and imports it into a form over the editor. It clears any import messages,
// so each test sees only its own dialogs.
class PageCommands : public DemoGame {
protected:
    void SetUp() override {
        makeGame();
        ASSERT_EQ(form.importAll(), ImportResult::Done);
        dialogs.messages.clear();
    }
    // Sets two choosers in turn, as a person picks both sides of a swap or change before clicking.
    void choose(const std::string& list, int a, const std::string& other, int b) {
        form.choose(list, a);
        form.choose(other, b);
    }
    // The temporary folder with a trailing separator, in the form the file commands take it.
    std::string folder() const { return (tmp.path() / "").string(); }
    fs::path images() const { return dir / "MenuData/PC/GP2001/images"; }

    // The form reads and writes the fixture's editor, so its fields and editor.set, editor.images
    // and the perf list are checked together.
    Form form{editor};
};

} // namespace

// A number typed into driver 3's field before the swap must move to driver 0. So the swap works on
// the form's current text, not only the imported set. The swap also queues one image swap, and a
// single undo restores both drivers and removes that swap.
TEST_F(PageCommands, DriverSwapKeepsATypedNumberAndIsOneStep) {
    const std::string name0 = form.text("LMDDN0"), name3 = form.text("LMDDN3");
    form.setText("LMDNB3", "77");
    choose("LMDSwapDriver1", 3, "LMDSwapDriver2", 0);
    ASSERT_TRUE(swapDriversClick(form));
    EXPECT_EQ(form.text("LMDNB0"), "77");
    EXPECT_EQ(form.text("LMDDN0"), name3);
    EXPECT_EQ(form.text("LMDDN3"), name0);
    EXPECT_EQ(form.field("LMDDN0").mark, FieldMark::Changed);
    EXPECT_EQ(editor.images.pending, (std::vector<ImageSwap>{{23, 20}}));
    EXPECT_EQ(form.undoName(), "Swap drivers");
    form.undo();
    EXPECT_EQ(form.text("LMDNB3"), "77");
    EXPECT_EQ(form.text("LMDDN0"), name0);
    EXPECT_TRUE(editor.images.pending.empty());
}

// Changing Ability for Both events adds the amount to driver 7's qualifying and race abilities and
// marks the field changed. An amount of "-" does not parse, so the click returns false and leaves
// the values as they were.
TEST_F(PageCommands, DriverChangeAndTheCalculatorsHeader) {
    const int qa = std::stoi(form.text("LMDQA7")), ra = std::stoi(form.text("LMDRA7"));
    choose("LMDChangeItem", 0, "LMDChangeEvent", 2); // Ability, Both
    form.setText("LMDChangeAmount", "100");
    ASSERT_TRUE(changeDriversClick(form));
    EXPECT_EQ(form.text("LMDQA7"), std::to_string(qa + 100));
    EXPECT_EQ(form.text("LMDRA7"), std::to_string(ra + 100));
    EXPECT_EQ(form.field("LMDRA7").mark, FieldMark::Changed);
    form.setText("LMDChangeAmount", "-");
    EXPECT_FALSE(changeDriversClick(form));
    EXPECT_EQ(form.text("LMDQA7"), std::to_string(qa + 100));

    // Header 2 selects race sorting and moves the sort chooser to 1, header 0 keeps the mode, and
    // header 1 moves the chooser back to 0. All 22 rows stay listed.
    perfHeaderClick(form, 2);
    EXPECT_EQ(editor.perfList.sortMode, kSortByRace);
    EXPECT_EQ(form.field("LMDSort").index, 1);
    perfHeaderClick(form, 0); // "Driver" keeps the mode
    EXPECT_EQ(editor.perfList.sortMode, kSortByRace);
    perfHeaderClick(form, 1);
    EXPECT_EQ(form.field("LMDSort").index, 0);
    EXPECT_EQ(editor.perfList.rows.size(), 22u);
}

// Swapping teams 2 and 5 exchanges their form values and title panel at once but only queues the
// picture swap. The grid-car files are exchanged by Apply All, and the re-import confirms the team
// name stuck.
TEST_F(PageCommands, TeamSwapMovesValuesAndPicturesIntoTheGame) {
    const std::string tn2 = form.text("LMDTN2"), tn5 = form.text("LMDTN5");
    const Bytes grid2 = readWholeFile(images() / "182.gpi");
    const Bytes grid5 = readWholeFile(images() / "186.gpi");
    form.choose("LMDTeamOp", 1); // Swap
    choose("LMDTeam1", 2, "LMDTeam2", 5);
    ASSERT_TRUE(teamApplyClick(form));
    EXPECT_EQ(form.text("LMDTN2"), tn5);
    EXPECT_EQ(form.text("Panel48"), titleCase(tn5));
    EXPECT_EQ(editor.images.pending, (std::vector<ImageSwap>{{2, 5}}));
    EXPECT_EQ(form.undoName(), "Swap teams");

    // The Images page shows team 5's grid car for team 2 before anything is applied.
    form.carRefresh(2);
    // Before any apply, the preview must already show team 5's grid car decoded from its own file,
    // so previews follow pending swaps.
    auto shown = previewedTeamPictures(form);
    ASSERT_TRUE(shown && shown->gridCar);
    EXPECT_EQ(*shown->gridCar, *decodeGpiPicture(grid5, kGridCarWidth, kGridCarHeight, "").picture);

    ASSERT_TRUE(form.applyAll());
    EXPECT_EQ(readWholeFile(images() / "182.gpi"), grid5);
    EXPECT_EQ(readWholeFile(images() / "186.gpi"), grid2);
    ASSERT_EQ(form.importAll(), ImportResult::Done);
    EXPECT_EQ(form.text("LMDTN2"), tn5);

    // A copy from team 0 to team 1, as the import chose them.
    form.choose("LMDTeamOp", 0);
    // Copy reads the team choosers as the import left them, 0 and 1, and the label beside them
    // reads "from".
    EXPECT_EQ(form.text("Label1"), "from");
    EXPECT_TRUE(teamApplyClick(form));
    EXPECT_EQ(form.text("LMDTN1"), form.text("LMDTN0"));
}

// Both swap kinds show in the preview at once. After the team swap, team 0's first driver shows
// team 1's. After swapping drivers 0 and 1 as well, it shows team 1's second driver.
TEST_F(PageCommands, ImageSwapsFollowOnThePageAndDefaultAllForgetsThem) {
    const auto team0 = previewedTeamPictures(form);
    form.carRefresh(1);
    const auto team1 = previewedTeamPictures(form);
    ASSERT_TRUE(team0 && team1 && team0->firstDriver && team1->firstDriver);
    form.carRefresh(0);

    choose("LMDImgTeam1", 0, "LMDImgTeam2", 1);
    ASSERT_TRUE(teamImageSwapClick(form));
    EXPECT_EQ(previewedTeamPictures(form)->firstDriver, team1->firstDriver);
    EXPECT_EQ(form.undoName(), "Swap team images");
    choose("LMDImgDriver1", 0, "LMDImgDriver2", 1);
    ASSERT_TRUE(driverImageSwapClick(form));
    EXPECT_EQ(previewedTeamPictures(form)->firstDriver, team1->secondDriver);

    // Default All drops the swaps: the page shows the files as they are, and
    // Apply All leaves them so.
    const Bytes portrait33 = readWholeFile(images() / "33.gpi");
    // defaultAll forgets the swaps, so the preview returns to team 0's own portrait and Apply All
    // leaves portrait 33 untouched.
    form.defaultAll();
    EXPECT_EQ(previewedTeamPictures(form)->firstDriver, team0->firstDriver);
    ASSERT_TRUE(form.applyAll());
    EXPECT_EQ(readWholeFile(images() / "33.gpi"), portrait33);
    EXPECT_EQ(driverImageCaptions(editor.set, 0)[0].substr(0, 13), "1st Driver :\n");
}

// Deleting the previewed team's carshape puts the replacement list entry in its slot and reloads
// the preview body. It posts one message naming the replacement and empties the undo history,
// while the edits remain unapplied.
TEST_F(PageCommands, DeletingThePreviewedTeamsCarshapeReplacesItAndCannotBeUndone) {
    const fs::path kept = tmp / "kept.wad";
    fs::copy_file(dir / "cars.wad", kept);
    // An earlier undoable step shows the deletion clears existing history rather than just adding
    // no step of its own.
    form.setText("LMDTN9", "renamed"); // an earlier step
    const int ferrari = 0;
    ASSERT_EQ(form.field("LMDDelTeam").items[ferrari], "Ferrari");
    form.choose("LMDDelTeam", ferrari);
    dialogs.yesAnswers = {true};
    DeleteOutcome outcome = deleteCarshapeClick(form);
    ASSERT_TRUE(outcome.deleted);
    const std::string replacement = editor.archive.CarshapeList()[kReplacementCarshape];
    EXPECT_EQ(form.text("LMDSlot0"), replacement);
    EXPECT_EQ(form.preview().carshape, replacement);
    EXPECT_TRUE(form.preview().reloadBody);
    EXPECT_EQ(form.field("LMDDelTeam").index, 0);
    EXPECT_EQ(form.status(), kStatusTeamFilesDeleted);
    EXPECT_EQ(std::count(dialogs.messages.begin(), dialogs.messages.end(),
                         std::string(kMsgCarshapesReplacedHead) + replacement +
                             kMsgCarshapesReplacedTail),
              1);
    EXPECT_FALSE(form.canUndo());
    EXPECT_TRUE(form.hasUnappliedEdits());

    // Cancelled: nothing happens, no step.
    dialogs.yesAnswers = {false};
    // A refused confirmation deletes nothing and adds no step.
    EXPECT_FALSE(deleteCarshapeClick(form).deleted);
    EXPECT_FALSE(form.canUndo());

    // The archive kept before the deletion made current: team 0's record
    // still names its carshape, which its slot shows again.
    form.setText("LMDTN9", "again");
    // Switching to the copy taken before the deletion brings Ferrari back, so the slot and preview
    // show it again. Undo stays empty.
    dialogs.fileAnswers.push_back(FileChoice{kept.string(), 1});
    ASSERT_TRUE(changeCarsWadClick(form).changed);
    EXPECT_EQ(form.text("LMDSlot0"), "Ferrari");
    EXPECT_EQ(form.preview().carshape, "Ferrari");
    EXPECT_FALSE(form.canUndo());
}

// The team file is saved with only CB32 ticked, and saving makes no undo step. Loading it after
// changing helmet 23 restores -7, previews team 0 and becomes one undo step.
TEST_F(PageCommands, FileMenuLoadsSavesAndDrops) {
    // Saved with a selection, loaded into the same game after a change.
    form.setText("LMDHP23", "-7");
    saveTeamFileMenu(form);
    editor.saveSelection.toggle();
    editor.saveSelection.click("CB32", true);
    dialogs.fileAnswers.push_back(FileChoice{(tmp / "helmet.car").string(), 1});
    ASSERT_TRUE(saveTeamFileClick(form, folder()));
    EXPECT_EQ(form.status(), kStatusTeamSaved);
    EXPECT_FALSE(form.canUndo() && form.undoName() == "Save team file");

    form.setText("LMDHP23", "5");
    form.carRefresh(4);
    dialogs.fileAnswers.push_back(FileChoice{(tmp / "helmet.car").string(), 1});
    ASSERT_TRUE(loadTeamFileClick(form, folder()).loaded);
    EXPECT_EQ(form.text("LMDHP23"), "-7");
    EXPECT_EQ(form.previewedTeam(), 0);
    EXPECT_EQ(form.status(), kStatusTeamLoaded);
    EXPECT_EQ(form.undoName(), "Load team file");

    // A performance file through the menu and by a drop.
    dialogs.fileAnswers.push_back(FileChoice{(tmp / "season.g4p").string(), 2});
    // The performance file is saved with filter choice 2, then loaded back both by a drop and
    // through the menu. Each load replaces a typed 700.
    ASSERT_TRUE(savePerformanceFileClick(form, folder()));
    EXPECT_EQ(form.status(), kStatusPerfSaved);
    form.setText("LMDPQ3", "700");
    DropResult drop = dropFile(form, tmp / "season.g4p");
    EXPECT_TRUE(drop.loaded);
    EXPECT_NE(form.text("LMDPQ3"), "700");
    EXPECT_EQ(form.status(), kStatusPerfLoaded);
    form.setText("LMDPQ3", "700");
    dialogs.fileAnswers.push_back(FileChoice{(tmp / "season.g4p").string(), 1});
    ASSERT_TRUE(loadPerformanceFileClick(form, folder()));
    EXPECT_NE(form.text("LMDPQ3"), "700");

    // A field that does not convert refuses the save, as Apply All does.
    form.setText("LMDHP23", "x");
    dialogs.messages.clear();
    EXPECT_FALSE(saveTeamFileClick(form, folder()));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}
