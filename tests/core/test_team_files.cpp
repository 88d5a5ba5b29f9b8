/*
 * Tests the team, camera set and tyre set file formats end to end: the save-selection boxes and
 * the masks they yield, teamFileBytes writing a version 4 file from those masks, and loadTeamFile
 * reading version 4, version 3 and headerless old-layout files back into a TeamSet. Each loader
 * reports through a FakeDialogs, which records messages, statuses and file requests so tests can
 * inspect them. A refused file must give exactly one message naming the file, no status, and leave
 * the target as it was. The helpers build old-layout bytes by hand and compare only the values a
 * team file carries.
 */
#include "teamfiles/team_file.h"

#include "app/text.h"
#include "io/byte_reader.h"
#include "model/conversions.h"
#include "support/fake_dialogs.h"
#include "support/sample_set.h"
#include "support/temp_dir.h"

#include "support/seed_corpus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace pitwright;
using pitwright::test::FakeDialogs;
using pitwright::test::sampleTeamSet;

namespace {

// The values a team file carries, compared as a whole.
void expectTeamFileValuesEqual(const TeamSet& a, const TeamSet& b) {
    // Compares every camera value except the T-Cam record's Y and Z, which a load does not take
    // from a file (the cockpit test expects 0 there), so a round trip could never match them.
    for (int k = 0; k < kCameraCount; ++k)
        for (int p = 0; p < kCameraValueCount; ++p) {
            if (k == kTCamRecord && (p == CamY || p == CamZ))
                continue;
            EXPECT_EQ(a.cameras.records[k].v[p], b.cameras.records[k].v[p]) << k << "/" << p;
        }
    EXPECT_EQ(a.cameras.chase, b.cameras.chase);
    for (int t = 0; t < kTeamCount; ++t) {
        EXPECT_EQ(a.teams[t].TC, b.teams[t].TC) << t;
        EXPECT_EQ(a.teams[t].HP, b.teams[t].HP) << t;
        EXPECT_EQ(a.teams[t].EW, b.teams[t].EW) << t;
        EXPECT_EQ(a.teams[t].AC, b.teams[t].AC) << t;
        EXPECT_EQ(a.teams[t].RC, b.teams[t].RC) << t;
        EXPECT_EQ(a.teams[t].TT, b.teams[t].TT) << t;
        // Slot names are compared without ASCII case, so a loader may hand back a carshape name in
        // another case and still pass.
        EXPECT_EQ(toLowerAscii(a.teams[t].Slot), toLowerAscii(b.teams[t].Slot)) << t;
    }
    EXPECT_EQ(a.TP, b.TP);
    EXPECT_EQ(a.cockpit.SW, b.cockpit.SW);
    EXPECT_EQ(a.cockpit.DB, b.cockpit.DB);
}

// Overwrites four bytes at offset at with v in the same encoding putF32 appends; out must already
// hold at + 4 bytes, which holds for the spoil cases because they only write inside an all-items
// file.
void putF32At(Bytes& out, std::size_t at, float v) {
    Bytes f;
    putF32(f, v);
    std::copy(f.begin(), f.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// Signed values pass through putU16 by a cast, so -100 becomes its 16-bit two's complement and
// loadU16 plus an int16_t cast gives -100 back.
void putI16(Bytes& out, int v) {
    putU16(out, static_cast<std::uint16_t>(v));
}

// An old headerless team file: every camera X = base + record, so the first
// value can be chosen; size 556 or 580.
Bytes oldLayoutFile(int firstX, bool withCockpit) {
    // Layout traced by size: 12 records of 10 words make 240, chase 4 gives 244, T-cams 44 give
    // 288, helmets 88 give 376, arm colours 44 give 420, rim colours 44 give 464, twelve floats
    // give 512, brand codes give 556, and the cockpit's 24 bytes give 580.
    Bytes out;
    // X counts up from firstX so the caller picks the very first word, where a header would hold
    // its version; direction is written as 90 * 182 and loads back as 90, and every other value is
    // 7.
    for (int k = 0; k < kCameraCount; ++k)
        for (int p = 0; p < kCameraValueCount; ++p)
            putI16(out, p == CamX ? firstX + k : (p == CamDir ? 90 * 182 : 7));
    putI16(out, -100); // chase cameras, as shown
    putI16(out, 50);
    for (int t = 0; t < kTeamCount; ++t) {
        // Each team's T-cam is written Z first, then Y, through the stored-form conversions; team
        // 6 therefore loads as Y -80 + 6 = -74 and Z 70.
        putI16(out, tcZToStored(70));
        putI16(out, tcYToStored(-80 + t));
    }
    for (int t = 0; t < kTeamCount; ++t) {
        // Helmets are two floats per team, Z before Y, so every team loads back with HP Y -30 and
        // Z 3.
        putF32(out, helmetToStored(3));
        putF32(out, helmetToStored(-30));
    }
    // Arm colours load as Rgb 0x11, 0x22, 0x33; the top byte plays no part, as the fourth-byte
    // cases further down confirm.
    for (int t = 0; t < kTeamCount; ++t)
        putU32(out, 0xFF112233);
    // Rim colours with a top byte of 0 load as Rgb 0x44, 0x55, 0x66.
    for (int t = 0; t < kTeamCount; ++t)
        putU32(out, 0x00445566);
    // Twelve floats of 0.5, of which the test expects TP[0] to load as 50.
    for (int i = 0; i < 12; ++i)
        putF32(out, 0.5f);
    // Brand codes sit at byte 512 + 4 * t; team 4 gets the code that loads as brand 0, every other
    // team the one that loads as brand 1.
    for (int t = 0; t < kTeamCount; ++t)
        putU32(out, t == 4 ? 0x03350335u : 0x03340334u);
    // The six cockpit floats are what make the 580-byte size; without them the file is 556 bytes
    // and the loader leaves cockpit values as they were.
    if (withCockpit)
        for (float c : {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f})
            putF32(out, c);
    return out;
}

// Reads count 16-bit words from byte from in the encoding putU16 writes; b must hold from + 2 *
// count bytes, since indexing is unchecked.
std::vector<std::uint16_t> words(const Bytes& b, std::size_t from, std::size_t count) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(loadU16(&b[from + 2 * i]));
    return out;
}

} // namespace

// Bit i stands for position i + 1 and positions past the item count are dropped: 0b1000'0000'0101
// has bits 0, 2 and 11, giving 12, 3, 1, while 0xF800 sets only bits 11 to 15, all past eleven
// teams, so the list is empty.
TEST(SaveMasks, PositionsRunHighestFirstAndIgnoreBitsBeyondTheItems) {
    EXPECT_EQ(maskPositions(0b1000'0000'0101, kCameraCount), (std::vector<int>{12, 3, 1}));
    EXPECT_EQ(maskPositions(0xF800, kTeamCount), std::vector<int>{});
    EXPECT_EQ(maskPositions(0xFFFF, 4), (std::vector<int>{4, 3, 2, 1}));
    // decodeMasks keeps one position list per section: helmets 0b10000100 (bits 2 and 7) lands in
    // lists[2] as {8, 3}, and carshapes bit 0 lands in lists[8] as {1}.
    TChecks c = decodeMasks({.helmets = 0b10000100, .carshapes = 0b1});
    EXPECT_EQ(c.lists[2], (std::vector<int>{8, 3}));
    EXPECT_EQ(c.lists[8], std::vector<int>{1});
}

TEST(SaveMasks, SelectionBoxesGiveTheMaskBits) {
    SaveSelection sel;
    sel.show(); // first showing after an import ticks everything
    EXPECT_EQ(sel.masks(), SaveMasks::all());
    sel.cameraBoxes[1] = false;  // T-Cam: record 11
    sel.cameraBoxes[11] = false; // Camera 10: record 1
    sel.cameraBoxes[12] = false; // Chases
    sel.teamBoxes[3][2] = false; // St. Wheels of team 3
    EXPECT_FALSE(sel.allCameras());
    EXPECT_FALSE(sel.rowAll(3));
    SaveMasks m = sel.masks();
    // Unticking camera boxes 1 and 11 clears record bits 11 and 1, whereas the Chases box clears
    // kGlobalChase in the global mask, not a camera bit, so only those two of the twelve record
    // bits go.
    EXPECT_EQ(m.cameras, 0x0FFF & ~(1 << 11) & ~(1 << 1));
    EXPECT_EQ(m.global, kGlobalSteeringWheel | kGlobalDashboard | kGlobalTyres);
    // teamBoxes[3][2] clears bit 3 of the wheels mask: the first index is the team's bit, the
    // second picks the section.
    EXPECT_EQ(m.wheels, 0x07FF & ~(1 << 3));
    sel.toggle(); // everything was selected: clears all
    EXPECT_EQ(sel.masks(), SaveMasks{});
    sel.toggle();
    EXPECT_EQ(sel.masks(), SaveMasks::all());
    sel.show(); // no import since: keeps the ticks
    EXPECT_TRUE(sel.allCameras());
}

// Box names are CB, then the team number, then a column 1 to 7 for T-cam, helmets, wheels, arms,
// rims, brands and carshapes, with the team as the bit, so CB96 is team 9's brand bit; camera box
// numbers do not follow record bits, CBCam2 being bit 11 and CBCam12 bit 1.
TEST(SaveSelection, BoxesByNameGiveTheirMaskBits) {
    struct Case {
        const char* box;
        SaveMasks masks;
    };
    const Case cases[] = {
        {"CBCam1", {.cameras = 1 << 0}},
        {"CBCam2", {.cameras = 1 << 11}},
        {"CBCam3", {.cameras = 1 << 2}},
        {"CBCam11", {.cameras = 1 << 10}},
        {"CBCam12", {.cameras = 1 << 1}},
        {"CBCam13", {.global = kGlobalChase}},
        {"CB1", {.tcam = 1 << 0}},
        {"CB12", {.helmets = 1 << 1}},
        {"CB23", {.wheels = 1 << 2}},
        {"CB34", {.arms = 1 << 3}},
        {"CB45", {.rims = 1 << 4}},
        {"CB96", {.brands = 1 << 9}},
        {"CB107", {.carshapes = 1 << 10}},
        {"CBSTWheel", {.global = kGlobalSteeringWheel}},
        {"CBDash", {.global = kGlobalDashboard}},
        {"CBTyres", {.global = kGlobalTyres}},
    };
    // A fresh selection per case, so the mask holds nothing but the clicked box's bit.
    for (const Case& c : cases) {
        SaveSelection sel;
        sel.click(c.box, true);
        EXPECT_TRUE(sel.checked(c.box)) << c.box;
        EXPECT_EQ(sel.masks(), c.masks) << c.box;
    }
    // Fourteen camera boxes (thirteen plus All), eight per team (seven columns plus a row All) for
    // eleven teams, and the three global boxes.
    EXPECT_EQ(saveSelectionBoxes().size(), 14u + 11 * 8 + 3);
    EXPECT_EQ(findSaveBox("CB47")->label, "Save team 4 carshape name");
    EXPECT_EQ(findSaveBox("CB18"), nullptr); // columns run 1..7
    SaveSelection sel;
    // Unknown names throw std::out_of_range from both click and checked instead of being ignored.
    EXPECT_THROW(sel.click("CB18", true), std::out_of_range);
    EXPECT_THROW((void)sel.checked("CBCam15"), std::out_of_range);
}

TEST(SaveSelection, AllBoxesFollowTheirBoxesAndSetThem) {
    SaveSelection sel;
    // Before any showing nothing is ticked, so the toggle offers to select all.
    EXPECT_EQ(sel.toggleCaption(), kSelectAllCaption);
    sel.show(); // the first showing after an import ticks everything
    EXPECT_EQ(sel.toggleCaption(), kUnselectAllCaption);
    EXPECT_EQ(sel.masks(), SaveMasks::all());

    // One camera unticked: "All" goes, the other boxes stay.
    sel.click("CBCam5", false);
    // CBCam14 is the cameras' All box; it goes as soon as any camera box is unticked, while the
    // other camera boxes keep their ticks.
    EXPECT_FALSE(sel.checked("CBCam14"));
    EXPECT_TRUE(sel.checked("CBCam4"));
    EXPECT_TRUE(sel.checked("CBCam13"));
    // Ticked again with "Chases" off: "All" only comes back with "Chases".
    sel.click("CBCam13", false);
    sel.click("CBCam5", true);
    EXPECT_FALSE(sel.checked("CBCam14"));
    sel.click("CBCam13", true);
    EXPECT_TRUE(sel.checked("CBCam14"));
    // Unticking the All box itself unticks all thirteen camera boxes.
    sel.click("CBCam14", false);
    for (int i = 1; i <= 13; ++i)
        EXPECT_FALSE(sel.checked("CBCam" + std::to_string(i))) << i;

    // A row's "All" sets its seven boxes; one unticked unticks that "All" only.
    sel.click("CBA41", false);
    // CBA41 is team 4's row All; unticking it clears team 4's bit from every section, seen here as
    // 0x07FF less bit 4 in helmets.
    EXPECT_EQ(sel.masks().helmets, 0x07FF & ~(1 << 4));
    sel.click("CBA41", true);
    // CB43 is team 4's wheels box: unticking it drops that row's All but leaves team 4's other
    // boxes and every other row's All ticked.
    sel.click("CB43", false);
    EXPECT_FALSE(sel.checked("CBA41"));
    EXPECT_TRUE(sel.checked("CB42"));
    EXPECT_TRUE(sel.checked("CBA31"));
    EXPECT_EQ(sel.masks().wheels, 0x07FF & ~(1 << 4));

    // The toggle pressed twice ticks everything, whatever was ticked before.
    sel.click("CBDash", false);
    // The toggle clears everything here although CBDash was already off, so what it does follows
    // its caption, which then turns back to select all.
    sel.toggle();
    EXPECT_EQ(sel.masks(), SaveMasks{});
    EXPECT_EQ(sel.toggleCaption(), kSelectAllCaption);
    // One tick after clearing does not stop the next toggle from ticking everything, All boxes
    // included.
    sel.click("CB11", true);
    sel.toggle();
    EXPECT_EQ(sel.masks(), SaveMasks::all());
    EXPECT_TRUE(sel.checked("CBCam14"));
    EXPECT_TRUE(sel.checked("CBA101"));

    // Ticks persist between showings until the next import asks again.
    sel.click("CBTyres", false);
    // A show without selectAtNextShow keeps the ticks; setting the flag makes the next show tick
    // everything again.
    sel.show();
    EXPECT_FALSE(sel.checked("CBTyres"));
    sel.selectAtNextShow = true;
    sel.show();
    EXPECT_TRUE(sel.checked("CBTyres"));
}

TEST(TeamFile, EverythingSelectedRoundTrips) {
    TeamSet source = sampleTeamSet();
    // A brand of 2 in one team, so the round trip covers a value beyond 0 and 1.
    source.teams[1].TT = 2;
    Bytes file = teamFileBytes(source, SaveMasks::all());
    // Traced: header 20, cameras 240, chase 4, eleven teams of 32 bytes (T-cam 4, helmet 8, wheels
    // 8, arm 4, rim 4, brand 4) making 352, then 48 + 12 + 12 and eleven 32-byte names, 1040 in
    // all.
    EXPECT_EQ(file.size(),
              20u + 12 * 20 + 4 + 11 * (4 + 8 + 8 + 4 + 4 + 4) + 48 + 12 + 12 + 11 * 32);
    EXPECT_EQ(file.size(), kMaxTeamFileSize); // no team file is larger
    // Version 4, the twelve-bit camera mask 0x0FFF, eleven-bit team masks 0x07FF, and the four-bit
    // global mask 0x0F as word 7.
    EXPECT_EQ(words(file, 0, 10),
              (std::vector<std::uint16_t>{4, 0x0FFF, 0x07FF, 0x07FF, 0x07FF, 0x07FF, 0x07FF, 0x0F,
                                          0x07FF, 0x07FF}));
    TeamSet loaded;
    FakeDialogs dialogs;
    TeamFileLoad result = loadTeamFile(file, "all.car", loaded, dialogs);
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.version, 4);
    // Carrying the carshape names asks for the slots to be selected, and the previewed shape is
    // team 0's name from the sample set.
    EXPECT_TRUE(result.selectCarshapes);
    EXPECT_EQ(result.previewCarshape, "Shape0");
    expectTeamFileValuesEqual(source, loaded);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.statuses, std::vector<std::string>{kStatusTeamLoaded});
}

