/*
 * Tests applyDefaults, DefaultTeam and defaultGroupFromName on the sample team set. FakeDialogs
 * records status lines and messages, so each test can check exactly what the user would be told.
 * Each case builds a fresh set and wraps it in a DefaultsContext. It fills only the hooks its
 * group needs: the layout flag, driver change marks, carshape list, images or the tyre-position
 * callback. Reset fields are compared with the Defaults tables, and fields that must stay are
 * compared with an untouched copy of the sample set.
 */
#include "editor/group_defaults.h"

#include "app/settings_store.h"
#include "model/defaults.h"
#include "support/fake_dialogs.h"
#include "support/sample_set.h"

#include <gtest/gtest.h>

using namespace pitwright;
using pitwright::test::FakeDialogs;
using pitwright::test::sampleTeamSet;

namespace {
// Returned by value, so each test owns a list it can later reassign while a context points at it.
std::vector<std::string> archiveCarshapes() {
    return {"Ferrari", "Mclaren", "Williams", "Benetton", "Bar",   "Jordan",
            "Arrows",  "Sauber",  "Jaguar",   "Minardi",  "Prost", "Custom"};
}
} // namespace

// Runs the camera group once with exeLayoutRead false and once with it true. Of the values
// checked, only camera 4's Z depends on the flag: 26 without a read layout and -20 with one.
TEST(GroupDefaults, CamerasDependOnWhetherTheExecutableWasRead) {
    for (bool read : {false, true}) {
        TeamSet s = sampleTeamSet();
        const TeamSet before = s;
        FakeDialogs dialogs;
        DefaultsContext ctx{s, dialogs};
        ctx.exeLayoutRead = read;
        applyDefaults(DefaultGroup::Cameras, ctx);
        const auto& cam4 = s.cameras.records[Defaults::kCamera4Record].v;
        EXPECT_EQ(cam4[CamZ], read ? -20 : 26);
        EXPECT_EQ(cam4[CamX], -40);
        EXPECT_EQ(cam4[CamDir], 175);
        EXPECT_EQ(cam4[CamWheelsFront], before.cameras.records[5].v[CamWheelsFront]);
        // The TCam record gets X 0 and pitch -10, yet its Y and Z must equal the untouched copy's.
        // So the group writes single fields rather than whole records.
        const auto& tcam = s.cameras.records[kTCamRecord].v;
        const auto& tcamBefore = before.cameras.records[kTCamRecord].v;
        EXPECT_EQ(tcam[CamX], 0);
        EXPECT_EQ(tcam[CamPitch], -10);
        EXPECT_EQ(tcam[CamY], tcamBefore[CamY]);
        EXPECT_EQ(tcam[CamZ], tcamBefore[CamZ]);
        EXPECT_EQ(s.cameras.records[kCockpitRecord].v[CamY], -48);
        // The chase pair and the first virtual camera, which is held as text, are reset as well.
        // Each call posts exactly one status line.
        EXPECT_EQ(s.cameras.chase, (std::array<int, 2>{-768, 192}));
        EXPECT_EQ(s.cameras.virtualCam[0], "69");
        EXPECT_EQ(dialogs.statuses, std::vector<std::string>{kStatusDefaultCameras});
    }
}

// The editor's context reads the executable's layout byte: only a byte read
// and not 0 counts as read, so build 0 keeps camera 4's Z of a fresh start.
TEST(GroupDefaults, EditorContextTakesCameraFourFromTheLayoutByte) {
    // No byte and byte 0 both keep 26; bytes 102 and 71 both give -20.
    struct Case {
        std::optional<std::uint8_t> buildByte; // nullopt: no executable read
        int cam4Z;
    };
    for (const Case c : {Case{std::nullopt, 26}, Case{0, 26}, Case{102, -20}, Case{71, -20}}) {
        MemorySettingsStore settings;
        FakeDialogs dialogs;
        // Here applyDefaults takes the Editor itself rather than a DefaultsContext, so the editor
        // supplies the layout state. When a case has no byte, editor.layout is never assigned.
        Editor editor(settings, dialogs);
        editor.set = sampleTeamSet();
        if (c.buildByte)
            editor.layout = ExeLayout::fromBuildByte(*c.buildByte);
        applyDefaults(DefaultGroup::Cameras, editor);
        // The streamed byte, or -1 when there is none, names the failing case in the test output.
        EXPECT_EQ(editor.set.cameras.records[Defaults::kCamera4Record].v[CamZ], c.cam4Z)
            << (c.buildByte ? int(*c.buildByte) : -1);
    }
}

