/*
 * Tests PerfCalc, which turns a TeamSet's team powers and driver abilities into one row per driver
 * of the form "name;qualifying gap;race gap", with each gap in seconds to three decimals. It also
 * tests the helpers for the list: the header-click sort mapping, the tab text for copying and the
 * check on ratio texts. equalField builds a field where every team and every driver is alike, so
 * each test changes one or two values and reads off the rows they move. The checks cover sorting
 * by the chosen mode with driver order kept for ties, gaps taken as differences of the written
 * values so none goes negative, and the rounding of Formula.
 */
#include "perf/perf_calc.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pitwright;

namespace {

// Every team gets PQ = PR = 830 and every driver QA = RA = 15000 with the name "d<index>", so all
// gaps are zero and a row's name gives back the driver's index.
TeamSet equalField() {
    TeamSet s;
    for (int t = 0; t < kTeamCount; ++t)
        s.teams[t].PQ = s.teams[t].PR = 830;
    for (int d = 0; d < kDriverCount; ++d) {
        s.drivers[d].DN = "d" + std::to_string(d);
        s.drivers[d].QA = s.drivers[d].RA = 15000;
    }
    return s;
}

// Keeps each row's text up to the first ';'. A name that holds a ';' is cut there, so only the
// tests with plain "d<n>" names use this.
std::vector<std::string> names(const PerfList& list) {
    std::vector<std::string> out;
    for (const std::string& row : list.rows)
        out.push_back(row.substr(0, row.find(';')));
    return out;
}

} // namespace

TEST(PerfCalc, EqualFieldShowsZeroGapsInDriverOrder) {
    TeamSet s = equalField();
    PerfList list;
    ASSERT_TRUE(PerfCalc(s, list));
    ASSERT_EQ(list.rows.size(), 22u);
    // With every gap equal, the rows keep driver order.
    for (int d = 0; d < kDriverCount; ++d)
        EXPECT_EQ(list.rows[d], "d" + std::to_string(d) + ";0.000;0.000");
}

TEST(PerfCalc, GapsFromPowerAndAbility) {
    // One team 100 hp short in qualifying: its drivers 2.411 behind.
    TeamSet power = equalField();
    // Team 4's drivers are d8 and d9, at indexes 2t and 2t + 1. Sorted by qualifying gap, they are
    // the last two rows.
    power.teams[4].PQ -= 100;
    PerfList list;
    ASSERT_TRUE(PerfCalc(power, list));
    EXPECT_EQ(list.rows[20], "d8;2.411;0.000");
    EXPECT_EQ(list.rows[21], "d9;2.411;0.000");
    EXPECT_EQ(list.rows[0], "d0;0.000;0.000");

    // One driver 1034 points below the best at ratio 10.3391: 2.412.
    TeamSet ability = equalField();
    // 1034 / 10.3391 is about 100.01 points of power, a little more than the 100 hp case, so the
    // gap is written 2.412.
    ability.drivers[5].QA -= 1034;
    ASSERT_TRUE(PerfCalc(ability, list));
    EXPECT_EQ(list.rows[21], "d5;2.412;0.000");

    // Everyone slower than a best that no one reaches: the fastest shows 0.
    TeamSet shifted = equalField();
    for (auto& d : shifted.drivers)
        d.RA = 14000;
    // d3 has the highest race ability in the field, so its race gap is 0. Each other driver is 500
    // points behind: 500 / 10.3391 ≈ 48.36, times about 0.0241 s per unit, gives 1.166.
    shifted.drivers[3].RA = 14500;
    // In race mode d3 comes first. The others tie and keep driver order, so d0 is second.
    list.sortMode = kSortByRace;
    ASSERT_TRUE(PerfCalc(shifted, list));
    EXPECT_EQ(list.rows[0], "d3;0.000;0.000");
    EXPECT_EQ(list.rows[1], "d0;0.000;1.166");
}

TEST(PerfCalc, GapsAreDifferencesOfTheWrittenValues) {
    // Driver 0 has the best ability but a team 13 hp short: his value is
    // 0.31349 (written 0.314), the rest of the field 0.31487 (0.315). Taking
    // the base off inside the formula gave him -0.00051, written -0.001.
    TeamSet s = equalField();
    s.teams[0].PQ -= 13;
    s.drivers[0].QA += 135;
    PerfList list;
    ASSERT_TRUE(PerfCalc(s, list));
    // d0's written value 0.314 is the smallest, so his gap is 0. d2's written 0.315 minus 0.314
    // gives 0.001.
    EXPECT_EQ(list.rows[0], "d0;0.000;0.000");
    EXPECT_EQ(list.rows[1], "d2;0.001;0.000");
    EXPECT_EQ(list.rows[21], "d1;0.314;0.000"); // both short: 0.62835, written 0.628
}