TEST(TeamFile, NothingSelectedIsTwentyBytesAndChangesNothing) {
    TeamSet source = sampleTeamSet();
    // With no mask bits only the header is written; the load succeeds, applies nothing and does
    // not ask to select carshapes.
    Bytes file = teamFileBytes(source, {});
    ASSERT_EQ(file.size(), 20u);
    TeamSet target;
    FakeDialogs dialogs;
    EXPECT_TRUE(loadTeamFile(file, "none.car", target, dialogs).loaded);
    expectTeamFileValuesEqual(TeamSet{}, target);
    EXPECT_FALSE(loadTeamFile(file, "none.car", target, dialogs).selectCarshapes);
    EXPECT_EQ(dialogs.statuses.back(), kStatusTeamLoaded);
}

TEST(TeamFile, TeamItemsRunHighestFirstButCarshapesLowestFirst) {
    TeamSet source = sampleTeamSet();
    SaveMasks masks;
    masks.helmets = (1 << 2) | (1 << 7);
    masks.carshapes = (1 << 2) | (1 << 7);
    Bytes file = teamFileBytes(source, masks);
    // Helmets and carshapes both carry bits 2 and 7: two helmets of 8 bytes and two names of 32
    // after the header.
    ASSERT_EQ(file.size(), 20u + 16 + 64);
    ByteReader r(file, "order.car");
    r.seek(20);
    EXPECT_EQ(helmetFromStored(r.f32()), source.teams[7].HP.z);
    EXPECT_EQ(helmetFromStored(r.f32()), source.teams[7].HP.y);
    EXPECT_EQ(helmetFromStored(r.f32()), source.teams[2].HP.z);
    // Skips team 2's helmet Y to reach the names, which run team 2 first although helmets ran team
    // 7 first.
    r.skip(4);
    EXPECT_EQ(carshapeFromField(r.fixedString(32)), "Shape2");
    EXPECT_EQ(carshapeFromField(r.fixedString(32)), "Shape7");
}