// Applies one team-level group at a time and inspects team 1. The chosen group's fields must equal
// their defaults, and every other group's fields must not, so each group touches only its own
// values.
TEST(GroupDefaults, TeamGroupsResetTheirValuesOnly) {
    struct Case {
        DefaultGroup group;
        const char* status; // nullptr: the status line is left alone
    };
    // TeamNames and TeamData post no status, so the recorded statuses must stay empty for those
    // two cases.
    const Case cases[] = {
        {DefaultGroup::TCam, kStatusDefaultTCam},   {DefaultGroup::Helmets, kStatusDefaultHelmets},
        {DefaultGroup::Wheel, kStatusDefaultWheel}, {DefaultGroup::Rims, kStatusDefaultRims},
        {DefaultGroup::Arms, kStatusDefaultArms},   {DefaultGroup::TeamNames, nullptr},
        {DefaultGroup::TeamData, nullptr},          {DefaultGroup::Cockpit, kStatusDefaultCockpit},
    };
    for (const Case& c : cases) {
        TeamSet s = sampleTeamSet();
        FakeDialogs dialogs;
        DefaultsContext ctx{s, dialogs};
        applyDefaults(c.group, ctx);
        const TeamRecord& t1 = s.teams[1];
        const TeamRecord was = sampleTeamSet().teams[1];
        // expect(g, reset) yields reset when g is the group under test and !reset otherwise. For
        // Helmets, HP must match Defaults::HP[1] while TC must still differ from Defaults::TC[1].
        // This relies on the sample set holding non-default values in every checked field.
        auto expect = [&](DefaultGroup g, bool reset) { return c.group == g ? reset : !reset; };
        EXPECT_TRUE(expect(DefaultGroup::TCam, t1.TC == Defaults::TC[1]));
        EXPECT_TRUE(expect(DefaultGroup::Helmets, t1.HP == Defaults::HP[1]));
        EXPECT_TRUE(expect(DefaultGroup::Wheel, t1.EW == (YZ<double>{4, -4.4})));
        EXPECT_TRUE(expect(DefaultGroup::Rims, t1.RC == Defaults::RC[1]));
        EXPECT_TRUE(expect(DefaultGroup::Arms, t1.AC == Defaults::AC[1]));
        EXPECT_TRUE(expect(DefaultGroup::TeamNames, t1.TN == "mclaren" && t1.EN == "mercedes"));
        EXPECT_TRUE(expect(DefaultGroup::TeamData,
                           t1.PQ == 845 && t1.PR == 840 && t1.FA == 5782 && t1.CG == 6));
        EXPECT_TRUE(expect(DefaultGroup::Cockpit, s.cockpit.DB[1] == 62.5));
        // TT belongs to none of these groups, so it must survive every one of them.
        EXPECT_EQ(t1.TT, was.TT);
        EXPECT_EQ(dialogs.statuses,
                  c.status ? std::vector<std::string>{c.status} : std::vector<std::string>{});
    }
}

// Marks every field of every driver as changed, then checks that each reset clears only the marks
// of the fields it wrote. DriverData clears QA's mark but keeps DN's, and only DriverNames clears
// DN's.
TEST(GroupDefaults, DriverResetsClearTheirChangeMarks) {
    TeamSet s = sampleTeamSet();
    FakeDialogs dialogs;
    DriverEditState marks;
    for (int d = 0; d < kDriverCount; ++d)
        for (int f = 0; f < kDriverFieldCount; ++f)
            marks.mark(d, static_cast<DriverField>(f));
    DefaultsContext ctx{s, dialogs};
    ctx.drivers = &marks;
    applyDefaults(DefaultGroup::DriverData, ctx);
    EXPECT_EQ(s.drivers[12].NB, 14);
    // After the reset, driver 12's race ability equals its qualifying ability.
    EXPECT_EQ(s.drivers[12].RA, s.drivers[12].QA);
    EXPECT_EQ(s.drivers[21].RV, 1152);
    EXPECT_FALSE(marks.isChanged(12, DriverField::QA));
    EXPECT_TRUE(marks.isChanged(12, DriverField::DN));
    applyDefaults(DefaultGroup::DriverNames, ctx);
    EXPECT_EQ(s.drivers[0].DN, Defaults::DriverNames[0]);
    EXPECT_FALSE(marks.isChanged(12, DriverField::DN));
}

