// The driver operations: the values typed into driver and power entries,
// the driver name list of the four choosers, the driver swap and the bulk
// change of abilities or variations. Changed driver values are marked, as
// the window shows them in red.
#pragma once

#include "app/user_dialogs.h"
#include "model/image_table.h"
#include "model/team_set.h"
#include "perf/perf_calc.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pitwright {

enum class DriverField { NB, DN, QA, QV, RA, RV };
inline constexpr int kDriverFieldCount = 6;

// Editor state around the driver table that the TeamSet does not hold.
struct DriverEditState {
    // Per driver and field: changed by the user or a bulk operation (red).
    std::array<std::array<bool, kDriverFieldCount>, kDriverCount> changed{};
    // The four choosers' entries: each driver's name in title case.
    std::array<std::string, kDriverCount> names;
    // Selections: "Swap", "and", and the Images page's two driver choosers.
    std::array<int, 4> selection{0, 1, 0, 1};

    bool isChanged(int driver, DriverField f) const;
    void mark(int driver, DriverField f, bool on = true);
    void clearMarks();
};

// The number a driver's field holds (NB, QA, QV, RA, RV; DN is text and
// gives QA), and a value cut to the width the game stores that field in:
// one byte for NB, 16 bits for the others.
int& driverNumber(DriverRecord& driver, DriverField field);
int fitDriverNumber(DriverField field, int value);

// A decimal integer as the entries take it: optional leading spaces and
// sign, digits, nothing after. Empty for anything else or out of int range.
std::optional<int> parseInteger(std::string_view text);
// The message a text that is not an integer gives.
std::string notAnIntegerMessage(std::string_view text);

// An ability or variation entry (QA, QV, RA, RV) or a number entry (NB)
// changed to text: empty text changes nothing; an integer is stored (low 16
// bits, or the low byte for NB) and the entry marked. A text that is not an
// integer shows a message, changes nothing and returns false; otherwise the
// caller recalculates.
bool enterDriverValue(TeamSet& set, DriverEditState& state, int driver, DriverField field,
                      std::string_view text, UserDialogs& dialogs);
// A power entry of team t changed: both powers taken from their entries.
bool enterTeamPowers(TeamSet& set, int team, std::string_view pqText, std::string_view prText,
                     UserDialogs& dialogs);

// Rebuilds the chooser names from the set, selects drivers 0 and 1 in each
// pair, and recalculates.
void BuildDriverList(const TeamSet& set, DriverEditState& state, PerfList& list);
// A driver's name entry changed: the name is taken, the choosers rebuilt
// with their selections kept, the entry marked.
void driverNameChange(TeamSet& set, DriverEditState& state, PerfList& list, int driver,
                      std::string_view text);

// Exchanges number, name, abilities and variations of drivers a and b (their
// places in the teams stay), marks the values that changed, records the
// picture swap (a + 20, b + 20) with its name-table exchange, rebuilds the
// name list (selections kept) and recalculates; returns true. A driver with itself
// changes nothing and records nothing. Out-of-range drivers do nothing.
bool swapDrivers(TeamSet& set, DriverEditState& state, PerfList& list, int a, int b,
                 TeamImages& images);

enum class DriverItem { Ability, Variation };
enum class DriverEvent { Qualify, Race, Both };

// The text an entry shows after a bulk change, for the window's fields.
struct DriverEntryText {
    int driver;
    DriverField field;
    std::string text;
};

// Adds the amount to the chosen values of every driver. The entries show the
// plain sums (negative ones too) while the set keeps their low 16 bits. An
// empty amount or "-" alone does nothing; an amount that is not an integer
// shows a message and changes nothing (nullopt in both cases).
std::optional<std::vector<DriverEntryText>>
changeDrivers(TeamSet& set, DriverEditState& state, PerfList& list, DriverItem item,
              DriverEvent event, std::string_view amountText, UserDialogs& dialogs);

} // namespace pitwright
