/*
 * Tests the form layer that sits between the window's named text fields and the editor's data.
 * Typing, clicks, drags, default buttons and undo are driven through Form and checked against
 * field texts and marks, the state handed to the preview, the status line, the editor's model and
 * the game's files. Most tests use FormTest, which builds the demo game and imports it first, so
 * the fields start filled and the settled count is 1. The FormBeforeImport tests build an Editor
 * and a Form with no game read. Several tests compare the executable, state file and cars.wad byte
 * for byte, either unchanged or against a second game edited through the core functions.
 */
#include "editor/form.h"

#include "app/text.h"
#include "demo/demo_game.h"
#include "model/conversions.h"
#include "support/demo_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

using namespace pitwright;

namespace {

// Fixture over the demo game: editor, settings, dialogs, dir, exe() and state() come from
// test::DemoGame, which is constructed before form, so the editor form takes already exists.
class FormTest : public test::DemoGame {
protected:
    void SetUp() override {
        makeGame();
        // Every FormTest needs the fields filled from a read game, so a failed import stops the
        // test here rather than letting later checks fail confusingly.
        ASSERT_EQ(form.importAll(), ImportResult::Done);
        // The import may leave messages behind; clearing them lets each test count only the
        // messages its own steps produce.
        dialogs.messages.clear();
    }
    // std::stoi throws on text with no leading number and stops at a point, so "12.3" would give
    // 12; only call this on fields the test knows hold whole numbers.
    int number(const std::string& name) const { return std::stoi(form.text(name)); }

    // Built on the fixture's editor; every check on texts, marks and highlights goes through this
    // one object.
    Form form{editor};
};

} // namespace

// Checks the static field table: no two fields share a name or a label, labels read as the window
// shows them, and some fields are text rather than numeric.
TEST(FormFields, NamesAndLabelsAreUniqueAndTooltipsNameTheField) {
    std::set<std::string> names, labels;
    for (const FieldInfo& f : formFields()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        EXPECT_TRUE(labels.insert(f.label).second) << f.label;
    }
    const FieldInfo* hp = findField("LMDHP24");
    ASSERT_NE(hp, nullptr);
    // A tooltip is the field's label followed by its name in square brackets, so a message can be
    // traced back to a field.
    EXPECT_EQ(fieldTooltip(*hp), "Team 4 helmet Z [LMDHP24]");
    EXPECT_EQ(findField("LMDEdit105")->label, "Cockpit camera X");
    EXPECT_EQ(findField("LMDEdit32")->label, "Camera 1 direction");
    EXPECT_EQ(findField("LMDQA5")->label, "Driver 5 qualifying ability");
    EXPECT_EQ(findField("LMDEdit116"), nullptr); // the T-Cam's Y is team 0's T-cam
    EXPECT_TRUE(findField("LMDEdit165"));        // Details page
    EXPECT_FALSE(findField("LMDEdit165")->numeric);
    EXPECT_TRUE(findField("LMDTP12")->numeric);
    // Numeric fields accept the minus sign, the decimal point and backspace, but refuse an
    // exponent letter and the comma, so "1e5" or "1,5" cannot be typed key by key.
    EXPECT_TRUE(numericKeyAccepted(U'-') && numericKeyAccepted(U'.') && numericKeyAccepted(U'\b'));
    EXPECT_FALSE(numericKeyAccepted(U'e') || numericKeyAccepted(U','));
}

// After the fixture's import each field shows the model's value and the preview starts on the
// cockpit camera with team 0 selected.
TEST_F(FormTest, ImportFillsTheFieldsAndSelectsTheCockpitAndTeamZero) {
    int v = 0;
    ASSERT_TRUE(cameraField(editor.set, 25, v));
    EXPECT_EQ(form.text("LMDEdit25"), std::to_string(v));
    EXPECT_EQ(form.text("LMDTN3"), editor.set.teams[3].TN);
    // Panel49 is a caption showing team 3's name in title case, while LMDTN3 holds the name as
    // stored.
    EXPECT_EQ(form.text("Panel49"), titleCase(editor.set.teams[3].TN));
    EXPECT_FALSE(form.field("PanelAC23").enabled);
    EXPECT_FALSE(form.field("LMDEdit103").enabled);
    EXPECT_EQ(form.status(), "Import Done");
    // Camera code 105 is the cockpit, whose quick button is 0 and whose row is the one of 14 lit
    // below (row 11).
    EXPECT_EQ(form.cameraCode(), 105);
    EXPECT_EQ(form.previewedTeam(), 0);
    EXPECT_EQ(form.highlights().quickCamera, 0);
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(form.highlights().cameraRows[row], row == 11) << row;
    EXPECT_TRUE(form.highlights().teams[0]);
    // An import starts a fresh history: nothing to undo and nothing unapplied.
    EXPECT_FALSE(form.canUndo());
    EXPECT_FALSE(form.hasUnappliedEdits());
    EXPECT_EQ(form.settledCount(), 1);
}

// Each field belongs to a camera: clicking it shows that camera and lights its quick button.
// Several fields share a camera, e.g. LMDEdit2 and LMDEdit32 both show camera code 2 on button 2,
// and LMDEdit101 and LMDEdit102 both show code 101 on button 12.
TEST_F(FormTest, ClickingACameraFieldShowsItsCamera) {
    struct Case {
        const char* field;
        int code, button;
    };
    const Case cases[] = {
        {"LMDEdit105", 105, 0},  {"LMDEdit135", 105, 0},  {"LMDEdit106", 106, 1},
        {"LMDEdit156", 106, 1},  {"LMDEdit2", 2, 2},      {"LMDEdit32", 2, 2},
        {"LMDEdit9", 9, 9},      {"LMDEdit10", 10, 10},   {"LMDEdit60", 10, 10},
        {"LMDEdit1", 1, 11},     {"LMDEdit51", 1, 11},    {"LMDEdit101", 101, 12},
        {"LMDEdit102", 101, 12}, {"LMDEdit104", 104, 14}, {"LMDEdit154", 104, 14}};
    // Press, dragEnd, click is the order a plain mouse click arrives in; the press alone must not
    // select the camera, the click does.
    for (const Case& c : cases) {
        form.press(c.field);
        form.dragEnd();
        form.click(c.field);
        EXPECT_EQ(form.cameraCode(), c.code) << c.field;
        EXPECT_EQ(form.highlights().quickCamera, c.button) << c.field;
        // The clicked field is remembered as the last camera field, which later typing refers to.
        EXPECT_EQ(form.lastCameraField(), c.field);
    }
}

