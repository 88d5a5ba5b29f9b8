// Import and apply against synthetic installations: what each run reads, the
// exact bytes it writes, and what it refuses.
#include "game/exe_tables.h"
#include "game/import_apply.h"
#include "game/state_file.h"
#include "game/tyre_brands.h"
#include "model/conversions.h"
#include "model/defaults.h"
#include "support/demo_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

using namespace pitwright;
using namespace pitwright::test;

namespace {

void pokeFile(const fs::path& path, std::uint64_t offset, const Bytes& bytes) {
    patchFile(path, {{offset, bytes}});
}

Bytes f32(float v) {
    Bytes b;
    putF32(b, v);
    return b;
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

class GameBuilds : public DemoGame, public ::testing::WithParamInterface<int> {};

TEST_P(GameBuilds, ImportReadsTheGamesDefaults) {
    makeGame(GetParam());
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.statuses.back(), kStatusImportDone);
    EXPECT_EQ(editor.settledCount, 1);
    EXPECT_EQ(editor.layout.letter(), GetParam() == 102 ? 'A' : 'B');
    const TeamSet& s = editor.set;
    EXPECT_EQ(s.cameras.records[5].v[CamZ], -20);
    EXPECT_EQ(s.cameras.records[0].v[CamY], -48);
    EXPECT_EQ(s.cameras.records[1].v[CamDir], -180);
    EXPECT_EQ(s.cameras.chase, (std::array<int, 2>{-768, 192}));
    EXPECT_DOUBLE_EQ(s.cockpit.DB[1], 62.5);
    EXPECT_TRUE(s.switches.available);
    for (int t = 0; t < kTeamCount; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(s.teams[t].TN, Defaults::TeamNames[t]);
        EXPECT_EQ(s.teams[t].Slot, carshapeFromField(Defaults::Carshapes[t]));
        EXPECT_EQ(s.teams[t].PQ, Defaults::PQ[t]);
        EXPECT_EQ(s.teams[t].CG, Defaults::CG[t]);
        EXPECT_EQ(s.teams[t].TT, Defaults::Brands[t]);
        EXPECT_EQ(s.teams[t].AC, Defaults::AC[t]);
        EXPECT_EQ(s.teams[t].RC, Defaults::RC[t]);
        EXPECT_EQ(s.teams[t].HP, Defaults::HP[t]);
        EXPECT_DOUBLE_EQ(s.teams[t].EW.z, roundOneDecimal(Defaults::EW[t].z));
        EXPECT_EQ(s.teams[t].TC, Defaults::TC[t]);
    }
    for (int d = 0; d < kDriverCount; ++d) {
        EXPECT_EQ(s.drivers[d].NB, Defaults::NB[d]);
        EXPECT_EQ(s.drivers[d].DN, Defaults::DriverNames[d]);
        EXPECT_EQ(s.drivers[d].RV, Defaults::Variation[d]);
    }
}

// An install that is only imported and applied rewrites nothing, apart from one float. Offset 3 *
// 8 + 4 selects record 3 of the 8-byte helmet table and that record's second 4-byte float.
TEST_P(GameBuilds, ApplyWithoutEditsChangesNoByte) {
    makeGame(GetParam());
    // A helmet float the shown form cannot hold: the only byte range allowed to change.
    const auto& o = ExeLayout::fromBuildByte(static_cast<std::uint8_t>(GetParam())).offsets();
    pokeFile(exe(), o.helmetPositions + 3 * 8 + 4, f32(-0.26123f));
    Bytes exeBefore = readWholeFile(exe());
    Bytes stateBefore = readWholeFile(state());
    ASSERT_EQ(Import(editor), ImportResult::Done);
    ASSERT_TRUE(ExportClick(editor));
    EXPECT_EQ(dialogs.statuses.back(), kStatusApplyDone);
    // The one differing run of bytes must fall within those four float bytes. Any other change
    // means apply rewrote a value it read back unchanged.
    auto ranges = differingRanges(exeBefore, readWholeFile(exe()));
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_GE(ranges[0].first, o.helmetPositions + 3 * 8 + 4);
    EXPECT_LE(ranges[0].second, o.helmetPositions + 3 * 8 + 8);
    // The state file has no such float, so it must come back identical byte for byte.
    EXPECT_TRUE(differingRanges(stateBefore, readWholeFile(state())).empty());
}

// Edits one field of many kinds, then checks the exact bytes each one produces. It then checks
// that every other byte of both files is untouched.
TEST_P(GameBuilds, ApplyWritesExactlyTheChangedValues) {
    makeGame(GetParam());
    const ExeLayout layout = ExeLayout::fromBuildByte(static_cast<std::uint8_t>(GetParam()));
    const auto& o = layout.offsets();
    Bytes exeBefore = readWholeFile(exe());
    Bytes stateBefore = readWholeFile(state());
    ASSERT_EQ(Import(editor), ImportResult::Done);

    TeamSet& s = editor.set;
    // Team 4's rim colour {255, 0, 0} is expected as the word 0x00FF0000, with red in bits 16 to
    // 23. The companion word holds rimCompanionK plus that same value, written in decimal as
    // 16711680.
    s.teams[4].RC = {255, 0, 0};
    // Team 3 owns helmet record 3, and the values are stored as hundredths. HP[1] = -4 lands in
    // the first float as -0.04, and HP[0] = 12 in the second as 0.12.
    s.teams[3].HP = {12, -4};
    // Team 2's camera pair takes 4 bytes at tcamPositions + 2 * 4. TC[1] goes into the first
    // 16-bit word and TC[0] into the second.
    s.teams[2].TC = {0, 70};
    // Arm colour {1, 2, 3} is expected as 0xFF010203: 0xFF in the top byte, then the three
    // components in order.
    s.teams[0].AC = {1, 2, 3};
    // Camera records are 20 bytes long, with CamZ at byte 2. The value 26 is expected there as 52,
    // twice the shown value.
    s.cameras.records[5].v[CamZ] = 26;
    s.switches.SWHelmet = true;
    // Slot names take fixed 32-byte fields, so slot 9 spans bytes 9 * 32 to 10 * 32 of
    // carshapeNames.
    editor.slots.text[9] = std::string(40, 'x'); // longer than its field: cut to 32
    // Brand 1 writes two things. The executable's 16-byte brand string becomes "michelin" padded
    // with zeros. Team 1's 4-byte code in the state file becomes 0x03340334, which BrandFromCode
    // maps back to 1.
    s.teams[1].TT = 1;
    // Driver numbers take one byte each, so 300 is expected to keep only its low byte: 300 - 256 =
    // 44.
    s.drivers[12].NB = 300;
    s.teams[10].TN = "abcdefghijklmnopq"; // cut to 13
    // The performance table holds one 16-bit word per team, so team 7 sits at perfTable + 14. For
    // this value the word is expected to read 0.
    s.teams[7].PQ = 32719;
    ASSERT_TRUE(ExportClick(editor));

    Bytes exeAfter = readWholeFile(exe());
    Bytes stateAfter = readWholeFile(state());
    auto at32 = [&](std::uint64_t off) { return loadU32(exeAfter.data() + off); };
    EXPECT_EQ(at32(o.rimTeam4), 0x00FF0000u);
    EXPECT_EQ(at32(o.rimTeam4Companion), o.rimCompanionK + 16711680u);
    EXPECT_EQ(at32(o.helmetPositions + 3 * 8), loadU32(f32(-0.04f).data()));
    EXPECT_EQ(at32(o.helmetPositions + 3 * 8 + 4), loadU32(f32(0.12f).data()));
    EXPECT_EQ(loadU16(exeAfter.data() + o.tcamPositions + 2 * 4), 18);      // 70 * 2 - 122
    EXPECT_EQ(loadU16(exeAfter.data() + o.tcamPositions + 2 * 4 + 2), 160); // 0 * 2 + 160
    EXPECT_EQ(at32(o.armColours), 0xFF010203u);
    EXPECT_EQ(loadU16(exeAfter.data() + o.cameraRecords + 5 * 20 + 2), 52);
    EXPECT_EQ(at32(o.switchHelmets), kSwitchOn32);
    EXPECT_EQ(std::string(exeAfter.begin() + o.carshapeNames + 9 * 32,
                          exeAfter.begin() + o.carshapeNames + 10 * 32),
              std::string(32, 'x'));
    EXPECT_EQ(std::string(exeAfter.begin() + o.brandString, exeAfter.begin() + o.brandString + 16),
              std::string("michelin\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(loadU16(exeAfter.data() + o.perfTable + 7 * 2), 0);
    EXPECT_EQ(stateAfter[state_offsets::DriverNumbers + 12], 44);
    EXPECT_EQ(loadU32(stateAfter.data() + state_offsets::BrandCodes + 4), 0x03340334u);
    EXPECT_EQ(std::string(stateAfter.begin() + state_offsets::TeamNames + 10 * 13,
                          stateAfter.begin() + state_offsets::TeamNames + 11 * 13),
              "abcdefghijklm");
    // The state file's last 4 bytes must hold the checksum of the file as written, so the sum is
    // redone after the edits.
    EXPECT_EQ(loadU32(stateAfter.data() + stateAfter.size() - 4), stateChecksum(stateAfter));

    // Every changed byte lies inside a range we meant to write.
    const std::pair<std::uint64_t, std::uint64_t> allowedExe[] = {
        {o.rimTeam4, o.rimTeam4 + 4},
        {o.rimTeam4Companion, o.rimTeam4Companion + 4},
        {o.helmetPositions + 24, o.helmetPositions + 32},
        {o.tcamPositions + 8, o.tcamPositions + 12},
        {o.armColours, o.armColours + 4},
        {o.cameraRecords + 102, o.cameraRecords + 104},
        {o.switchHelmets, o.switchHelmets + 4},
        {o.carshapeNames + 9 * 32, o.carshapeNames + 10 * 32},
        {o.brandString, o.brandString + 16},
        {o.perfTable + 14, o.perfTable + 16}};
    // Each run of differing bytes must lie wholly inside one allowed range. For example, the
    // camera range 102..104 is 5 * 20 + 2 plus the 2-byte CamZ word.
    for (auto [begin, end] : differingRanges(exeBefore, exeAfter)) {
        bool inside = std::any_of(std::begin(allowedExe), std::end(allowedExe),
                                  [&](auto r) { return begin >= r.first && end <= r.second; });
        EXPECT_TRUE(inside) << "executable changed at " << begin << ".." << end;
    }
    // The state file may change only in four places: driver 12's number byte, team 1's brand code,
    // team 10's 13-byte name at 130..143, and the trailing checksum.
    const std::pair<std::uint64_t, std::uint64_t> allowedState[] = {
        {state_offsets::DriverNumbers + 12, state_offsets::DriverNumbers + 13},
        {state_offsets::BrandCodes + 4, state_offsets::BrandCodes + 8},
        {state_offsets::TeamNames + 130, state_offsets::TeamNames + 143},
        {stateAfter.size() - 4, stateAfter.size()}};
    for (auto [begin, end] : differingRanges(stateBefore, stateAfter)) {
        bool inside = std::any_of(std::begin(allowedState), std::end(allowedState),
                                  [&](auto r) { return begin >= r.first && end <= r.second; });
        EXPECT_TRUE(inside) << "state file changed at " << begin << ".." << end;
    }
}

// Build byte 102 gives layout A and 0 gives layout B, so every parameterised test runs once per
// layout.
INSTANTIATE_TEST_SUITE_P(BothLayouts, GameBuilds, ::testing::Values(102, 0));

// A build-102 install whose build byte is rewritten to 71 is still imported as build 102 with
// layout A. Its slot names are also read.
TEST_F(DemoGame, BuildBytesPickTheLayout) {
    makeGame(102);
    pokeFile(exe(), kBuildByteOffset, {71});
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_EQ(editor.layout.build, 102);
    EXPECT_EQ(editor.layout.letter(), 'A');
    EXPECT_EQ(editor.set.teams[0].Slot, "Ferrari");
}

// A build byte of 70 on a layout-B install is shown as layout B. Import reports the unknown
// version, names the executable and the byte it found, and leaves slot names empty. Camera values
// are still read.
TEST_F(DemoGame, UnknownBuildIsShownAsLayoutBButNeverWritten) {
    makeGame(0);
    pokeFile(exe(), kBuildByteOffset, {70});
    const auto before = snapshotFiles(dir);
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_EQ(editor.layout.letter(), 'B');
    EXPECT_TRUE(contains(dialogs.messages, kMsgUnknownVersion));
    EXPECT_TRUE(std::any_of(dialogs.messages.begin(), dialogs.messages.end(), [](auto& m) {
        return m.find("GP4.exe") != std::string::npos &&
               m.find("312 holds 70") != std::string::npos;
    }));
    EXPECT_EQ(editor.set.teams[0].Slot, "");
    EXPECT_EQ(editor.set.cameras.chase[0], -768);
    // Neither a no-op nor an edited apply writes anything, originals included.
    for (bool edit : {false, true}) {
        if (edit)
            editor.set.cameras.chase[0] = -700;
        dialogs.messages.clear();
        EXPECT_FALSE(ExportClick(editor));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find("GP4.exe"), std::string::npos);
        EXPECT_NE(dialogs.messages[0].find("nothing was written"), std::string::npos);
        EXPECT_EQ(snapshotFiles(dir), before);
    }
}

// The four switch words decide whether switches are usable. A value of 0x30 0x00 reads as on, and
// the untouched words stay off. Writing 0x31 to one word makes the whole switch set unavailable.
// Apply then still succeeds but leaves all four words as found.
TEST_F(DemoGame, SwitchWordsDecideRecognition) {
    makeGame(102);
    const auto& o = kLayoutA;
    pokeFile(exe(), o.switchFrontTyres, {0x30, 0x00});
    pokeFile(exe(), o.switchCarshapes, {0x30, 0x00});
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_TRUE(editor.set.switches.available);
    EXPECT_TRUE(editor.set.switches.SWFtyre);
    EXPECT_TRUE(editor.set.switches.SWlod);
    EXPECT_FALSE(editor.set.switches.SWRtyre);

    pokeFile(exe(), o.switchFrontTyres, {0x31, 0x00});
    Bytes before = readWholeFile(exe());
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_FALSE(editor.set.switches.available);
    EXPECT_TRUE(contains(dialogs.messages, kMsgUnknownExe));
    ASSERT_TRUE(ExportClick(editor));
    Bytes after = readWholeFile(exe());
    for (std::uint32_t off :
         {o.switchFrontTyres, o.switchRearTyres, o.switchHelmets, o.switchCarshapes})
        EXPECT_EQ(loadU16(before.data() + off), loadU16(after.data() + off)) << off;
}

// Cutting the executable 100 bytes into the camera records makes import fail. The failure message
// names the file and the table. The editor keeps its previous contents, TN "kept" included, and
// settledCount stays 0.
TEST_F(DemoGame, TruncatedExecutableStopsImportNamingTheFile) {
    makeGame(102);
    fs::resize_file(exe(), kLayoutA.cameraRecords + 100);
    editor.set.teams[3].TN = "kept";
    EXPECT_EQ(Import(editor), ImportResult::Failed);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages.back().find("GP4.exe"), std::string::npos);
    EXPECT_NE(dialogs.messages.back().find("camera records"), std::string::npos);
    EXPECT_EQ(editor.set.teams[3].TN, "kept");
    EXPECT_EQ(editor.settledCount, 0);
}

// Without the state file, import still finishes but shows two messages, one for brands and one for
// performances and images. Team 1 takes default brand 2, and PQ keeps its zero value. Apply is
// then refused, with its own two messages.
TEST_F(DemoGame, MissingStateFile) {
    makeGame(102);
    fs::remove(state());
    ASSERT_EQ(Import(editor), ImportResult::Done);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0],
              "Sorry but f1gstate.sav file can't be found.\r\nYou have to run GP4 once "
              "to built it.\r\nDefault Tyre Brands will be used.");
    EXPECT_EQ(dialogs.messages[1],
              "Sorry but F1Gstate.sav file can't be found.\nTeam Performances and "
              "Images won't be loaded");
    EXPECT_TRUE(contains(dialogs.statuses, kStatusDefaultBrands));
    EXPECT_EQ(editor.set.teams[1].TT, 2);
    EXPECT_EQ(editor.set.teams[0].PQ, 0); // the performance table is not read either

    dialogs.messages.clear();
    EXPECT_FALSE(ExportClick(editor));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(
        dialogs.messages[0],
        "Sorry but as f1gstate.sav file hadn't been found, tyre brands havn't been exported.");
    EXPECT_NE(dialogs.messages[1].find("f1gstate.sav"), std::string::npos);
    EXPECT_NE(dialogs.statuses.back(), kStatusApplyDone);
}