TEST(TeamFile, AnyCarriedCarshapeNameSelectsTheSlots) {
    struct Case {
        const char* label;
        std::uint16_t mask;
        std::array<const char*, 2> names; // teams 0 and 5 in the file
        bool select;
        std::optional<std::string> preview;
        std::array<const char*, 2> after; // teams 0 and 5 after loading
    };
    // An empty name neither overwrites its slot nor counts toward selecting; the preview name
    // comes only from team 0, so "team 5 only" selects without one.
    const Case cases[] = {
        {"no names", 0, {"A", "B"}, false, std::nullopt, {"Old0", "Old5"}},
        {"team 0 only", 1 << 0, {"A", "B"}, true, "A", {"A", "Old5"}},
        {"team 5 only", 1 << 5, {"A", "B"}, true, std::nullopt, {"Old0", "B"}},
        {"team 0 empty", (1 << 0) | (1 << 5), {"", "B"}, true, std::nullopt, {"Old0", "B"}},
        {"all empty", (1 << 0) | (1 << 5), {"", ""}, false, std::nullopt, {"Old0", "Old5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TeamSet source;
        source.teams[0].Slot = c.names[0];
        source.teams[5].Slot = c.names[1];
        Bytes file = teamFileBytes(source, {.carshapes = c.mask});
        TeamSet target;
        target.teams[0].Slot = "Old0";
        target.teams[5].Slot = "Old5";
        FakeDialogs dialogs;
        TeamFileLoad result = loadTeamFile(file, "shapes.car", target, dialogs);
        ASSERT_TRUE(result.loaded);
        EXPECT_EQ(result.selectCarshapes, c.select);
        EXPECT_EQ(result.previewCarshape, c.preview);
        EXPECT_EQ(target.teams[0].Slot, c.after[0]);
        EXPECT_EQ(target.teams[5].Slot, c.after[1]);
    }
}

TEST(TeamFile, CockpitYIsStoredFiveLowerAndComesBack) {
    TeamSet source = sampleTeamSet();
    source.cameras.records[kCockpitRecord].v[CamY] = 12;
    source.teams[0].TC = {-61, 64};
    // Both bits set, so record 11 is written first at byte 20 and the cockpit record second at
    // byte 40.
    Bytes file = teamFileBytes(source, {.cameras = (1 << kCockpitRecord) | (1 << kTCamRecord)});
    // Record 11 first (highest bit): its Z and Y are team 0's T-cam as shown.
    EXPECT_EQ(static_cast<std::int16_t>(loadU16(&file[20 + 2 * CamZ])), 64);
    EXPECT_EQ(static_cast<std::int16_t>(loadU16(&file[20 + 2 * CamY])), -61);
    // The cockpit Y of 12 is stored as 7 and the load adds the 5 back.
    EXPECT_EQ(static_cast<std::int16_t>(loadU16(&file[40 + 2 * CamY])), 7);
    TeamSet target;
    FakeDialogs dialogs;
    ASSERT_TRUE(loadTeamFile(file, "cockpit.car", target, dialogs).loaded);
    EXPECT_EQ(target.cameras.records[kCockpitRecord].v[CamY], 12);
    // The T-Cam's Y and Z are never taken from a file.
    EXPECT_EQ(target.cameras.records[kTCamRecord].v[CamY], 0);
    EXPECT_EQ(target.teams[0].TC, (YZ<int>{}));
}

TEST(TeamFile, VersionThreeLeavesWheelsAndCarshapesAlone) {
    TeamSet source = sampleTeamSet();
    Bytes v4 = teamFileBytes(source, SaveMasks::all());
    // A version 3 file: 16-byte header, no wheel or carshape sections.
    Bytes v3(v4.begin(), v4.begin() + 16);
    // Version word 3; the first 16 bytes are the version and the first seven masks of the version
    // 4 header.
    v3[0] = 3;
    // Wheels start after header 20, cameras 240, chase 4, T-cams 44 and helmets 88, at byte 396.
    std::size_t wheelsAt = 20 + 240 + 4 + 44 + 88;
    v3.insert(v3.end(), v4.begin() + 20, v4.begin() + static_cast<long>(wheelsAt));
    // Skips the 88 wheel bytes and drops the trailing eleven carshape names.
    v3.insert(v3.end(), v4.begin() + static_cast<long>(wheelsAt + 88), v4.end() - 11 * 32);
    TeamSet target;
    target.teams[4].EW = {1.5, 2.5};
    target.teams[4].Slot = "Keep";
    FakeDialogs dialogs;
    TeamFileLoad result = loadTeamFile(v3, "v3.car", target, dialogs);
    ASSERT_TRUE(result.loaded) << (dialogs.messages.empty() ? "" : dialogs.messages[0]);
    EXPECT_EQ(result.version, 3);
    EXPECT_FALSE(result.selectCarshapes);
    // Wheels and slot come from the target because a version 3 file has neither, while helmets and
    // TP still come from the file.
    EXPECT_EQ(target.teams[4].EW, (YZ<double>{1.5, 2.5}));
    EXPECT_EQ(target.teams[4].Slot, "Keep");
    EXPECT_EQ(target.teams[4].HP, source.teams[4].HP);
    EXPECT_EQ(target.TP, source.TP);
}

TEST(TeamFile, OldLayoutTakesCockpitOnlyAtFiveHundredEightyBytes) {
    for (bool withCockpit : {false, true}) {
        SCOPED_TRACE(withCockpit);
        Bytes file = oldLayoutFile(20, withCockpit);
        // 556 and 580 are the only sizes built here; the cockpit is taken only at 580.
        ASSERT_EQ(file.size(), withCockpit ? 580u : 556u);
        TeamSet target = sampleTeamSet();
        TeamSet before = target;
        FakeDialogs dialogs;
        TeamFileLoad result = loadTeamFile(file, "old.car", target, dialogs);
        ASSERT_TRUE(result.loaded);
        // Headerless files report version 0.
        EXPECT_EQ(result.version, 0);
        EXPECT_EQ(target.cameras.records[0].v[CamX], 20);
        EXPECT_EQ(target.cameras.records[0].v[CamY], 12); // 7 + 5
        EXPECT_EQ(target.cameras.records[3].v[CamDir], 90);
        EXPECT_EQ(target.cameras.chase, (std::array<int, 2>{-100, 50}));
        // Team 6's T-cam was written as Y -74 and Z 70.
        EXPECT_EQ(target.teams[6].TC, (YZ<int>{-74, 70}));
        EXPECT_EQ(target.teams[6].HP, (YZ<int>{-30, 3}));
        EXPECT_EQ(target.teams[6].AC, (Rgb{0x11, 0x22, 0x33}));
        EXPECT_EQ(target.teams[6].RC, (Rgb{0x44, 0x55, 0x66}));
        // Team 4 got the other brand code, so it reads 0 while team 1 reads 1.
        EXPECT_EQ(target.teams[4].TT, 0);
        EXPECT_EQ(target.teams[1].TT, 1);
        EXPECT_EQ(target.TP[0], 50);
        EXPECT_EQ(target.teams[6].EW, before.teams[6].EW);
        EXPECT_EQ(target.teams[6].Slot, before.teams[6].Slot);
        if (withCockpit) {
            // DB and SW change only when the cockpit floats are present; otherwise they compare
            // equal to the values before loading.
            EXPECT_DOUBLE_EQ(target.cockpit.DB[0], 2.6); // 0.01 * 200 + 0.6
            EXPECT_DOUBLE_EQ(target.cockpit.SW[0], 4.0);
        } else {
            EXPECT_EQ(target.cockpit.DB, before.cockpit.DB);
            EXPECT_EQ(target.cockpit.SW, before.cockpit.SW);
        }
    }
}

TEST(TeamFile, OldLayoutWhoseFirstXIsThreeOrFourStillReadsAsOld) {
    for (int firstX : {3, 4}) {
        // A first X of 3 or 4 equals a header's version word, yet files of 556 and 580 bytes still
        // load as the old layout.
        Bytes file = oldLayoutFile(firstX, firstX == 4);
        TeamSet target;
        FakeDialogs dialogs;
        TeamFileLoad result = loadTeamFile(file, "old.car", target, dialogs);
        ASSERT_TRUE(result.loaded) << firstX;
        EXPECT_EQ(result.version, 0);
        EXPECT_EQ(target.cameras.records[0].v[CamX], firstX);
        EXPECT_EQ(target.teams[4].TT, 0);
    }
}

TEST(TeamFile, ShortOrEmptyFileNamesTheFileAndAppliesNothing) {
    TeamSet source = sampleTeamSet();
    Bytes whole = teamFileBytes(source, {.cameras = 1 << 2, .helmets = 0x07FF});
    // Three bytes short of what its header announces, the file is refused with one message naming
    // it, no status, and nothing applied.
    Bytes cut(whole.begin(), whole.end() - 3);
    TeamSet target;
    FakeDialogs dialogs;
    TeamFileLoad result = loadTeamFile(cut, "short.car", target, dialogs);
    EXPECT_FALSE(result.loaded);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("short.car"), std::string::npos);
    EXPECT_TRUE(dialogs.statuses.empty());
    expectTeamFileValuesEqual(TeamSet{}, target);

    // Old-layout files cut below 556 bytes are refused; values are compared only above 2 bytes,
    // the smaller sizes checking the message alone.
    for (std::size_t size : {0u, 1u, 7u, 300u, 555u}) {
        Bytes file = oldLayoutFile(20, false);
        file.resize(size);
        TeamSet untouched = sampleTeamSet();
        FakeDialogs d;
        EXPECT_FALSE(loadTeamFile(file, "cut.car", untouched, d).loaded) << size;
        ASSERT_EQ(d.messages.size(), 1u) << size;
        EXPECT_NE(d.messages[0].find("cut.car"), std::string::npos);
        if (size > 2)
            expectTeamFileValuesEqual(sampleTeamSet(), untouched);
    }
}

TEST(TeamFile, BrandOutOfRangeRefusesTheWholeFile) {
    Bytes file;
    // Only the brand mask is set, followed by eleven 32-bit brands, team 10 first because
    // positions run highest first.
    putU16(file, 4);
    for (int i = 0; i < 9; ++i)
        putU16(file, i == 5 ? 0x07FF : 0); // the tyre brand mask
    // Teams 10 down to 0.
    for (int t = 10; t >= 0; --t)
        putU32(file, static_cast<std::uint32_t>(t == 0 ? 2 : t == 1 ? 2 : t == 7 ? -1 : 1));
    TeamSet target = sampleTeamSet();
    target.teams[0].TT = 0;
    target.teams[7].TT = 1;
    const TeamSet before = target;
    FakeDialogs dialogs;
    // Team 7's -1 refuses the file before any brand is applied, so team 0 keeps 0 although the
    // file gives it 2, and the message names team 7 and its value.
    ASSERT_FALSE(loadTeamFile(file, "brands.car", target, dialogs).loaded);
    expectTeamFileValuesEqual(before, target);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("brands.car"), std::string::npos);
    EXPECT_NE(dialogs.messages[0].find("team 7 is -1"), std::string::npos);
}