// Typing into the cockpit field after clicking Camera 1's X changes the cockpit value in the
// preview but leaves the view on camera code 2, the field last pressed.
TEST_F(FormTest, TypingShowsTheCameraOfTheFieldLastPressed) {
    form.press("LMDEdit2");
    form.dragEnd();
    form.click("LMDEdit2");
    form.setText("LMDEdit105", "3");
    EXPECT_EQ(form.cameraCode(), 2);
    EXPECT_EQ(form.highlights().quickCamera, 2);
    EXPECT_EQ(form.preview().cameraValue(105), 3);
}

// Quick button numbers are not camera codes: button 10 shows code 10, button 11 shows code 1, and
// buttons 12 and 13 are the rear and front chase cameras.
TEST_F(FormTest, QuickCameraButtonsAndTheChaseSwitch) {
    form.quickCamera(10); // caption "9"
    EXPECT_EQ(form.cameraCode(), 10);
    EXPECT_EQ(form.lastCameraField(), "LMDEdit10");
    EXPECT_TRUE(form.highlights().cameraRows[10]);
    form.quickCamera(11); // caption "10"
    EXPECT_EQ(form.cameraCode(), 1);
    EXPECT_TRUE(form.highlights().cameraRows[1]);

    // The switch flips the chase side and the lit button follows it (12 for rear, 13 for front);
    // its caption reads Rear Cam after both the first press and the first switch, and Front Cam
    // only after the second switch.
    form.quickCamera(13); // "F"
    EXPECT_EQ(form.chaseSide(), ChaseSide::Front);
    EXPECT_EQ(form.switchCaption(), "Rear Cam");
    form.switchClick();
    EXPECT_EQ(form.chaseSide(), ChaseSide::Rear);
    EXPECT_EQ(form.switchCaption(), "Rear Cam");
    EXPECT_EQ(form.highlights().quickCamera, 12);
    form.switchClick();
    EXPECT_EQ(form.switchCaption(), "Front Cam");
    EXPECT_EQ(form.highlights().quickCamera, 13);
    // Row 0 is lit for the chase cameras whichever side is shown.
    EXPECT_TRUE(form.highlights().cameraRows[0]);

    // Clicking a row caption acts like its quick button: Panel24 shows code 1 and lights button
    // 11.
    form.click("Panel32"); // chase row caption follows the side
    EXPECT_EQ(form.highlights().quickCamera, 13);
    form.click("Panel24"); // "Camera 10"
    EXPECT_EQ(form.cameraCode(), 1);
    EXPECT_EQ(form.highlights().quickCamera, 11);
}

// LMDTC23 is team 3's T-cam Z; setting it selects team 3, moves the preview's tz to 70, takes ty
// from team 3's T-cam Y (LMDTC3) and switches to the T-Cam, code 106.
TEST_F(FormTest, PerTeamPositionsSelectTheirTeam) {
    form.setText("LMDTC23", "70");
    EXPECT_EQ(form.previewedTeam(), 3);
    EXPECT_EQ(form.preview().tz, 70);
    EXPECT_EQ(form.preview().ty, number("LMDTC3"));
    EXPECT_EQ(form.cameraCode(), 106);
    EXPECT_EQ(form.lastCameraField(), "LMDEdit106");
    EXPECT_TRUE(form.highlights().teams[3]);

    // Helmet texts are divided by 100 for the preview: -20 gives hy -0.2.
    form.setText("LMDHP3", "-20"); // the previewed team: only the helmet moves
    EXPECT_EQ(form.previewedTeam(), 3);
    EXPECT_FLOAT_EQ(form.preview().hy, -0.2f);
    // External wheel texts are divided by 200 and added to the reference: -5.5 gives -0.0275 plus
    // wheelReference[1]. Editing a team other than the previewed one selects it.
    form.setText("LMDEW24", "-5.5"); // another team: it is selected
    EXPECT_EQ(form.previewedTeam(), 4);
    EXPECT_NEAR(form.preview().ez, -5.5 / 200 + editor.set.wheelReference[1], 1e-6);
    EXPECT_EQ(form.status(), "");
}

// The first colour answer is pure black and the second is a cancel; black is kept as 0x010101, so
// each preview channel is 1/256 and the model gets Rgb{1,1,1} on collect.
TEST_F(FormTest, ColourEditStoresPureBlackAsOneOneOne) {
    dialogs.colourAnswers = {0u, std::nullopt};
    form.doubleClick("PanelAC3");
    EXPECT_EQ(form.field("PanelAC3").colour, 0x010101u);
    EXPECT_EQ(form.previewedTeam(), 3);
    EXPECT_FLOAT_EQ(form.preview().armColour[0], 1.0f / 256);
    form.collect();
    EXPECT_EQ(editor.set.teams[3].AC, (Rgb{1, 1, 1}));

    form.doubleClick("PanelRC5"); // cancelled: unchanged, still selected
    // A cancelled dialog leaves the stored colour as the model's, yet the field's team is still
    // selected.
    EXPECT_EQ(form.field("PanelRC5").colour, colourValue(editor.set.teams[5].RC));
    EXPECT_EQ(form.previewedTeam(), 5);
}

// UpDown2 drives team 1's tyre brand caption PanelTT22; position 2 names the third brand. Team 2's
// up-down at position 2 still shows Michelin, as the comments say only team 1 may take the third.
TEST_F(FormTest, BrandAndGearUpDowns) {
    form.setPosition("UpDown2", 2); // team 1 may take the third brand
    EXPECT_EQ(form.text("PanelTT22"), "McLaren");
    EXPECT_EQ(form.previewedTeam(), 1);
    EXPECT_EQ(form.preview().tyreBrand, 2);
    form.setPosition("UpDown3", 2); // the others stop at Michelin
    EXPECT_EQ(form.text("PanelTT23"), "Michelin");
    // UpDown12 sets team 0's gear caption PanelCG0; collect then copies both into the model.
    form.setPosition("UpDown12", 7);
    EXPECT_EQ(form.text("PanelCG0"), "7");
    form.collect();
    EXPECT_EQ(editor.set.teams[1].TT, 2);
    EXPECT_EQ(editor.set.teams[0].CG, 7);
}