// After import the state file is cut back to DataEnd. Apply must refuse before writing to either
// file, so the executable and the state file are both compared afterwards.
TEST_F(DemoGame, ShortStateFileRefusesApplyBeforeAnyWrite) {
    makeGame(102);
    ASSERT_EQ(Import(editor), ImportResult::Done);
    fs::resize_file(state(), state_offsets::DataEnd);
    Bytes exeBefore = readWholeFile(exe());
    Bytes stateBefore = readWholeFile(state());
    editor.set.teams[0].AC = {9, 9, 9};
    EXPECT_FALSE(ExportClick(editor));
    EXPECT_NE(dialogs.messages.back().find("f1gstate.sav"), std::string::npos);
    EXPECT_EQ(readWholeFile(exe()), exeBefore);
    EXPECT_EQ(readWholeFile(state()), stateBefore);

    // A state file too short to read stops the import, naming it.
    fs::resize_file(state(), 97000);
    // A 97000-byte state file fails the import itself, and the message names the file.
    dialogs.messages.clear();
    EXPECT_EQ(Import(editor), ImportResult::Failed);
    EXPECT_NE(dialogs.messages.back().find("f1gstate.sav"), std::string::npos);
}

// An executable shortened after a good import is caught at apply time. Neither file is touched.
TEST_F(DemoGame, ShortExecutableRefusesApplyBeforeAnyWrite) {
    makeGame(102);
    ASSERT_EQ(Import(editor), ImportResult::Done);
    fs::resize_file(exe(), kLayoutA.cameraRecords + 100);
    Bytes exeBefore = readWholeFile(exe());
    Bytes stateBefore = readWholeFile(state());
    EXPECT_FALSE(ExportClick(editor));
    EXPECT_NE(dialogs.messages.back().find("GP4.exe"), std::string::npos);
    EXPECT_EQ(readWholeFile(exe()), exeBefore);
    EXPECT_EQ(readWholeFile(state()), stateBefore);
}