// Random bytes must not pass for a team file: sizes and values are checked.
TEST(TeamFile, WhatNoLayoutOrFieldCanHoldRefusesTheWholeFile) {
    const TeamSet source = sampleTeamSet();
    const Bytes all = teamFileBytes(source, SaveMasks::all());
    // Where the sections of an all-items file begin.
    const std::size_t helmets = 20 + 12 * 20 + 4 + 11 * 4;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* expected;
    };
    // One extra byte disagrees with the header's size; a NaN helmet Z and a helmet Y of 3e9 fail
    // the helmet position check; 2080 bytes match no layout size.
    const Case cases[] = {
        {"one byte more", [](Bytes& f) { f.push_back(0); }, "header announces"},
        {"helmet not a number", [&](Bytes& f) { storeU32(&f[helmets], 0x7FC00000); },
         "helmet position"},
        {"helmet far away", [&](Bytes& f) { putF32At(f, helmets + 4, 3e9f); }, "helmet position"},
        {"no layout's size", [](Bytes& f) { f = Bytes(2080, 0x41); }, "no team file layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = all;
        c.spoil(file);
        TeamSet target;
        FakeDialogs dialogs;
        EXPECT_FALSE(loadTeamFile(file, "spoilt.car", target, dialogs).loaded);
        expectTeamFileValuesEqual(TeamSet{}, target);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find("spoilt.car"), std::string::npos);
        EXPECT_NE(dialogs.messages[0].find(c.expected), std::string::npos) << dialogs.messages[0];
    }
}