// A cockpit text moves the view to the cockpit (code 105, button 0) before the value reaches the
// preview; 100 in LMDSW1 becomes cockpitWheel[2] = 0.1, a division by 1000.
TEST_F(FormTest, CockpitAndWheelEditsReachThePreview) {
    form.quickCamera(4);
    form.setText("LMDSW1", "100");
    EXPECT_FLOAT_EQ(form.preview().cockpitWheel[2], 0.1f);
    EXPECT_EQ(form.cameraCode(), 105);
    EXPECT_EQ(form.highlights().quickCamera, 0);
    form.quickCamera(4);
    form.setText("LMDSW1", ".5"); // a cockpit text starting with "." is left alone
    EXPECT_EQ(form.cameraCode(), 4);

    // Wheel texts are divided by 100 and their order differs from the preview's axes: TP1 fills
    // index 0, TP2 index 2 and TP3 index 1, so 70, 115 and -23 give 0.7, 1.15 and -0.23.
    form.setText("LMDTP1", "70");
    form.setText("LMDTP2", "115");
    form.setText("LMDTP3", "-23");
    EXPECT_FLOAT_EQ(form.preview().wheels[0][0], 0.7f);
    EXPECT_FLOAT_EQ(form.preview().wheels[0][1], -0.23f);
    EXPECT_FLOAT_EQ(form.preview().wheels[0][2], 1.15f);
}

// Renaming a team reloads the virtual camera texts from the settings, so the typed 99 in
// LMDEdit104 is replaced by the stored 12, and every caption showing team 2's name is retitled.
TEST_F(FormTest, TeamNameChangeFollowsOnCaptionsAndReloadsTheVirtualCamera) {
    settings.writeString(SettingsPlace::Program, "VirtualCamX", "12");
    form.setText("LMDEdit104", "99");
    form.setText("LMDTN2", "new team");
    EXPECT_EQ(form.text("LMDEdit104"), "12");
    EXPECT_EQ(form.text("Panel48"), "New Team");
    EXPECT_EQ(form.text("Panel152"), "New Team");
    EXPECT_EQ(form.text("Panel117"), "New Team");
    form.setText("LMDTN2", ""); // an empty name is not taken
    EXPECT_EQ(form.text("Panel48"), "New Team");
}

// Driver and team entries write the model at once, mark the field Changed and recalculate the
// performance rows.
TEST_F(FormTest, DriverEntriesKeepTheModelAndMarks) {
    const auto rowsBefore = editor.perfList.rows;
    form.setText("LMDQA0", "100");
    EXPECT_EQ(editor.set.drivers[0].QA, 100);
    EXPECT_EQ(form.field("LMDQA0").mark, FieldMark::Changed);
    EXPECT_NE(editor.perfList.rows, rowsBefore);
    // The model holds 16 bits: -1 is stored as 65535. Text that is no number only marks the field,
    // with no message, and the model keeps its last value.
    form.setText("LMDQA0", "-1");
    EXPECT_EQ(editor.set.drivers[0].QA, 65535);
    form.setText("LMDQA0", "abc");
    EXPECT_EQ(form.field("LMDQA0").mark, FieldMark::Invalid);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(editor.set.drivers[0].QA, 65535);

    // A driver name change is title-cased into the swap list's item for that driver.
    form.setText("LMDDN3", "someone else");
    EXPECT_EQ(form.field("LMDSwapDriver1").items[3], "Someone Else");
    EXPECT_EQ(form.field("LMDDN3").mark, FieldMark::Changed);

    form.setText("LMDPQ2", "900");
    EXPECT_EQ(editor.set.teams[2].PQ, 900);
}

// Bad texts are marked with a reason and leave the preview on the last good value; no dialog
// appears while typing, only the mark.
TEST_F(FormTest, TextThatIsNoNumberMarksTheFieldAndApplyRefuses) {
    const Bytes exeBefore = readWholeFile(exe());
    const int good = form.preview().cameraValue(105);
    for (const char* bad : {"1.5", "abc"}) {
        form.setText("LMDEdit105", bad);
        const FieldState& f = form.field("LMDEdit105");
        EXPECT_EQ(f.mark, FieldMark::Invalid);
        EXPECT_EQ(f.why, "'" + std::string(bad) + "' n'est pas une valeur entière correcte");
        EXPECT_EQ(form.preview().cameraValue(105), good);
        EXPECT_TRUE(dialogs.messages.empty());
    }
    // collect throws on the marked field, and Apply All shows exactly one message, that of the
    // text still in the field ("abc"), then leaves the executable unchanged.
    EXPECT_THROW(form.collect(), ConversionError);
    EXPECT_FALSE(form.applyAll());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "'abc' n'est pas une valeur entière correcte");
    EXPECT_EQ(readWholeFile(exe()), exeBefore);

    // Float fields give their own reason, so "1,5" reads as a bad floating point value.
    form.setText("LMDEW3", "1,5");
    EXPECT_EQ(form.field("LMDEW3").why, "'1,5' n'est pas une valeur en virgule flottante correcte");
    // press returns false on a marked field, so no drag can start from an invalid number and no
    // further message is shown.
    EXPECT_FALSE(form.press("LMDEW3")); // no drag, no message
    EXPECT_FALSE(form.press("LMDEdit105"));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Cutting the executable to 400 bytes makes the import fail part way; restoring it does not make
// Apply safe, because the fields may hold a mix of old and new values.
TEST_F(FormTest, ApplyRefusesAfterAnImportThatStoppedHalfWay) {
    Bytes bytes = readWholeFile(exe());
    const Bytes state = readWholeFile(this->state());
    saveFileAtomically(exe(), Bytes(bytes.begin(), bytes.begin() + 400));
    EXPECT_EQ(form.importAll(), ImportResult::Failed);
    EXPECT_FALSE(form.importComplete());
    saveFileAtomically(exe(), bytes);
    dialogs.messages.clear();
    // Apply refuses with one message and writes neither the executable nor the state file; only a
    // complete import lets it write again.
    EXPECT_FALSE(form.applyAll());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("did not complete"), std::string::npos);
    EXPECT_EQ(readWholeFile(exe()), bytes);
    EXPECT_EQ(readWholeFile(this->state()), state);
    EXPECT_EQ(form.importAll(), ImportResult::Done);
    EXPECT_TRUE(form.applyAll());
}