TEST(PerfCalc, NoSeasonGivesANegativeGap) {
    // A fixed seed makes all 300 seasons the same on every run.
    std::uint32_t seed = 12345;
    auto next = [&](int range) {
        // A linear congruential step. Shifting right by 8 drops the low bits, which change least
        // randomly, before the range is taken.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    PerfList list;
    for (int season = 0; season < 300; ++season) {
        TeamSet s = equalField();
        for (auto& t : s.teams) {
            t.PQ = 780 + next(120);
            t.PR = 780 + next(120);
        }
        for (auto& d : s.drivers) {
            d.QA = 14000 + next(2000);
            d.RA = 14000 + next(2000);
        }
        for (int mode : {kSortByQualify, kSortByRace}) {
            list.sortMode = mode;
            ASSERT_TRUE(PerfCalc(s, list));
            const std::string& first = list.rows[0];
            // The column that sorts: field 1 holds the qualifying gap and field 2 the race gap.
            const std::size_t gap = mode == kSortByQualify ? 1 : 2;
            std::string sorted = first;
            for (std::size_t i = 0; i < gap; ++i)
                sorted = sorted.substr(sorted.find(';') + 1);
            // The first row of the sorted column must show exactly 0.000.
            EXPECT_EQ(sorted.substr(0, sorted.find(';')), "0.000") << "season " << season;
            // The names "d<n>" hold no '-', so any '-' in a row comes from a negative gap.
            for (const std::string& row : list.rows)
                EXPECT_EQ(row.find('-'), std::string::npos) << "season " << season << ": " << row;
        }
    }
}

TEST(PerfCalc, SortKeepsDriverOrderForEqualGaps) {
    TeamSet s = equalField();
    // Drivers 2 and 17 lose the same ability, so their gaps tie and driver order puts d2 before
    // d17.
    s.drivers[2].QA -= 500;  // team 1
    s.drivers[17].QA -= 500; // team 8, same gap
    s.drivers[9].QA -= 1000;
    s.drivers[0].RA -= 2000;
    PerfList list;
    ASSERT_TRUE(PerfCalc(s, list));
    auto order = names(list);
    EXPECT_EQ(order[19], "d2");
    EXPECT_EQ(order[20], "d17");
    EXPECT_EQ(order[21], "d9");
    // The list's default mode sorts by qualifying only, so d0's large race gap leaves him first.
    EXPECT_EQ(order[0], "d0"); // race gap does not sort in mode 1
    list.sortMode = kSortByRace;
    ASSERT_TRUE(PerfCalc(s, list));
    EXPECT_EQ(names(list)[21], "d0");
    EXPECT_EQ(names(list)[0], "d1");
    // A mode that is neither kind still returns true, but it gives no rows.
    list.sortMode = 3;
    ASSERT_TRUE(PerfCalc(s, list));
    EXPECT_TRUE(list.rows.empty());
}

TEST(PerfCalc, HeaderClicksAndCopiedText) {
    const int cases[][3] = {// section, mode before, mode after
                            {0, kSortByRace, kSortByRace},
                            {0, kSortByQualify, kSortByQualify},
                            {1, kSortByRace, kSortByQualify},
                            {2, kSortByQualify, kSortByRace}};
    // Section 0 keeps the current mode, section 1 picks qualifying and section 2 picks race.
    for (const auto& c : cases)
        EXPECT_EQ(sortModeForHeaderClick(c[0], c[1]), c[2]) << c[0] << " " << c[1];

    // A name may hold spaces or a ";"; only the column separators become tabs.
    TeamSet s = equalField();
    s.drivers[0].DN = "aldo;verrani";
    PerfList list;
    ASSERT_TRUE(PerfCalc(s, list));
    const std::string text = perfListText(list);
    // Each of the 22 rows ends with '\n', the last one too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 22);
    EXPECT_EQ(text.substr(0, text.find('\n', 0) + 1), "aldo;verrani\t0.000\t0.000\n");
}

TEST(PerfCalc, RatioTextsThatGiveNoNumberKeepTheList) {
    TeamSet s = equalField();
    PerfList list;
    list.rows = {"kept"};
    // Empty text, a trailing point, letters, zero and a decimal comma all give no usable ratio.
    // PerfCalc then returns false and leaves the old rows in place.
    for (const char* text : {"", "10.", "abc", "0", "0.0", "1,5"}) {
        s.PerfRatio = text;
        EXPECT_FALSE(PerfCalc(s, list)) << text;
        EXPECT_EQ(list.rows, std::vector<std::string>{"kept"}) << text;
    }
    // A text is rejected while it is being typed ("10.") and accepted once it is a positive number
    // ("10.3", "0.5").
    EXPECT_FALSE(ratioChangeRecalculates("10."));
    EXPECT_FALSE(ratioChangeRecalculates("0"));
    EXPECT_FALSE(ratioChangeRecalculates(""));
    EXPECT_TRUE(ratioChangeRecalculates("10.3"));
    EXPECT_TRUE(ratioChangeRecalculates("0.5"));
}

TEST(PerfCalc, FormulaRounding) {
    struct Case {
        int maxA, maxP, a, p;
        double x;
        const char* text;
    };
    // The cases show a linear 0.0241142 s per hp of power shortfall, with x subtracted before
    // rounding. 100 hp gives 2.41142; take away 2.411 and 0.00042 is left, written 0.000; take
    // away 2.5 and -0.08858 is left, written -0.089.
    const Case cases[] = {
        {0, 100, 0, 0, 0, "2.411"},     // 2.41142...
        {0, 0, 0, 0, 0, "0.000"},       //
        {0, 0, 0, 100, 0, "-2.411"},    // faster than the best power
        {0, 100, 0, 0, 2.411, "0.000"}, // 0.00042 rounds down
        {0, 100, 0, 0, 2.5, "-0.089"},  // -0.08858
        {0, 1000, 0, 0, 0, "24.114"},   // 24.11424
    };
    for (const Case& c : cases)
        EXPECT_EQ(Formula(c.maxA, c.maxP, c.a, c.p, c.x, 10.3391f), c.text) << c.text;
}