// Files other editors write carry bytes the reading rules ignore: a colour's
// fourth byte, an old-layout brand code that is neither of the game's.
TEST(TeamFile, BytesTheReadingRulesIgnoreAreAccepted) {
    const TeamSet source = sampleTeamSet();
    const Bytes all = teamFileBytes(source, SaveMasks::all());
    // Arm colours begin after T-cams, helmets 88 and wheels 88, at byte 484, and rims 44 bytes
    // later at 528.
    const std::size_t arms = 20 + 12 * 20 + 4 + 11 * 4 + 11 * 8 + 11 * 8;
    const std::size_t rims = arms + 11 * 4;
    const auto sameColours = [&](const TeamSet& s) {
        for (int t = 0; t < kTeamCount; ++t) {
            EXPECT_EQ(s.teams[t].AC, source.teams[t].AC) << t;
            EXPECT_EQ(s.teams[t].RC, source.teams[t].RC) << t;
        }
    };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        std::function<void(const TeamSet&)> check;
    };
    // Each case changes byte +3 of one team's colour, and all colours must still equal the source.
    const Case cases[] = {
        {"arm colour's fourth byte 0", [&](Bytes& f) { f[arms + 3] = 0; }, sameColours},
        {"arm colour's fourth byte 0x12", [&](Bytes& f) { f[arms + 4 + 3] = 0x12; }, sameColours},
        {"rim colour's fourth byte 0xFF", [&](Bytes& f) { f[rims + 3] = 0xFF; }, sameColours},
        {"rim colour's fourth byte 0x01", [&](Bytes& f) { f[rims + 8 + 3] = 0x01; }, sameColours},
        {"old layout, unknown brand code",
         [](Bytes& f) {
             f = oldLayoutFile(20, false);
             // Team 3's and team 4's old-layout codes become values the writer never uses, and
             // both read as brand 1.
             storeU32(&f[512 + 4 * 3], 0x12345678);
             storeU32(&f[512 + 4 * 4], 0);
         },
         [](const TeamSet& s) {
             EXPECT_EQ(s.teams[3].TT, 1);
             EXPECT_EQ(s.teams[4].TT, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = all;
        c.change(file);
        TeamSet target;
        FakeDialogs dialogs;
        EXPECT_TRUE(loadTeamFile(file, "other.car", target, dialogs).loaded);
        EXPECT_TRUE(dialogs.messages.empty());
        c.check(target);
    }
}

TEST(TeamFile, MaskBitsBeyondTheItemsRefuseTheFile) {
    // Byte 2 is the camera mask, byte 6 a team mask and byte 14 the global mask; bits past each
    // count refuse the file, and 0xF801 keeps bit 0 to show that valid bits do not save it.
    const std::pair<std::size_t, std::uint16_t> spoilt[] = {
        {2, 0xF000},  // cameras 12..15 do not exist
        {6, 0xF801},  // teams 11..15 neither
        {14, 0xFFF0}, // nor global items 4..15
    };
    for (auto [at, mask] : spoilt) {
        Bytes file = teamFileBytes(sampleTeamSet(), {.helmets = 1});
        storeU16(&file[at], mask);
        TeamSet target;
        FakeDialogs dialogs;
        EXPECT_FALSE(loadTeamFile(file, "bits.car", target, dialogs).loaded) << at;
        // Team 0's helmet, which the file does carry, stays unset because the refusal comes before
        // anything is applied.
        EXPECT_EQ(target.teams[0].HP, (YZ<int>{}));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find("bits.car"), std::string::npos);
    }
}

TEST(CameraSetFile, SavedAndLoadedAgainIsUnchanged) {
    TeamSet source = sampleTeamSet();
    source.cameras.records[kCockpitRecord].v[CamY] = 12;
    // Twelve records of 20 bytes plus chase, values doubled: the first record's Y of 24 is the
    // cockpit Y of 12 doubled, and the T-Cam record at byte 220 holds team 0's T-cam Y doubled.
    Bytes file = cameraSetBytes(source);
    ASSERT_EQ(file.size(), kCameraSetFileSize);
    EXPECT_EQ(static_cast<std::int16_t>(loadU16(&file[2 * CamY])), 24);
    // The T-Cam record carries team 0's T-cam position doubled.
    EXPECT_EQ(static_cast<std::int16_t>(loadU16(&file[220 + 2 * CamY])), 2 * source.teams[0].TC.y);
    TeamSet target;
    FakeDialogs dialogs;
    ASSERT_TRUE(loadCameraSetFile(file, "set.cam", target, dialogs));
    // Records below kTCamRecord are compared, since the T-Cam record's Y and Z come from team 0 on
    // writing.
    for (int k = 0; k < kTCamRecord; ++k)
        EXPECT_EQ(target.cameras.records[k].v, source.cameras.records[k].v) << k;
    EXPECT_EQ(target.cameras.chase, source.cameras.chase);
    EXPECT_EQ(dialogs.statuses, std::vector<std::string>{kStatusCamsetLoaded});
}

TEST(CameraSetFile, SizeDecidesRecordsAndChase) {
    struct Case {
        std::size_t size;
        int first, last;
        bool chase;
    };
    // 244 holds records 0 to 11 and chase, 224 records 0 to 10 and chase, 204 records 1 to 10 and
    // chase, 200 records 1 to 10 alone; uncovered records keep their values.
    const Case cases[] = {
        {244, 0, 11, true}, {224, 0, 10, true}, {204, 1, 10, true}, {200, 1, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Record values count up so each record read shows where it came from.
        Bytes file;
        // Word i holds 2 * (i + 1) and loads are halved, so at size 204 record 1 reads X 1 and
        // record 2 reads X 11.
        for (std::size_t i = 0; i < c.size / 2; ++i)
            putU16(file, static_cast<std::uint16_t>(2 * (i + 1)));
        file.resize(c.size, 0);
        TeamSet target = sampleTeamSet();
        const TeamSet before = target;
        FakeDialogs dialogs;
        ASSERT_TRUE(loadCameraSetFile(file, "sized.cam", target, dialogs));
        for (int k = 0; k < kCameraCount; ++k) {
            bool read = k >= c.first && k <= c.last;
            int offset = (k - c.first) * 20;
            int x = read ? loadU16(&file[static_cast<std::size_t>(offset)]) / 2
                         : before.cameras.records[k].v[CamX];
            EXPECT_EQ(target.cameras.records[k].v[CamX], x) << k;
        }
        // Chase follows the last record read, at byte 220 for 224 and at 200 for 204.
        int chaseAt = (c.last - c.first + 1) * 20;
        int chase = c.chase ? static_cast<std::int16_t>(loadU16(&file[chaseAt])) / 2
                            : before.cameras.chase[0];
        EXPECT_EQ(target.cameras.chase[0], chase);
    }
}

TEST(CameraSetFile, SizeOfNoLayoutChangesNothing) {
    // Sizes between the layouts are refused with one message naming the file, and records and
    // chase stay as they were.
    for (std::size_t size : {0, 150, 190, 210, 230, 245, 300}) {
        Bytes file(size, 1);
        TeamSet target = sampleTeamSet();
        FakeDialogs dialogs;
        EXPECT_FALSE(loadCameraSetFile(file, "tiny.cam", target, dialogs)) << size;
        EXPECT_EQ(target.cameras.records[1].v, sampleTeamSet().cameras.records[1].v);
        EXPECT_EQ(target.cameras.chase, sampleTeamSet().cameras.chase);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find("tiny.cam"), std::string::npos);
    }
}

TEST(TyreSetFile, AppliesAllOrNothing) {
    Bytes file;
    // Eleven 16-bit brands make exactly 22 bytes.
    for (int v : {1, 2, 0, 1, 0, 0, 1, 0, 1, 0, 1})
        putI16(file, v);
    TeamSet target = sampleTeamSet();
    FakeDialogs dialogs;
    ASSERT_TRUE(loadTyreSetFile(file, "set.tyr", target, dialogs));
    EXPECT_EQ(target.teams[0].TT, 1);
    EXPECT_EQ(target.teams[1].TT, 2);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.statuses, std::vector<std::string>{"Tyre Set loaded"});

    Bytes outOfRange = file;
    // Writes 2 at team 4 and -3 at team 9; this set and sets one byte longer or shorter are
    // refused whole, with no status.
    storeU16(&outOfRange[2 * 4], 2);
    storeU16(&outOfRange[2 * 9], static_cast<std::uint16_t>(-3));
    Bytes longer = file;
    longer.push_back(0);
    Bytes shorter(file.begin(), file.end() - 1);
    for (const Bytes& bad : {outOfRange, longer, shorter}) {
        FakeDialogs badDialogs;
        TeamSet untouched = sampleTeamSet();
        EXPECT_FALSE(loadTyreSetFile(bad, "bad.tyr", untouched, badDialogs));
        for (int t = 0; t < kTeamCount; ++t)
            EXPECT_EQ(untouched.teams[t].TT, sampleTeamSet().teams[t].TT);
        ASSERT_EQ(badDialogs.messages.size(), 1u);
        EXPECT_NE(badDialogs.messages[0].find("bad.tyr"), std::string::npos);
        EXPECT_TRUE(badDialogs.statuses.empty());
    }
    EXPECT_EQ(outOfRange.size(), 22u);
}