TEST_F(FormTest, ApplyWithoutEditsChangesNoByte) {
    const Bytes exeBefore = readWholeFile(exe());
    const Bytes stateBefore = readWholeFile(state());
    const Bytes wadBefore = readWholeFile(dir / "cars.wad");
    // With no edits Apply All still reports success, but it must not rewrite any of the three
    // files.
    ASSERT_TRUE(form.applyAll());
    // With nothing to write, Apply All says so and leaves the files alone.
    EXPECT_EQ(form.status(), "Nothing to apply: the game's files already hold every value.");
    EXPECT_EQ(readWholeFile(exe()), exeBefore);
    EXPECT_EQ(readWholeFile(state()), stateBefore);
    EXPECT_EQ(readWholeFile(dir / "cars.wad"), wadBefore);
}

// A value typed into the form reaches the game as the same change made to
// the editor's data does.
TEST_F(FormTest, TypedValuesLandAsTheCoreWritesThem) {
    // The four edits cover a helmet, an external wheel, a camera and a dashboard field; the twin
    // game below gets the same changes through the core setters, and both executables must match
    // byte for byte.
    form.setText("LMDHP23", "-7");
    form.setText("LMDEW4", "3.3");
    form.setText("LMDEdit42", "17");
    form.setText("LMDDB1", "60.1");
    ASSERT_TRUE(form.applyAll());

    test::TempDir tmp2;
    const fs::path twin = tmp2 / "game";
    demo::makeDemoGame(twin, 102);
    MemorySettingsStore s2;
    s2.writeInstallDir(twin.string());
    test::FakeDialogs d2;
    Editor e2(s2, d2);
    ASSERT_EQ(Import(e2), ImportResult::Done);
    // LMDHP23 is team 3's helmet Z and LMDEW4 team 4's external wheel Y, matching the fields typed
    // above.
    e2.set.teams[3].HP.z = -7;
    e2.set.teams[4].EW.y = 3.3;
    setCameraField(e2.set, 42, 17);
    e2.set.cockpit.DB[1] = 60.1;
    ASSERT_TRUE(ExportClick(e2));
    EXPECT_EQ(readWholeFile(exe()), readWholeFile(twin / "GP4.exe"));
}

// Default cameras reset every camera field in one undo step but leave the T-cam positions (LMDTC0
// keeps -50) and the settled count untouched.
TEST_F(FormTest, DefaultCamerasLeaveTheTCamPositionAndAreOneStep) {
    form.setText("LMDTC0", "-50");
    form.setText("LMDEdit25", "3");
    form.defaultButton("DefaultButton");
    EXPECT_EQ(form.text("LMDEdit25"), "-20"); // Camera 4 Z once an executable was read
    EXPECT_EQ(form.text("LMDEdit146"), "-10");
    EXPECT_EQ(form.text("LMDTC0"), "-50");
    EXPECT_EQ(form.text("LMDEdit101"), "-768");
    EXPECT_EQ(form.status(), "Back to default cameras positions");
    EXPECT_EQ(form.settledCount(), 1);
    form.undo();
    EXPECT_EQ(form.text("LMDEdit25"), "3");
    form.redo();
    EXPECT_EQ(form.text("LMDEdit25"), "-20");
}

// With no executable read the defaults come from the built-in values, so Camera 4 Z becomes 26
// rather than the -20 given once a game was read.
TEST(FormBeforeImport, DefaultCamerasGiveCamera4Z26) {
    MemorySettingsStore settings;
    test::FakeDialogs dialogs;
    Editor editor(settings, dialogs);
    Form form(editor);
    EXPECT_EQ(form.text("LMDEdit105"), "0");
    EXPECT_EQ(form.text("LMDEdit144"), "-45");
    form.defaultButton("DefaultButton");
    EXPECT_EQ(form.text("LMDEdit25"), "26");
}

// Each default button resets its group, then selects what its values affect: arm colours select
// team 0, T-cams show the T-Cam, car shapes go back to the cockpit and ask the preview to reload
// the body.
TEST_F(FormTest, DefaultButtonsAndTheirFollowUps) {
    form.carRefresh(5);
    form.defaultButton("LMDButton2");
    EXPECT_EQ(form.previewedTeam(), 0);
    EXPECT_EQ(form.status(), "Back to default arm colors");
    EXPECT_EQ(form.field("PanelAC0").colour, 0xEE2924u);

    form.defaultButton("DefaultTC");
    EXPECT_EQ(form.cameraCode(), 106);
    EXPECT_EQ(form.text("LMDTC3"), "-75");
    EXPECT_EQ(form.preview().ty, -62);

    form.quickCamera(3);
    form.defaultButton("LMDButton7");
    EXPECT_EQ(form.cameraCode(), 105);
    EXPECT_EQ(form.status(), "Default Carshapes");
    EXPECT_TRUE(form.preview().reloadBody);

    // Driver defaults clear the Changed mark on driver entries and restore numbers, e.g. LMDNB12
    // back to 14.
    form.setText("LMDQA1", "5");
    form.defaultButton("LMDButton10");
    EXPECT_EQ(form.field("LMDQA1").mark, FieldMark::None);
    EXPECT_EQ(form.text("LMDNB12"), "14");

    // Default all also drops any picture exchanges waiting to be applied.
    form.defaultAll();
    EXPECT_EQ(form.status(), "All parameters have been reset to defaults");
    EXPECT_EQ(form.text("LMDTN0"), "ferrari");
    EXPECT_TRUE(editor.images.pending.empty());
}

// The calculator stays shown across pages but is wide only on page 3; an import hides it.
TEST_F(FormTest, CalculatorToggleFollowsThePage) {
    form.pageChanged(3);
    form.perfsButtonClick();
    EXPECT_TRUE(form.calculatorShown());
    EXPECT_TRUE(form.calculatorWide());
    EXPECT_EQ(form.perfsButtonCaption(), "Hide Performance Calculator <<");
    form.pageChanged(0);
    EXPECT_TRUE(form.calculatorShown());
    EXPECT_FALSE(form.calculatorWide());
    form.pageChanged(3);
    EXPECT_TRUE(form.calculatorWide());
    EXPECT_EQ(form.importAll(), ImportResult::Done);
    EXPECT_FALSE(form.calculatorShown());
}