TEST_F(DemoGame, GameFileNamesIgnoreLetterCase) {
    makeGame(102);
    fs::rename(exe(), dir / "gp4.EXE");
    fs::rename(state(), dir / "F1GSTATE.SAV");
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(editor.set.drivers[0].DN, Defaults::DriverNames[0]);
    editor.set.drivers[0].DN = "renamed";
    ASSERT_TRUE(ExportClick(editor));
    EXPECT_FALSE(fs::exists(dir / "f1gstate.sav"));
    ASSERT_EQ(Import(editor), ImportResult::Done);
    EXPECT_EQ(editor.set.drivers[0].DN, "renamed");
}

// On a 7-byte file, the first 3 bytes are summed into 0xA018818B, which is stored in the last 4
// bytes low byte first: 8B 81 18 A0. A second run leaves the file unchanged. A 2-byte file, too
// short to hold a checksum, throws FileError.
TEST(StateFile, ChecksumOfTheSmallExample) {
    TempDir tmp;
    fs::path file = tmp / "tiny.sav";
    saveFileAtomically(file, {'a', 'b', 'c', 0, 0, 0, 0});
    EXPECT_EQ(UpdateStateChecksum(file), 0xA018818Bu);
    Bytes after = readWholeFile(file);
    EXPECT_EQ(after, (Bytes{'a', 'b', 'c', 0x8B, 0x81, 0x18, 0xA0}));
    UpdateStateChecksum(file);
    EXPECT_EQ(readWholeFile(file), after);
    saveFileAtomically(file, {1, 2});
    EXPECT_THROW(UpdateStateChecksum(file), FileError);
}

