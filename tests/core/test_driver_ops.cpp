/*
 * Checks the driver editing operations on a sample team set: swapping two drivers, changing one
 * value across all drivers, typing single values, entering team powers and renaming. Each
 * operation updates the TeamSet and a DriverEditState, which holds the marks of changed fields,
 * the display names and the four selected drivers. Swaps and renames also refill the PerfList, and
 * swaps queue image swaps. FakeDialogs collects the messages shown for refused input, so the tests
 * can check that bad text is reported and empty text is not.
 */
#include "perf/driver_ops.h"

#include "support/fake_dialogs.h"
#include "support/sample_set.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pitwright;
using pitwright::test::FakeDialogs;
using pitwright::test::sampleTeamSet;

TEST(DriverOps, SwapMovesThePersonButNotTheSeat) {
    TeamSet s = sampleTeamSet();
    const TeamSet before = s;
    DriverEditState state;
    PerfList list;
    state.selection = {0, 3, 5, 6};
    TeamImages images;
    FakeDialogs dialogs;
    ASSERT_TRUE(swapDrivers(s, state, list, 0, 3, images));
    // The whole person moves in both directions between seats 0 and 3: number, name, abilities and
    // variations.
    for (auto [to, from] : {std::pair{0, 3}, std::pair{3, 0}}) {
        const DriverRecord& now = s.drivers[to];
        const DriverRecord& was = before.drivers[from];
        EXPECT_EQ(now.NB, was.NB);
        EXPECT_EQ(now.DN, was.DN);
        EXPECT_EQ(now.QA, was.QA);
        EXPECT_EQ(now.RA, was.RA);
        EXPECT_EQ(now.QV, was.QV);
        EXPECT_EQ(now.RV, was.RV);
    }
    // One image swap is queued for the pair, and the fixed image names trade places as the drivers
    // did.
    EXPECT_EQ(images.pending, (std::vector<ImageSwap>{{20, 23}}));
    EXPECT_EQ(images.names[0], kFixedImageNames[3]);
    EXPECT_EQ(images.names[3], kFixedImageNames[0]);
    EXPECT_TRUE(state.isChanged(0, DriverField::QA));
    EXPECT_TRUE(state.isChanged(3, DriverField::DN));
    EXPECT_FALSE(state.isChanged(1, DriverField::QA));
    // Seat 0 now shows driver 3's name, while the four selected seats stay as they were.
    EXPECT_EQ(state.names[0], "Driver 3");
    EXPECT_EQ(state.selection, (std::array<int, 4>{0, 3, 5, 6}));
    ASSERT_EQ(list.rows.size(), 22u);

    // A number typed into an entry is taken at once, so a swap's refill
    // moves it with its driver instead of bringing back the old number.
    ASSERT_TRUE(enterDriverValue(s, state, 3, DriverField::NB, "77", dialogs));
    // After the first swap, seat 3 holds the person from seat 0, so swapping back carries the
    // typed 77 to seat 0 and leaves seat 3 with its original number.
    ASSERT_TRUE(swapDrivers(s, state, list, 3, 0, images));
    EXPECT_EQ(s.drivers[0].NB, 77);
    EXPECT_EQ(s.drivers[3].NB, before.drivers[3].NB);

    // A driver with himself, or one out of range: nothing at all.
    EXPECT_FALSE(swapDrivers(s, state, list, 4, 4, images));
    EXPECT_FALSE(swapDrivers(s, state, list, 4, 22, images));
    // The refused calls queued nothing, so the two pending swaps are the two from the earlier
    // successful calls.
    EXPECT_EQ(images.pending.size(), 2u);
}

TEST(DriverOps, BulkChangeTouchesTheChosenValuesOnly) {
    struct Case {
        DriverItem item;
        DriverEvent event;
        std::vector<DriverField> changed;
    };
    const Case cases[] = {
        {DriverItem::Ability, DriverEvent::Qualify, {DriverField::QA}},
        {DriverItem::Ability, DriverEvent::Race, {DriverField::RA}},
        {DriverItem::Ability, DriverEvent::Both, {DriverField::QA, DriverField::RA}},
        {DriverItem::Variation, DriverEvent::Qualify, {DriverField::QV}},
        {DriverItem::Variation, DriverEvent::Race, {DriverField::RV}},
        {DriverItem::Variation, DriverEvent::Both, {DriverField::QV, DriverField::RV}},
    };
    // Reads the one field that a case names, so each loop compares the same field before and
    // after.
    auto value = [](const DriverRecord& d, DriverField f) {
        switch (f) {
        case DriverField::QA:
            return d.QA;
        case DriverField::RA:
            return d.RA;
        case DriverField::QV:
            return d.QV;
        default:
            return d.RV;
        }
    };
    for (const Case& c : cases) {
        TeamSet s = sampleTeamSet();
        const TeamSet before = s;
        DriverEditState state;
        PerfList list;
        FakeDialogs dialogs;
        auto entries = changeDrivers(s, state, list, c.item, c.event, "100", dialogs);
        ASSERT_TRUE(entries);
        // There is one entry per driver for each field the case changes.
        EXPECT_EQ(entries->size(), 22 * c.changed.size());
        for (DriverField f : {DriverField::QA, DriverField::RA, DriverField::QV, DriverField::RV}) {
            bool chosen = std::find(c.changed.begin(), c.changed.end(), f) != c.changed.end();
            for (int d = 0; d < kDriverCount; ++d) {
                // Fields outside the case must stay untouched and unmarked, so a bulk change
                // cannot leak into the other event or item.
                EXPECT_EQ(value(s.drivers[d], f), value(before.drivers[d], f) + (chosen ? 100 : 0));
                EXPECT_EQ(state.isChanged(d, f), chosen);
            }
        }
        // Subtracting the same amount restores every changed field, which shows the change is a
        // plain addition.
        ASSERT_TRUE(changeDrivers(s, state, list, c.item, c.event, "-100", dialogs));
        for (int d = 0; d < kDriverCount; ++d)
            for (DriverField f : c.changed)
                EXPECT_EQ(value(s.drivers[d], f), value(before.drivers[d], f));
    }
}

