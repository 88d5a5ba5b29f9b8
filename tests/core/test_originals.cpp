// Keeping the originals of the game files before the first change, and
// putting them back.
#include "game/originals.h"

#include "game/import_apply.h"
#include "support/demo_fixture.h"

#include <gtest/gtest.h>

using namespace pitwright;
using namespace pitwright::test;

namespace {

class Originals : public DemoGame {
protected:
    fs::path picture(int name) const {
        return dir / "MenuData/PC/GP2001/images" / gpiFileName(name);
    }
    // An apply that changes every kind of game file.
    void applyChanges(int chase) {
        ASSERT_EQ(Import(editor), ImportResult::Done);
        editor.set.cameras.chase[0] = chase;
        editor.set.drivers[0].DN = "Someone Else";
        editor.set.TP[0] += 1;
        swapTeamImages(editor.images, 0, 1);
        ASSERT_TRUE(ExportClick(editor));
    }
};

} // namespace

TEST_F(Originals, KeptOnceBeforeTheFirstChangeAndRestoredByteForByte) {
    makeGame(102);
    const auto before = snapshotFiles(dir);
    applyChanges(-50);
    // Teams 0 and 1 swapped: four portraits and two grid cars.
    const fs::path changed[] = {exe(),       state(),      dir / "cars.wad",
                                picture(33), picture(61),  picture(193),
                                picture(63), picture(178), picture(179)};
    for (const fs::path& file : changed) {
        ASSERT_TRUE(fs::exists(originalOf(file))) << file;
        EXPECT_EQ(readWholeFile(originalOf(file)), before.at(fs::relative(file, dir).string()))
            << file;
    }
    const auto afterFirst = snapshotFiles(dir);
    applyChanges(-60); // a second change never replaces what was kept
    for (const fs::path& file : changed)
        EXPECT_EQ(readWholeFile(originalOf(file)), before.at(fs::relative(file, dir).string()));
    EXPECT_NE(readWholeFile(exe()), afterFirst.at("GP4.exe"));

    dialogs.yesAnswers = {false};
    EXPECT_EQ(restoreOriginals(settings, editor.installation, dialogs), 0);
    EXPECT_NE(readWholeFile(exe()), before.at("GP4.exe"));

    dialogs.yesAnswers = {true};
    EXPECT_EQ(restoreOriginals(settings, editor.installation, dialogs), 9);
    EXPECT_EQ(dialogs.statuses.back(), kStatusOriginalsRestored);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(readWholeFile(dir / name), bytes) << name;
}

// Originals kept without a record (as an earlier release kept them) cannot be
// checked: they go back only when the person says so, and are recorded then.
TEST_F(Originals, OriginalsWithoutARecordGoBackOnlyWhenThePersonSaysSo) {
    makeGame(102);
    const auto before = snapshotFiles(dir);
    applyChanges(-50);
    fs::remove(dir / kOriginalsManifestName);
    const auto changed = snapshotFiles(dir);

    dialogs.yesAnswers = {true, false};
    EXPECT_EQ(restoreOriginals(settings, editor.installation, dialogs), 0);
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_NE(dialogs.questions[1].find("cannot be checked"), std::string::npos);
    EXPECT_NE(dialogs.questions[1].find(displayName(originalOf(exe()))), std::string::npos);
    EXPECT_EQ(snapshotFiles(dir), changed);

    dialogs.yesAnswers = {true, true};
    EXPECT_EQ(restoreOriginals(settings, editor.installation, dialogs), 9);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(readWholeFile(dir / name), bytes) << name;
    // Recorded now: the next restore checks them and asks once.
    dialogs.questions.clear();
    dialogs.yesAnswers = {true};
    EXPECT_EQ(restoreOriginals(settings, editor.installation, dialogs), 9);
    EXPECT_EQ(dialogs.questions.size(), 1u);
}

TEST_F(Originals, SettingOffKeepsNoCopyAndNothingToRestoreIsSaid) {
    makeGame(102);
    settings.writeInt(SettingsPlace::Program, "KeepOriginals", 0);
    applyChanges(-50);
    for (const auto& [name, bytes] : snapshotFiles(dir))
        EXPECT_NE(fs::path(name).extension(), ".orig") << name;
    EXPECT_EQ(restoreOriginals(settings, editor.installation, dialogs), 0);
    EXPECT_EQ(dialogs.messages.back(), kMsgNoOriginals);
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(Originals, DeletingACarshapeKeepsTheArchivesOriginal) {
    makeGame(102);
    const Bytes wad = readWholeFile(dir / "cars.wad");
    ASSERT_EQ(Import(editor), ImportResult::Done);
    ASSERT_TRUE(editor.archive.DeleteCarshapeFiles(dir / "cars.wad", "Minardi", dialogs));
    EXPECT_NE(readWholeFile(dir / "cars.wad"), wad);
    EXPECT_EQ(readWholeFile(originalOf(dir / "cars.wad")), wad);
}
