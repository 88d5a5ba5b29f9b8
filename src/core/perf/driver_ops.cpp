/*
 * Applies the driver table's edits to a TeamSet. Typed values are parsed by parseInteger, cut to
 * their stored width by fitDriverNumber and marked in DriverEditState. Name changes, swaps and
 * bulk changes rebuild the chooser names through BuildDriverList and recalculate the performance
 * list. BuildDriverList resets the four selections, so every caller here that must keep them saves
 * them before and restores them after.
 */
#include "perf/driver_ops.h"

#include "app/text.h"
#include "model/conversions.h"

#include <charconv>

namespace pitwright {

namespace {
std::size_t idx(int i) {
    return static_cast<std::size_t>(i);
}
std::size_t idx(DriverField f) {
    return static_cast<std::size_t>(f);
}

bool validDriver(int d) {
    return d >= 0 && d < kDriverCount;
}
} // namespace

int& driverNumber(DriverRecord& d, DriverField f) {
    switch (f) {
    case DriverField::NB:
        return d.NB;
    case DriverField::QA:
        return d.QA;
    case DriverField::QV:
        return d.QV;
    case DriverField::RA:
        return d.RA;
    case DriverField::RV:
        return d.RV;
    case DriverField::DN:
        break;
    }
    return d.QA; // names are not numbers; callers never ask
}

int fitDriverNumber(DriverField f, int value) {
    // The round trip through the stored form leaves only what the stored field can hold: a byte
    // for NB, 16 bits for the rest.
    return f == DriverField::NB ? byteFromStored(byteToStored(value))
                                : word16FromStored(word16ToStored(value));
}

bool DriverEditState::isChanged(int driver, DriverField f) const {
    return changed[idx(driver)][idx(f)];
}
void DriverEditState::mark(int driver, DriverField f, bool on) {
    changed[idx(driver)][idx(f)] = on;
}
void DriverEditState::clearMarks() {
    for (auto& row : changed)
        row.fill(false);
}

std::optional<int> parseInteger(std::string_view text) {
    // For example, "  +42" skips two spaces and the plus and gives 42. "12a" fails because
    // from_chars stops before the a, and a value beyond int range fails with an error code.
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::string notAnIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

bool enterDriverValue(TeamSet& set, DriverEditState& state, int driver, DriverField field,
                      std::string_view text, UserDialogs& dialogs) {
    // An invalid driver or the name field returns false without a message, unlike a non-integer
    // text.
    if (!validDriver(driver) || field == DriverField::DN)
        return false;
    // Empty text leaves the value and its mark as they are but still counts as accepted.
    if (text.empty())
        return true;
    auto value = parseInteger(text);
    if (!value) {
        dialogs.showMessage(notAnIntegerMessage(text));
        return false;
    }
    DriverRecord& d = set.drivers[idx(driver)];
    driverNumber(d, field) = fitDriverNumber(field, *value);
    state.mark(driver, field);
    return true;
}

bool enterTeamPowers(TeamSet& set, int team, std::string_view pqText, std::string_view prText,
                     UserDialogs& dialogs) {
    if (team < 0 || team >= kTeamCount)
        return false;
    // Both entries must hold text before either power is taken; otherwise nothing changes.
    if (pqText.empty() || prText.empty())
        return true;
    auto pq = parseInteger(pqText);
    auto pr = parseInteger(prText);
    if (!pq || !pr) {
        // When both texts fail, the message names the qualifying one.
        dialogs.showMessage(notAnIntegerMessage(pq ? prText : pqText));
        return false;
    }
    set.teams[idx(team)].PQ = powerFromStored(powerToStored(*pq));
    set.teams[idx(team)].PR = powerFromStored(powerToStored(*pr));
    return true;
}

void BuildDriverList(const TeamSet& set, DriverEditState& state, PerfList& list) {
    for (int d = 0; d < kDriverCount; ++d)
        state.names[idx(d)] = titleCase(set.drivers[idx(d)].DN);
    state.selection = {0, 1, 0, 1};
    PerfCalc(set, list);
}

void driverNameChange(TeamSet& set, DriverEditState& state, PerfList& list, int driver,
                      std::string_view text) {
    if (!validDriver(driver))
        return;
    // Saved because BuildDriverList resets the selections.
    auto kept = state.selection;
    set.drivers[idx(driver)].DN = std::string(text);
    BuildDriverList(set, state, list);
    state.selection = kept;
    // The name is marked even when the new text equals the old one.
    state.mark(driver, DriverField::DN);
}

bool swapDrivers(TeamSet& set, DriverEditState& state, PerfList& list, int a, int b,
                 TeamImages& images) {
    if (!validDriver(a) || !validDriver(b) || a == b)
        return false;
    DriverRecord& da = set.drivers[idx(a)];
    DriverRecord& db = set.drivers[idx(b)];
    // Refilling the entries marks only those whose text changes.
    auto markChanged = [&](DriverField f, bool differs) {
        if (differs) {
            state.mark(a, f);
            state.mark(b, f);
        }
    };
    // Differences are taken before the swap, and each differing field marks both drivers.
    markChanged(DriverField::NB, da.NB != db.NB);
    markChanged(DriverField::DN, da.DN != db.DN);
    markChanged(DriverField::QA, da.QA != db.QA);
    markChanged(DriverField::RA, da.RA != db.RA);
    markChanged(DriverField::QV, da.QV != db.QV);
    markChanged(DriverField::RV, da.RV != db.RV);
    std::swap(da, db);
    swapDriverImages(images, a, b); // each picture follows its driver
    auto kept = state.selection;
    BuildDriverList(set, state, list);
    state.selection = kept;
    return true;
}

std::optional<std::vector<DriverEntryText>>
changeDrivers(TeamSet& set, DriverEditState& state, PerfList& list, DriverItem item,
              DriverEvent event, std::string_view amountText, UserDialogs& dialogs) {
    // A lone "-" gives no amount and, unlike other non-integers, no message.
    if (amountText.empty() || amountText == "-")
        return std::nullopt;
    auto amount = parseInteger(amountText);
    if (!amount) {
        dialogs.showMessage(notAnIntegerMessage(amountText));
        return std::nullopt;
    }
    std::vector<DriverField> fields;
    bool ability = item == DriverItem::Ability;
    // Qualify picks only the qualifying field, Race only the race field, and Both picks both.
    if (event != DriverEvent::Race)
        fields.push_back(ability ? DriverField::QA : DriverField::QV);
    if (event != DriverEvent::Qualify)
        fields.push_back(ability ? DriverField::RA : DriverField::RV);
    std::vector<DriverEntryText> entries;
    for (int d = 0; d < kDriverCount; ++d)
        for (DriverField f : fields) {
            int& value = driverNumber(set.drivers[idx(d)], f);
            // The sum is taken in long long, so it cannot overflow int. For example, 65530 plus 10
            // shows "65540" while the set keeps 65540 & 0xFFFF = 4 before the round trip. A sum of
            // -5 is kept as 65531.
            long long sum = static_cast<long long>(value) + *amount;
            entries.push_back({d, f, std::to_string(sum)});
            value = word16FromStored(word16ToStored(static_cast<int>(sum & 0xFFFF)));
            // An entry given its own text again is not a change.
            if (*amount != 0)
                state.mark(d, f);
        }
    // Recalculates once, after all drivers have changed.
    PerfCalc(set, list);
    return entries;
}

} // namespace pitwright