// WriteFixedString pads each name with zeros to its width, and a 13-character name fills its field
// with no terminator. nameFromField drops every zero byte, including those in the middle, so
// "ab\0cd\0\0" becomes "abcd".
TEST(StateFile, NamesAreReadWithoutZeroBytesAndWrittenToWidth) {
    Bytes out;
    WriteFixedString(out, "abcdefghijklm", 13);
    WriteFixedString(out, "honda", 13);
    EXPECT_EQ(std::string(out.begin(), out.end()),
              std::string("abcdefghijklmhonda\0\0\0\0\0\0\0\0", 26));
    EXPECT_EQ(nameFromField(std::string("ab\0cd\0\0", 7)), "abcd");
}

// BrandFromCode gives 0 for 0x03350335 and 1 for any other code seen here, including 0x12345678.
// ExeBrandIndex matches "michelin" case-sensitively and ignores surrounding blanks and trailing
// zeros. It gives 2 for another name and 0 for "Michelin" and for the empty string.
TEST(TyreBrands, CodesAndStrings) {
    EXPECT_EQ(BrandFromCode(0x03350335u), 0);
    EXPECT_EQ(BrandFromCode(0x03340334u), 1);
    EXPECT_EQ(BrandFromCode(0x12345678u), 1);
    EXPECT_EQ(ExeBrandIndex(std::string("michelin\0\0\0\0\0\0\0\0", 16)), 1);
    EXPECT_EQ(ExeBrandIndex(std::string("mclaren\0\0\0\0\0\0\0\0\0", 16)), 2);
    EXPECT_EQ(ExeBrandIndex("Michelin"), 0);
    EXPECT_EQ(ExeBrandIndex("  michelin \t"), 1);
    EXPECT_EQ(ExeBrandIndex(""), 0);
}