// A field drag adds the horizontal mouse offset to the field; direction fields pair with the pitch
// field ten above, which moves against the vertical offset (dy -5 gives +5), except LMDEdit134's
// pair, which stays.
TEST_F(FormTest, FieldDrags) {
    form.setText("LMDTP1", "12.3");
    form.setText("LMDEdit134", "0");
    struct Case {
        const char* field;
        int dx, dy;
        const char* changed;
        int delta;
        const char* paired; // or nullptr
        int pairedDelta;
    };
    const Case cases[] = {
        {"LMDEdit2", 10, 0, "LMDEdit2", 10, nullptr, 0},
        {"LMDEdit2", 0, 7, "LMDEdit2", 0, nullptr, 0},
        {"LMDEdit32", 3, -5, "LMDEdit32", 3, "LMDEdit42", 5},
        {"LMDEdit134", 3, -5, "LMDEdit134", 3, "LMDEdit144", 0},
        {"LMDHP23", -4, 0, "LMDHP23", -4, nullptr, 0},
    };
    for (const Case& c : cases) {
        const int before = number(c.changed);
        const int pairedBefore = c.paired ? number(c.paired) : 0;
        ASSERT_TRUE(form.press(c.field)) << c.field;
        // Moves are measured from the press point, not from the last move: moving to half then to
        // the full offset adds the full offset once, e.g. +10, not +15.
        form.dragMove(c.dx / 2, c.dy / 2);
        form.dragMove(c.dx, c.dy);
        form.dragEnd();
        EXPECT_EQ(number(c.changed), before + c.delta) << c.field;
        if (c.paired) {
            EXPECT_EQ(number(c.paired), pairedBefore + c.pairedDelta) << c.field;
        }
    }
    // The last case dragged team 3's helmet, so team 3 is previewed.
    EXPECT_EQ(form.previewedTeam(), 3);

    ASSERT_TRUE(form.press("LMDTP1"));
    form.dragMove(1, 30);
    form.dragEnd();
    // A horizontal move of 1 adds 1.0 to 12.3; the 30 down does not count for this field.
    EXPECT_EQ(form.text("LMDTP1"), "13.3");

    // Each drag is one step.
    form.undo();
    EXPECT_EQ(form.text("LMDTP1"), "12.3");

    // A drag writes plain decimals, which every such field takes.
    const std::tuple<const char*, const char*, int, const char*> plain[] = {
        {"LMDHP23", "99990", 10, "100000"},
        {"LMDTP2", "-0.9995", 1, "0.0005"},
        {"LMDEW5", "-1000000", 2000000, "1000000"},
        {"LMDDB0", "0.9998", -1, "-0.0002"},
    };
    for (const auto& [field, start, dx, shown] : plain) {
        form.setText(field, start);
        ASSERT_TRUE(form.press(field)) << field;
        form.dragMove(dx, 0);
        form.dragEnd();
        EXPECT_EQ(form.text(field), shown) << field;
        EXPECT_NE(form.field(field).mark, FieldMark::Invalid) << field;
    }
}

// Left drags move the camera in its own plane, right drags change height, middle drags turn it;
// all steps double when the camera's Z is 400.
TEST_F(FormTest, ViewDrags) {
    auto set = [&](int n, int v) {
        form.setText("LMDEdit" + std::to_string(n), std::to_string(v));
    };
    form.quickCamera(2); // Camera 1: fields 2, 12, 22, 32, 42
    set(2, 0), set(12, 0), set(22, 0), set(32, 0), set(42, 0);

    ASSERT_TRUE(form.viewPress(0, 400)); // left, 10 right: X lowered
    form.viewMove(10, 0);
    form.viewRelease();
    EXPECT_EQ(number("LMDEdit2"), -10);
    EXPECT_EQ(number("LMDEdit12"), 0);
    ASSERT_TRUE(form.viewPress(0, 400)); // 10 up: Y lowered
    form.viewMove(0, -10);
    form.viewRelease();
    EXPECT_EQ(number("LMDEdit12"), -10);

    set(22, 400); // twice the steps
    ASSERT_TRUE(form.viewPress(0, 400));
    form.viewMove(10, 0);
    form.viewRelease();
    EXPECT_EQ(number("LMDEdit2"), -30);

    // The right button moves height against the vertical offset: up 5, doubled by Z 400, gives
    // 410.
    ASSERT_TRUE(form.viewPress(1, 400)); // right: height
    form.viewMove(0, -5);
    form.viewRelease();
    EXPECT_EQ(number("LMDEdit22"), 410);

    for (int width : {400, 250}) { // middle, across the whole view: +400 degrees
        set(32, 0);
        // A middle drag across the full view width turns 400 degrees whatever the width, so 250
        // pixels gives the same turn as 400; 400 wraps to 40.
        ASSERT_TRUE(form.viewPress(2, width));
        form.viewMove(width, 0);
        form.viewRelease();
        // A turn past half a circle shows as the angle the game holds.
        EXPECT_EQ(number("LMDEdit32"), 40) << width;
        EXPECT_EQ(form.field("LMDEdit32").mark, FieldMark::None);
    }

    // Quick button 12 is a chase camera, which has no view drag.
    form.quickCamera(12); // chase cameras: no drag
    EXPECT_FALSE(form.viewPress(0, 400));
}

