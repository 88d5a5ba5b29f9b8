/*
 * Checks applyTeamOperation and chooseCarshape on a sample team set. A copy or swap must move
 * every per-team value together: the record fields, both drivers and the carshape slot text. A
 * swap must also exchange image names and queue one pending image swap each time, while a refused
 * request leaves everything untouched. The fixture copies each team's Slot into the carshape
 * slots. teamValues flattens one team into a single string, so a whole team is compared with one
 * equality.
 */
#include "teamfiles/team_ops.h"

#include "support/sample_set.h"

#include <gtest/gtest.h>

using namespace pitwright;
using pitwright::test::sampleTeamSet;

namespace {

struct Fixture {
    TeamSet set = sampleTeamSet();
    CarshapeSlots slots;
    TeamImages images;
    Fixture() {
        // Starts each slot text equal to its team's Slot, so a test can see whether an operation
        // keeps the two in step.
        for (int t = 0; t < kTeamCount; ++t)
            slots.text[t] = set.teams[t].Slot;
    }
};

// The values that move with a team, as one comparable text.
std::string teamValues(const TeamSet& s, const CarshapeSlots& slots, int t) {
    const TeamRecord& r = s.teams[t];
    // Only the listed components of the struct-valued fields enter the text, so a change to any
    // other component goes unseen by these tests.
    std::string out =
        r.TN + "|" + r.EN + "|" + r.Slot + "|" + slots.text[t] + "|" + std::to_string(r.PQ) + "," +
        std::to_string(r.PR) + "," + std::to_string(r.FA) + "," + std::to_string(r.CG) + "," +
        std::to_string(r.TT) + "|" + std::to_string(r.AC.r) + "," + std::to_string(r.RC.g) + "|" +
        std::to_string(r.HP.y) + "," + std::to_string(r.HP.z) + "," + std::to_string(r.EW.y) + "," +
        std::to_string(r.EW.z) + "," + std::to_string(r.TC.y) + "," + std::to_string(r.TC.z);
    for (int k = 0; k < 2; ++k) {
        // Team t owns drivers 2t and 2t+1: team 2 has drivers 4 and 5, and team 5 has drivers 10
        // and 11.
        const DriverRecord& d = s.drivers[2 * t + k];
        out += "|" + std::to_string(d.NB) + d.DN + std::to_string(d.QA) + "," +
               std::to_string(d.QV) + "," + std::to_string(d.RA) + "," + std::to_string(d.RV);
    }
    return out;
}

} // namespace

TEST(TeamOps, SwapExchangesEverythingAndTwiceRestoresIt) {
    Fixture f;
    const std::string two = teamValues(f.set, f.slots, 2), five = teamValues(f.set, f.slots, 5);
    ASSERT_TRUE(applyTeamOperation(f.set, f.slots, f.images, TeamOp::Swap, 2, 5));
    EXPECT_EQ(teamValues(f.set, f.slots, 2), five);
    EXPECT_EQ(teamValues(f.set, f.slots, 5), two);
    // Driver slot 4 is team 2's first driver. After the swap it is compared with the fixed name at
    // index 10, the number of team 5's first driver.
    EXPECT_EQ(f.images.names[driverImageSlot(4)], kFixedImageNames[10]);
    EXPECT_EQ(f.images.names[teamImageSlot(2)], kFixedImageNames[teamImageSlot(5)]);
    ASSERT_TRUE(applyTeamOperation(f.set, f.slots, f.images, TeamOp::Swap, 2, 5));
    EXPECT_EQ(teamValues(f.set, f.slots, 2), two);
    EXPECT_EQ(teamValues(f.set, f.slots, 5), five);
    // Each swap appends its pair to pending, even when it undoes the one before. After the second
    // swap every image name is back at its fixed value.
    EXPECT_EQ(f.images.pending, (std::vector<ImageSwap>{{2, 5}, {2, 5}}));
    EXPECT_EQ(f.images.names, kFixedImageNames);
}

TEST(TeamOps, CopyGivesTheSourceValuesAndRecordsNoPictures) {
    Fixture f;
    const std::string three = teamValues(f.set, f.slots, 3);
    ASSERT_TRUE(applyTeamOperation(f.set, f.slots, f.images, TeamOp::Copy, 3, 8));
    EXPECT_EQ(teamValues(f.set, f.slots, 8), three);
    EXPECT_EQ(teamValues(f.set, f.slots, 3), three);
    EXPECT_TRUE(f.images.pending.empty());

    // A team with itself, or a team not chosen: nothing at all.
    Fixture g;
    const std::string before = teamValues(g.set, g.slots, 3);
    // Each of the three cases returns false for both operations: the same team, no second team,
    // and index 11.
    for (TeamOp op : {TeamOp::Copy, TeamOp::Swap}) {
        EXPECT_FALSE(applyTeamOperation(g.set, g.slots, g.images, op, 3, 3));
        EXPECT_FALSE(applyTeamOperation(g.set, g.slots, g.images, op, 3, std::nullopt));
        EXPECT_FALSE(applyTeamOperation(g.set, g.slots, g.images, op, 3, 11));
    }
    EXPECT_EQ(teamValues(g.set, g.slots, 3), before);
    EXPECT_TRUE(g.images.pending.empty());
}

TEST(TeamOps, ThirdBrandBecomesMichelinWhereItCannotGo) {
    Fixture f;
    // Team 1 holds 2 in TT. Copied to team 4 and swapped onto team 0, that 2 arrives as 1 both
    // times. Team 0's 0 moves to team 1 unchanged, and team 6's 1 copies onto team 1 unchanged.
    f.set.teams[1].TT = 2;
    f.set.teams[0].TT = 0;
    applyTeamOperation(f.set, f.slots, f.images, TeamOp::Copy, 1, 4);
    EXPECT_EQ(f.set.teams[4].TT, 1);
    applyTeamOperation(f.set, f.slots, f.images, TeamOp::Swap, 1, 0);
    EXPECT_EQ(f.set.teams[0].TT, 1);
    EXPECT_EQ(f.set.teams[1].TT, 0);
    f.set.teams[6].TT = 1;
    applyTeamOperation(f.set, f.slots, f.images, TeamOp::Copy, 6, 1);
    EXPECT_EQ(f.set.teams[1].TT, 1);
}

TEST(TeamOps, SlotChangeSetsTheTeamsCarshape) {
    Fixture f;
    // The new name goes into both the record's Slot and the slot text, keeping the pair the
    // fixture set up.
    chooseCarshape(f.set, f.slots, 7, "Jaguar");
    EXPECT_EQ(f.set.teams[7].Slot, "Jaguar");
    EXPECT_EQ(f.slots.text[7], "Jaguar");
}