// A tyre set gives one brand per team. Teams 2 and 5 are refused and keep their current brand,
// while the other teams take the set's value. One message lists the refused teams as "2, 5".
// ApplyDefaultBrands then resets the brands and sets its own status.
TEST(TyreBrands, TyreSetOutOfRangeKeepsTheTeamsBrand) {
    TeamSet set;
    FakeDialogs dialogs;
    std::array<std::int16_t, kTeamCount> brands = {1, 2, 2, 0, 1, -1, 0, 0, 1, 1, 1};
    auto refused = ApplyTyreSet(set, brands, dialogs, "set.tyr");
    EXPECT_EQ(refused, (std::vector<int>{2, 5}));
    EXPECT_EQ(set.teams[1].TT, 2);
    EXPECT_EQ(set.teams[2].TT, 0);
    EXPECT_EQ(set.teams[0].TT, 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("2, 5"), std::string::npos);
    EXPECT_EQ(dialogs.statuses.back(), kStatusTyreSetLoaded);
    ApplyDefaultBrands(set, dialogs);
    EXPECT_EQ(set.teams[1].TT, 2);
    EXPECT_EQ(set.teams[8].TT, 1);
    EXPECT_EQ(dialogs.statuses.back(), kStatusDefaultBrands);
}

// Cutting cars.wad to 5000 bytes makes apply refuse with a message naming the archive, and the
// executable stays as it was. Import reports the same archive first but still finishes.
TEST_F(DemoGame, DamagedArchiveRefusesApplyBeforeAnyWrite) {
    makeGame(102);
    ASSERT_EQ(Import(editor), ImportResult::Done);
    fs::resize_file(dir / "cars.wad", 5000); // the directory now runs past the end
    Bytes exeBefore = readWholeFile(exe());
    editor.set.teams[0].AC = {9, 9, 9};
    EXPECT_FALSE(ExportClick(editor));
    EXPECT_NE(dialogs.messages.back().find("cars.wad"), std::string::npos);
    EXPECT_EQ(readWholeFile(exe()), exeBefore);

    // At import the same archive is reported, and the rest goes on.
    dialogs.messages.clear();
    EXPECT_EQ(Import(editor), ImportResult::Done);
    EXPECT_NE(dialogs.messages.front().find("cars.wad"), std::string::npos);
}