TEST(DriverOps, BulkChangeBelowZeroShowsTheSumAndKeepsLowBits) {
    TeamSet s = sampleTeamSet();
    s.drivers[0].QA = 0;
    DriverEditState state;
    PerfList list;
    FakeDialogs dialogs;
    auto entries =
        changeDrivers(s, state, list, DriverItem::Ability, DriverEvent::Qualify, "-1", dialogs);
    ASSERT_TRUE(entries);
    // The entry shows the arithmetic result, -1, while the record keeps only its low 16 bits,
    // 65535.
    EXPECT_EQ((*entries)[0].text, "-1");
    EXPECT_EQ(s.drivers[0].QA, 65535);

    // Empty text and a lone minus sign are refused without a message, while "1x" is refused with
    // one; none of the three changes the record.
    for (const char* nothing : {"", "-"})
        EXPECT_FALSE(changeDrivers(s, state, list, DriverItem::Ability, DriverEvent::Both, nothing,
                                   dialogs));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(
        changeDrivers(s, state, list, DriverItem::Ability, DriverEvent::Both, "1x", dialogs));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"'1x' is not a valid integer value"});
    EXPECT_EQ(s.drivers[0].QA, 65535);

    // "0" gives every entry its own value again: nothing is marked.
    DriverEditState fresh;
    // Adding 0 still yields all 22 entries, but each keeps its own value, so a fresh state marks
    // nothing.
    entries = changeDrivers(s, fresh, list, DriverItem::Variation, DriverEvent::Race, "0", dialogs);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 22u);
    EXPECT_FALSE(fresh.isChanged(5, DriverField::RV));
}

TEST(DriverOps, EntriesStoreTheirLowBitsAndRefuseNonNumbers) {
    TeamSet s = sampleTeamSet();
    DriverEditState state;
    FakeDialogs dialogs;
    EXPECT_TRUE(enterDriverValue(s, state, 7, DriverField::RA, "-1", dialogs));
    EXPECT_EQ(s.drivers[7].RA, 65535);
    EXPECT_TRUE(state.isChanged(7, DriverField::RA));
    // Empty text counts as no change: the call succeeds and the field stays unmarked.
    EXPECT_TRUE(enterDriverValue(s, state, 7, DriverField::QV, "", dialogs));
    EXPECT_FALSE(state.isChanged(7, DriverField::QV));
    // A decimal is not an integer, so the value stays as loaded and exactly one message is shown.
    EXPECT_FALSE(enterDriverValue(s, state, 7, DriverField::QV, "12.5", dialogs));
    EXPECT_EQ(s.drivers[7].QV, sampleTeamSet().drivers[7].QV);
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // 855 fits and is kept, and -32818 + 65536 = 32718.
    EXPECT_TRUE(enterTeamPowers(s, 3, "855", "-32818", dialogs));
    EXPECT_EQ(s.teams[3].PQ, 855);
    EXPECT_EQ(s.teams[3].PR, 32718); // wraps like the stored 16 bits
}

TEST(DriverOps, RenameKeepsSelectionsAndRebuildsTheNames) {
    TeamSet s = sampleTeamSet();
    DriverEditState state;
    PerfList list;
    BuildDriverList(s, state, list);
    EXPECT_EQ(state.selection, (std::array<int, 4>{0, 1, 0, 1}));
    state.selection = {4, 9, 2, 3};
    // The record keeps the name as typed, while the display name is title-cased, and the selection
    // set before the rename survives the rebuild.
    driverNameChange(s, state, list, 9, "jan de vries");
    EXPECT_EQ(s.drivers[9].DN, "jan de vries");
    EXPECT_EQ(state.names[9], "Jan De Vries");
    EXPECT_EQ(state.selection, (std::array<int, 4>{4, 9, 2, 3}));
    EXPECT_TRUE(state.isChanged(9, DriverField::DN));
    bool listed = false;
    // The refilled row starts with the raw name followed by ";", so the list is built from the
    // record rather than from the display name.
    for (const auto& row : list.rows)
        listed |= row.rfind("jan de vries;", 0) == 0;
    EXPECT_TRUE(listed);
}