// DefaultTeam returns 0 when every expected carshape is listed, 2 when two are missing and 10 with
// a one-entry list. These counts match the teams whose carshape was not found. F1Year also goes
// back to 0.
TEST(GroupDefaults, CarshapesTakeTheArchiveSpellingOrEntryTen) {
    auto list = archiveCarshapes();
    TeamSet s = sampleTeamSet();
    s.F1Year = 2;
    FakeDialogs dialogs;
    DefaultsContext ctx{s, dialogs};
    // The context holds a pointer, so each reassignment of list below changes what the next
    // DefaultTeam call reads, without touching ctx.
    ctx.carshapeList = &list;
    EXPECT_EQ(DefaultTeam(ctx), 0);
    EXPECT_EQ(s.teams[1].Slot, "Mclaren");
    EXPECT_EQ(s.F1Year, 0);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.statuses, std::vector<std::string>{kStatusDefaultCarshapes});

    // Without Prost and Bar: entry 10 for both, one message.
    list = {"Ferrari", "McLaren", "Williams", "Benetton", "Jordan", "Arrows",
            "Sauber",  "Jaguar",  "Minardi",  "Zeta",     "Omega",  "Last"};
    // Bar and Prost are missing, so teams 4 and 10 both take entry 10 of the new list, "Omega". A
    // single message names it.
    EXPECT_EQ(DefaultTeam(ctx), 2);
    EXPECT_EQ(s.teams[4].Slot, "Omega");
    EXPECT_EQ(s.teams[10].Slot, "Omega");
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"some of the original carshapes can't be found,\rthey "
                                       "will be replaced by Omegacarshape."});

    // Too few carshapes to replace from: the team keeps its carshape.
    list = {"Ferrari"};
    s.teams[5].Slot = "Kept";
    dialogs.messages.clear();
    // With one entry there is no entry 10 to fall back on, so team 5 keeps "Kept" and team 0 still
    // resolves to Ferrari. One message is still shown.
    EXPECT_EQ(DefaultTeam(ctx), 10);
    EXPECT_EQ(s.teams[5].Slot, "Kept");
    EXPECT_EQ(s.teams[0].Slot, "Ferrari");
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// One Default All call must run every group. It empties pending image swaps, restores the fixed
// image names and calls the tyre-position hook exactly once. Its own status must be the last one
// posted.
TEST(GroupDefaults, DefaultAllResetsEveryGroupAndDropsImageSwaps) {
    auto list = archiveCarshapes();
    TeamSet s = sampleTeamSet();
    FakeDialogs dialogs;
    TeamImages images;
    swapTeamImages(images, 2, 5);
    swapDriverImages(images, 3, 10);
    int tyreResets = 0;
    DefaultsContext ctx{s, dialogs};
    ctx.carshapeList = &list;
    ctx.images = &images;
    // The lambda only counts its calls, so the test can tell that the hook ran once.
    ctx.defaultTyrePositions = [&] { ++tyreResets; };
    applyDefaults(DefaultGroup::All, ctx);
    EXPECT_TRUE(images.pending.empty());
    // No file will be exchanged, so the Images page shows them as they are.
    EXPECT_EQ(images.names, kFixedImageNames);
    EXPECT_EQ(tyreResets, 1);
    EXPECT_EQ(dialogs.statuses.back(), kStatusDefaultAll);
    EXPECT_EQ(s.teams[1].TT, 2); // default brands
    EXPECT_EQ(s.teams[10].TN, "prost");
    EXPECT_EQ(s.drivers[12].NB, 14);
    EXPECT_EQ(s.teams[3].HP, Defaults::HP[3]);
    // PerfRatio must come through Default All unchanged.
    EXPECT_EQ(s.PerfRatio, sampleTeamSet().PerfRatio);
    // Group names are accepted only in their hyphenated lower-case form, so "Cameras" is rejected.
    EXPECT_EQ(defaultGroupFromName("tyre-positions"), DefaultGroup::TyrePositions);
    EXPECT_EQ(defaultGroupFromName("Cameras"), std::nullopt);
}