TEST(TeamFileCommands, ExtensionPicksTheLoaderAndFileTypePicksTheLayout) {
    // Extensions are matched without case; a name with no dot, such as "ar", is Other.
    EXPECT_EQ(teamFileKind("x.CAR"), TeamFileKind::Team);
    EXPECT_EQ(teamFileKind("x.Cam"), TeamFileKind::CameraSet);
    EXPECT_EQ(teamFileKind("x.tyr"), TeamFileKind::TyreSet);
    EXPECT_EQ(teamFileKind("x.txt"), TeamFileKind::Other);
    EXPECT_EQ(teamFileKind("ar"), TeamFileKind::Other);

    pitwright::test::TempDir dir;
    MemorySettingsStore settings;
    FakeDialogs dialogs;
    TeamSet source = sampleTeamSet();
    std::string path = (dir / "cams.car").string();
    // Type 2 picks the camera set layout despite the .car name, so the saved file is 244 bytes,
    // and the path is kept under SaveTeamPath.
    dialogs.fileAnswers.push_back(FileChoice{path, 2}); // camera set type, .car name
    ASSERT_TRUE(SaveTeamFile(settings, dialogs, source, SaveMasks::all(), "/work/"));
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save CamSet");
    EXPECT_EQ(dialogs.fileRequests[0].startFolder, "/work/");
    EXPECT_EQ(fileSizeOf(path), kCameraSetFileSize);
    EXPECT_EQ(settings.string(SettingsPlace::Program, "SaveTeamPath", ""), path);
    EXPECT_EQ(dialogs.statuses.back(), kStatusCamerasSaved);

    // Loading goes by the extension: read as a team file, it is the old layout.
    dialogs.fileAnswers.push_back(FileChoice{path, 1});
    TeamSet target;
    TeamFileLoad result = LoadTeamFile(settings, dialogs, target, "/work/");
    EXPECT_FALSE(result.loaded); // 244 bytes are too short for the old layout
    EXPECT_EQ(settings.string(SettingsPlace::Program, "LoadTeamPath", ""), path);

    // nullopt stands for a cancelled dialog; the load fails, and the proposed name is the file
    // last loaded.
    dialogs.fileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(LoadTeamFile(settings, dialogs, target, "/work/").loaded);
    EXPECT_EQ(dialogs.fileRequests.back().proposedName, "cams.car");
}