// Typing into one field merges into one step; moving to another field starts a new one. Unapplied
// edits are judged against the last applied state, so undoing past an Apply makes them unapplied
// again.
TEST_F(FormTest, UndoSteps) {
    const std::string before = form.text("LMDEdit2");
    const std::string before3 = form.text("LMDEdit3");
    form.setText("LMDEdit2", "1");
    form.setText("LMDEdit2", "12");
    form.setText("LMDEdit2", "123"); // typing into one field: one step
    form.setText("LMDEdit3", "5");
    EXPECT_TRUE(form.hasUnappliedEdits());
    form.undo();
    EXPECT_EQ(form.text("LMDEdit3"), before3);
    EXPECT_EQ(form.text("LMDEdit2"), "123");
    form.undo();
    EXPECT_EQ(form.text("LMDEdit2"), before);
    EXPECT_FALSE(form.canUndo());
    EXPECT_FALSE(form.hasUnappliedEdits());
    form.redo();
    EXPECT_EQ(form.text("LMDEdit2"), "123");

    ASSERT_TRUE(form.applyAll());
    EXPECT_FALSE(form.hasUnappliedEdits());
    form.undo(); // back past the applied state
    EXPECT_TRUE(form.hasUnappliedEdits());
    form.redo();
    EXPECT_FALSE(form.hasUnappliedEdits());

    // The queued answer is No, so confirmDiscardEdits returns false and the driver edit stays;
    // undo must step the model back as well as the text.
    dialogs.yesAnswers = {false};
    form.setText("LMDQA4", "1");
    EXPECT_FALSE(form.confirmDiscardEdits());
    EXPECT_EQ(editor.set.drivers[4].QA, 1);
    form.undo();
    EXPECT_NE(editor.set.drivers[4].QA, 1); // the model steps back with the fields
    // A new import clears both undo and redo.
    EXPECT_EQ(form.importAll(), ImportResult::Done);
    EXPECT_FALSE(form.canUndo());
    EXPECT_FALSE(form.canRedo());
}

// The change row writes the plain sums into the entries; they stay shown so
// through later bulk steps and undo, while the data hold the low 16 bits.
TEST_F(FormTest, ChangingDriversShowsThePlainSums) {
    form.setText("LMDQA0", "5");
    form.setText("LMDRA0", "7");
    form.choose("LMDChangeEvent", 2); // Both
    form.setText("LMDChangeAmount", "-6");
    ASSERT_TRUE(form.changeDriversClick());
    EXPECT_EQ(form.text("LMDQA0"), "-1");
    EXPECT_EQ(form.text("LMDRA0"), "1");
    EXPECT_EQ(editor.set.drivers[0].QA, 65535);
    EXPECT_EQ(form.field("LMDQA0").mark, FieldMark::Changed);
    form.setText("LMDEdit25", "3");
    form.defaultButton("DefaultButton");
    EXPECT_EQ(form.text("LMDQA0"), "-1");
    form.collect();
    EXPECT_EQ(editor.set.drivers[0].QA, 65535);
    // The three undos follow the order of steps above: cameras, the typing, then the driver change
    // as one step.
    form.undo(); // the cameras
    form.undo(); // the typing
    form.undo(); // the change, one step
    EXPECT_EQ(form.text("LMDQA0"), "5");
    form.redo();
    EXPECT_EQ(form.text("LMDQA0"), "-1");
    form.defaultButton("LMDButton10"); // the driver defaults show the data again
    EXPECT_EQ(form.text("LMDQA0"), std::to_string(editor.set.drivers[0].QA));
    // An empty or bare minus amount is no number, so the change is refused.
    for (const char* amount : {"", "-"})
        EXPECT_FALSE(form.changeDrivers(DriverItem::Ability, DriverEvent::Both, amount));
}

// Steps before an Apply All that exchanged picture files cannot be undone:
// the files would stay exchanged while the drivers went back.
TEST_F(FormTest, ApplyThatExchangedPicturesEndsTheUndoHistory) {
    // The picture file in driver slot 0 is the one the swap exchanges on Apply All.
    const fs::path images = dir / "MenuData" / "PC" / "GP2001" / "images";
    const fs::path first = images / gpiFileName(kFixedImageNames[driverImageSlot(0)]);
    const Bytes firstBefore = readWholeFile(first);
    form.setText("LMDEdit25", "3");
    // The swap goes through bulk so it is one named undo step, like the form's own buttons.
    ASSERT_TRUE(form.bulk("Swap of drivers", [&] {
        swapDrivers(editor.set, editor.drivers, editor.perfList, 0, 1, editor.images);
    }));
    ASSERT_TRUE(form.applyAll());
    EXPECT_NE(readWholeFile(first), firstBefore);
    EXPECT_FALSE(form.canUndo());
    EXPECT_FALSE(form.hasUnappliedEdits());

    // A later Apply with only a camera edit exchanges no pictures, so its step stays undoable.
    form.setText("LMDEdit25", "4"); // an Apply All without exchanges keeps the steps
    ASSERT_TRUE(form.applyAll());
    EXPECT_TRUE(form.canUndo());
}

// A paste longer than the field holds is cut as the window's field cuts it,
// so the captions and the data never show more than the game keeps.
TEST_F(FormTest, NamePastesAreCutToTheFieldsLength) {
    // 44 characters, longer than any of the three limits, so each field keeps only its first 13 or
    // 32.
    const std::string longText = "abcdefghijklmnopqrstuvwxyz0123456789abcdefgh";
    const std::pair<const char*, std::size_t> cases[] = {
        {"LMDTN2", 13}, {"LMDEN5", 13}, {"LMDDN3", 32}};
    for (const auto& [name, length] : cases) {
        EXPECT_EQ(findField(name)->maxLength, static_cast<int>(length)) << name;
        form.setText(name, longText);
        EXPECT_EQ(form.text(name), longText.substr(0, length)) << name;
    }
    // The caption is built from the cut name, and the model receives the same cut text on collect.
    EXPECT_EQ(form.text("Panel48"), "Abcdefghijklm");
    form.collect();
    EXPECT_EQ(editor.set.teams[2].TN, "abcdefghijklm");
    EXPECT_EQ(findField("LMDEdit2")->maxLength, 0);
}

// Choosing sort item 1 sets sort mode 2, but with no game read the rows are not recalculated and
// stay empty.
TEST(FormBeforeImport, SortChoiceRecalculatesOnlyWhenSettled) {
    MemorySettingsStore settings;
    test::FakeDialogs dialogs;
    Editor editor(settings, dialogs);
    Form form(editor);
    form.choose("LMDSort", 1);
    EXPECT_EQ(editor.perfList.sortMode, 2);
    EXPECT_TRUE(editor.perfList.rows.empty());
}