// After two team images are swapped, image 33.gpi is replaced by a directory so it cannot be read.
// Apply must then return false with a message, and must never post the apply-done status.
TEST_F(DemoGame, AFailedPictureExchangeIsNotReportedAsSuccess) {
    makeGame(102);
    ASSERT_EQ(Import(editor), ImportResult::Done);
    swapTeamImages(editor.images, 0, 1);
    const fs::path images = dir / "MenuData/PC/GP2001/images";
    fs::remove(images / "33.gpi");
    fs::create_directory(images / "33.gpi"); // cannot be read as a picture
    dialogs.statuses.clear();
    EXPECT_FALSE(ExportClick(editor));
    EXPECT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(std::find(dialogs.statuses.begin(), dialogs.statuses.end(), kStatusApplyDone) ==
                dialogs.statuses.end());
}

// A name whose field holds bytes after its end keeps them while the name is
// unchanged; a changed name is written zero-filled.
TEST_F(DemoGame, UnchangedStateFileNamesKeepEveryByteOfTheirField) {
    makeGame(102);
    // Driver 1's 24-byte field holds "anna", a zero, "old", more zeros, and an 'x' at byte 22.
    // Team 1's 13-byte field has a stray 'q' after its name.
    const char driverField[24] = {'a', 'n', 'n', 'a', 0, 'o', 'l', 'd', 0, 0, 0,   0,
                                  0,   0,   0,   0,   0, 0,   0,   0,   0, 0, 'x', 0};
    const char teamField[13] = {'z', 'e', 't', 'a', 0, 0, 'q', 0, 0, 0, 0, 0, 0};
    {
        std::fstream f(state(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(state_offsets::DriverNames + 24);
        f.write(driverField, sizeof driverField);
        f.seekp(state_offsets::TeamNames + 13);
        f.write(teamField, sizeof teamField);
    }
    // The checksum is redone so the edited state file is consistent before import reads it.
    UpdateStateChecksum(state());
    const Bytes before = readWholeFile(state());
    ASSERT_EQ(Import(editor), ImportResult::Done);
    // Every zero byte is dropped when the field is read, so the stray bytes join the name.
    EXPECT_EQ(editor.set.drivers[1].DN, "annaoldx"); // every zero byte removed
    ASSERT_TRUE(ExportClick(editor));
    // With no edits, the rewritten file must equal the hand-edited one byte for byte, stray bytes
    // included.
    EXPECT_EQ(readWholeFile(state()), before);

    // Only team 1's name changes, so only its field is written, zero-filled. Driver 1's field must
    // keep its stray bytes.
    editor.set.teams[1].TN = "zetb";
    ASSERT_TRUE(ExportClick(editor));
    const Bytes after = readWholeFile(state());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[state_offsets::TeamNames + 13]), 13),
              std::string("zetb\0\0\0\0\0\0\0\0\0", 13));
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(&after[state_offsets::DriverNames + 24]), 24),
        std::string(driverField, 24));
}
