// The performance calculator: each driver's expected gap to the fastest, in
// percent, for qualifying and the race, from engine powers and abilities.
#pragma once

#include "model/team_set.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pitwright {

inline constexpr double kGapScale = 41.4692396; // horsepower per percent

enum PerfSortMode { kSortByQualify = 1, kSortByRace = 2 };

// The calculator list: sort mode and rows "name;qualify;race".
struct PerfList {
    int sortMode = kSortByQualify;
    std::vector<std::string> rows;
};

struct PerfRow {
    int driver = 0;
    std::string name; // as held in DN, not title-cased
    std::string qualify, race;
    std::string text() const { return name + ";" + qualify + ";" + race; }
};

// The ratio entry as the 32-bit float the formula uses. Empty for a text that
// cannot give a ratio: empty, ending in ".", not a number, or zero.
std::optional<float> perfRatio(std::string_view text);
// Whether a change of the ratio entry recalculates: not empty, not exactly
// "0", not ending in the decimal separator.
bool ratioChangeRecalculates(std::string_view text);

// ((maxAbility - ability) / ratio + (maxPower - power)) / 41.4692396 - x,
// taken to four decimals and written with three. Powers in stored form.
std::string Formula(int maxAbility, int maxPower, int ability, int power, double x, float ratio);

// The 22 rows in the order of the sort mode; empty for any other mode.
std::vector<PerfRow> perfRows(const TeamSet& set, int sortMode, float ratio);

// A click on the list's header: "Qualify %" (section 1) sorts by the
// qualifying gap, "Race %" (2) by the race gap, "Driver" (0) keeps the mode.
int sortModeForHeaderClick(int section, int currentMode);

// A row's three columns: name, qualifying gap, race gap. The gaps are the
// last two fields, so a name may hold a ";" itself.
std::array<std::string, 3> perfRowColumns(const std::string& row);

// The list as text for the clipboard: one line per row as shown, its three
// columns separated by tabs, so a spreadsheet takes them as columns.
std::string perfListText(const PerfList& list);

// Rebuilds the list from the set. When the ratio gives no number the list
// is left as it was and false is returned.
bool PerfCalc(const TeamSet& set, PerfList& list);

} // namespace pitwright