// A virtual camera text from the settings that is no number is marked when
// the window hears of the field, not after.
TEST_F(FormTest, VirtualCameraReloadedFromTheSettingsIsMarkedAsItIsShown) {
    // The observer reads the mark at the moment it is told of the change, proving the mark is set
    // before notification.
    struct Watcher : FormObserver {
        const Form* form = nullptr;
        FieldMark seen = FieldMark::None;
        void fieldChanged(const std::string& name) override {
            if (name == "LMDEdit104")
                seen = form->field(name).mark;
        }
        void stateChanged() override {}
        void redrawWanted() override {}
    } watcher;
    watcher.form = &form;
    form.addObserver(&watcher);
    settings.writeString(SettingsPlace::Program, "VirtualCamX", "x1");
    // Renaming a team reloads LMDEdit104 from the settings, where it now holds "x1".
    form.setText("LMDTN2", "new team");
    EXPECT_EQ(watcher.seen, FieldMark::Invalid);
    form.removeObserver(&watcher);
}

// The virtual camera is the preview's own: whatever its texts hold, Apply All
// writes the game as without them, and closing keeps them as typed.
TEST_F(FormTest, VirtualCameraTextsNeverBlockApplyAll) {
    const Bytes exeBefore = readWholeFile(exe());
    const Bytes stateBefore = readWholeFile(state());
    // Empty, bare minus and "1.5" are each marked, yet Apply All succeeds with no message and
    // writes nothing, because the virtual camera never reaches the game's files.
    for (const char* name : {"LMDEdit104", "LMDEdit124", "LMDEdit154"})
        for (const char* bad : {"", "-", "1.5"}) {
            SCOPED_TRACE(std::string(name) + "=" + bad);
            // The camera number follows "LMDEdit", so substr(7) gives 104, 124 or 154.
            const int n = std::stoi(std::string(name).substr(7));
            form.setText(name, "33");
            form.setText(name, bad);
            EXPECT_EQ(form.field(name).mark, FieldMark::Invalid);
            EXPECT_EQ(form.preview().cameraValue(n), 33); // the last good value
            EXPECT_TRUE(form.applyAll());
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(form.text(name), bad);
            EXPECT_EQ(readWholeFile(exe()), exeBefore);
            EXPECT_EQ(readWholeFile(state()), stateBefore);
        }
    // The texts are saved as typed: the loop left "1.5" in all three, and LMDEdit104 and
    // LMDEdit154 are stored under VirtualCamX and VirtualCamRoll.
    form.saveSettingsOnClose();
    EXPECT_EQ(settings.string(SettingsPlace::Program, "VirtualCamRoll", "?"), "1.5");
    EXPECT_EQ(settings.string(SettingsPlace::Program, "VirtualCamX", "?"), "1.5");
}

// A value the game's files cannot hold (it would wrap, or become infinity)
// marks its field with the field's range, and Apply All refuses it.
TEST_F(FormTest, ValuesTheGameCannotHoldAreMarkedAndRefused) {
    const Bytes exeBefore = readWholeFile(exe());
    const Bytes stateBefore = readWholeFile(state());
    const Bytes wadBefore = readWholeFile(dir / "cars.wad");
    // One followed by 45 zeros is 1e45, beyond the largest float, so it would become infinity, as
    // would -1e39.
    const std::string huge = "1" + std::string(45, '0');
    struct Case {
        const char* field;
        std::string text;
        const char* why;
    };
    // Each range is what the field's stored form can hold; the why text is label, colon and range,
    // and Apply All shows exactly that one text.
    const Case cases[] = {
        {"LMDNB3", "300", "Driver 3 number: 0 to 255"},
        {"LMDNB3", "-1", "Driver 3 number: 0 to 255"},
        {"LMDPQ4", "40000", "Team 4 qualifying power: -32817 to 32718"},
        {"LMDPR4", "-32818", "Team 4 race power: -32817 to 32718"},
        {"LMDFA2", "65536", "Team 2 failure rate: 0 to 65535"},
        {"LMDQA5", "70000", "Driver 5 qualifying ability: -32768 to 65535"},
        {"LMDEdit2", "16384", "Camera 1 X: -16384 to 16383"},
        {"LMDEdit32", "181", "Camera 1 direction: -180 to 180"},
        {"LMDEdit62", "32768", "Camera 1 car details rear: -32768 to 32767"},
        {"LMDEdit101", "-16385", "Chase cameras Y: -16384 to 16383"},
        {"LMDTC3", "16304", "Team 3 T-cam Y: -16464 to 16303"},
        {"LMDTC23", "16445", "Team 3 T-cam Z: -16323 to 16444"},
        {"LMDHP24", "2000000000", "Team 4 helmet Z: -1000000000 to 1000000000"},
        {"LMDEW3", huge, "Team 3 external steering wheel Y: -1000000000 to 1000000000"},
        {"LMDTP1", "1e300", "Wheel 1 X: -1000000000 to 1000000000"},
        {"LMDSW0", "-1e39", "Steering wheel X: -1000000000 to 1000000000"},
        {"LMDDB2", "1e10", "Dashboard Z: -1000000000 to 1000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.text);
        const std::string before = form.text(c.field);
        form.setText(c.field, c.text);
        EXPECT_EQ(form.field(c.field).mark, FieldMark::Invalid);
        EXPECT_EQ(form.field(c.field).why, c.why);
        dialogs.messages.clear();
        EXPECT_FALSE(form.applyAll());
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.why});
        EXPECT_THROW(form.collect(), ConversionError);
        // Restoring the old text clears the mark so the next case starts from a form Apply would
        // accept.
        form.setText(c.field, before);
    }
    EXPECT_EQ(readWholeFile(exe()), exeBefore);
    EXPECT_EQ(readWholeFile(state()), stateBefore);
    EXPECT_EQ(readWholeFile(dir / "cars.wad"), wadBefore);

    // The ends of each range are stored as typed and read back the same.
    const std::pair<const char*, const char*> ends[] = {
        {"LMDNB3", "255"},       {"LMDPQ4", "32718"},     {"LMDPR4", "-32817"},
        {"LMDFA2", "65535"},     {"LMDEdit2", "-16384"},  {"LMDEdit12", "16383"},
        {"LMDEdit32", "180"},    {"LMDEdit42", "-180"},   {"LMDEdit62", "-32768"},
        {"LMDEdit101", "16383"}, {"LMDTC3", "-16464"},    {"LMDTC23", "16444"},
        {"LMDTC4", "16303"},     {"LMDTC24", "-16323"},   {"LMDQA5", "65535"},
        {"LMDTP1", "1234567"},   {"LMDHP24", "-1000000"},
    };
    for (const auto& [field, text] : ends) {
        form.setText(field, text);
        EXPECT_EQ(form.field(field).mark == FieldMark::Invalid, false) << field;
    }
    ASSERT_TRUE(form.applyAll()) << (dialogs.messages.empty() ? "" : dialogs.messages.back());
    ASSERT_EQ(form.importAll(), ImportResult::Done);
    for (const auto& [field, text] : ends)
        EXPECT_EQ(form.text(field), text) << field;
}