// Seeds for the team file fuzz target, made by our own writers: every
// layout and size the loaders tell apart.
TEST(TeamFile, FuzzSeedsMatchTheWriters) {
    TeamSet s = sampleTeamSet();
    s.teams[1].TT = 2;
    Bytes v4 = teamFileBytes(s, SaveMasks::all());
    // The v3 seed keeps the first 16 header bytes and only the 240 bytes of camera records.
    Bytes v3(v4.begin(), v4.begin() + 16);
    v3[0] = 3;
    v3.insert(v3.end(), v4.begin() + 20, v4.begin() + 20 + 240);
    Bytes tyres;
    for (int t = 0; t < kTeamCount; ++t)
        putI16(tyres, s.teams[t].TT);
    // camset_200 takes bytes 20 to 220: records 1 to 10 without chase.
    Bytes cam = cameraSetBytes(s);
    test::checkOrWriteSeeds(
        "team_file", {{"v4_all.car", v4},
                      {"v4_none.car", teamFileBytes(s, {})},
                      {"v4_some.car", teamFileBytes(s, {.cameras = 0x0801,
                                                        .helmets = 0x0084,
                                                        .global = kGlobalChase | kGlobalDashboard,
                                                        .carshapes = 0x0401})},
                      {"v3_cameras.car", v3},
                      {"old_556.car", oldLayoutFile(20, false)},
                      {"old_580.car", oldLayoutFile(20, true)},
                      {"camset_244.cam", cam},
                      {"camset_200.cam", Bytes(cam.begin() + 20, cam.begin() + 220)},
                      {"tyres.tyr", tyres}});
}