// Left drags follow the camera's direction (at 90 degrees the sine terms do
// the work), the middle button's vertical part is the pitch, and the T-Cam's
// Y and Z are team 0's T-cam, which drags leave alone while its Z sets the
// step.
TEST_F(FormTest, ViewDragsFollowTheDirectionPitchAndTheTCam) {
    // Cases start from X 0, Y 0, direction 90 and pitch 0; at 90 degrees a right move raises Y and
    // an up move lowers X, and a middle drag's horizontal part turns at one degree per pixel on a
    // 400 width.
    auto set = [&](int n, int v) {
        form.setText("LMDEdit" + std::to_string(n), std::to_string(v));
    };
    struct Case {
        const char* what;
        int button, width, z, dx, dyDown;
        int x, y, dir, pitch; // after the drag, from 0, 0, 90, 0
    };
    const Case cases[] = {
        {"left, right 10", 0, 400, 0, 10, 0, 0, 10, 90, 0},
        {"left, up 10", 0, 400, 0, 0, -10, -10, 0, 90, 0},
        {"left, right 10 from Z 400", 0, 400, 400, 10, 0, 0, 20, 90, 0},
        {"middle, up 20", 2, 400, 0, 0, -20, 0, 0, 90, 20},
        {"middle, up 20 on half the width", 2, 200, 0, 0, -20, 0, 0, 90, 40},
        {"middle, left 30 and down 5", 2, 400, 0, -30, 5, 0, 0, 60, -5},
    };
    form.quickCamera(2); // Camera 1: fields 2, 12, 22, 32, 42
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(2, 0), set(12, 0), set(22, c.z), set(32, 90), set(42, 0);
        ASSERT_TRUE(form.viewPress(c.button, c.width));
        form.viewMove(c.dx, c.dyDown);
        form.viewRelease();
        EXPECT_EQ(number("LMDEdit2"), c.x);
        EXPECT_EQ(number("LMDEdit12"), c.y);
        EXPECT_EQ(number("LMDEdit22"), c.z);
        EXPECT_EQ(number("LMDEdit32"), c.dir);
        EXPECT_EQ(number("LMDEdit42"), c.pitch);
    }

    // The T-Cam: X 0, direction 0, team 0's T-cam Z 400 (twice the steps).
    form.setText("LMDTC0", "7");
    form.setText("LMDTC20", "400");
    form.quickCamera(1);
    set(106, 0), set(136, 0), set(146, 0);
    ASSERT_TRUE(form.viewPress(0, 400));
    form.viewMove(10, -10); // Y would change too, but it is not the T-Cam's own
    form.viewRelease();
    // Right 10 with direction 0 lowers X, doubled by team 0's T-cam Z of 400, so -20; the Y part
    // is not written.
    EXPECT_EQ(number("LMDEdit106"), -20);
    EXPECT_EQ(form.text("LMDTC0"), "7");
    ASSERT_TRUE(form.viewPress(1, 400)); // height: team 0's T-cam Z stays
    form.viewMove(0, -10);
    form.viewRelease();
    EXPECT_EQ(form.text("LMDTC20"), "400");
    ASSERT_TRUE(form.viewPress(2, 400));
    form.viewMove(5, -6);
    form.viewRelease();
    // The middle drag turns by 5 and raises the pitch by 6, the negation of the vertical offset.
    EXPECT_EQ(number("LMDEdit136"), 5);
    EXPECT_EQ(number("LMDEdit146"), 6);
}

// The rules of camera, position, T-cam, wheel and cockpit fields act only
// on a number, and only while SettledCount is positive: otherwise the camera,
// the previewed team, the values handed to the preview and the status stay.
TEST_F(FormTest, RuleGatesLeaveThePreviewAlone) {
    struct Seen {
        int team, code;
        std::string status;
        std::array<std::array<float, 3>, 4> wheels;
        float hy, hz, ey, ez;
        int ty, tz;
        std::array<float, 3> cockpitWheel, dashboard;
        bool operator==(const Seen&) const = default;
    };
    auto seen = [&] {
        const PreviewState& p = form.preview();
        return Seen{p.previewedTeam,
                    p.cameraCode,
                    form.status(),
                    p.wheels,
                    p.hy,
                    p.hz,
                    p.ey,
                    p.ez,
                    p.ty,
                    p.tz,
                    p.cockpitWheel,
                    p.dashboard};
    };
    const char* fields[] = {"LMDEdit2", "LMDHP3", "LMDTC4", "LMDTP1", "LMDSW0"};
    auto start = [&] {
        // Starting on Camera 1 with a known status means any rule that ran would show as a changed
        // camera or status.
        form.quickCamera(2); // Camera 1, so a cockpit rule would show the Cockpit
        editor.dialogs.setStatus("kept");
    };
    for (const char* field : fields) {
        for (const char* text : {"", "-"}) {
            SCOPED_TRACE(std::string(field) + "=\"" + text + "\"");
            start();
            const Seen before = seen();
            form.setText(field, text);
            EXPECT_TRUE(seen() == before);
        }
        SCOPED_TRACE(std::string(field) + "=17 while SettledCount is 0");
        start();
        const Seen before = seen();
        // The count is set to 0 by hand to stand for an unsettled editor, then restored so the
        // next text is handled normally.
        editor.settledCount = 0;
        form.setText(field, "17");
        editor.settledCount = 1;
        EXPECT_TRUE(seen() == before);
        // The same text once settled runs the rule.
        form.setText(field, "18");
        EXPECT_FALSE(seen() == before);
    }
}
