/*
 * Computes each driver's qualifying and race gap from team powers and driver abilities in stored
 * form, using the ratio parsed from the set's PerfRatio text. perfRows finds the maxima, takes
 * each formula value in thousandths, subtracts the smallest and sorts. PerfCalc writes the rows as
 * "name;qualify;race" into the list, and perfRowColumns and perfListText split them again for
 * display and the clipboard.
 */
#include "perf/perf_calc.h"

#include "model/conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pitwright {

std::optional<float> perfRatio(std::string_view text) {
    // from_chars takes no leading spaces or plus sign, so such texts give no ratio either.
    if (text.empty() || text.back() == '.')
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    float ratio = static_cast<float>(value);
    // Zero and non-finite ratios are refused, as the formula divides by the ratio.
    if (ratio == 0.0f || !std::isfinite(ratio))
        return std::nullopt;
    return ratio;
}

bool ratioChangeRecalculates(std::string_view text) {
    // Texts such as "0.0" or "00" pass this check, though perfRatio then gives no ratio and
    // PerfCalc leaves the list.
    return !text.empty() && text != "0" && text.back() != '.';
}

namespace {

// The formula's value in thousandths: first to four decimals (ties to even,
// as a fixed-point conversion does), then to three, halves away from zero.
long long formulaMilli(int maxAbility, int maxPower, int ability, int power, double x,
                       float ratio) {
    double v =
        ((maxAbility - ability) / static_cast<double>(ratio) + (maxPower - power)) / kGapScale - x;
    // nearbyint rounds in the current rounding mode, ties to even by default. For example, 2.5
    // ten-thousandths becomes 2 and then 0 thousandths, while 15 becomes (15 + 5) / 10 = 2, shown
    // as 0.002.
    double tenThousandths = std::nearbyint(v * 10000.0);
    // A value that is not finite or is too large for long long gives 0 instead of an overflowing
    // conversion.
    if (!std::isfinite(tenThousandths) || std::fabs(tenThousandths) > 9e15)
        return 0;
    long long n = static_cast<long long>(tenThousandths);
    // Negative values are rounded on their magnitude, so -15 gives -2 just as 15 gives 2.
    return n >= 0 ? (n + 5) / 10 : -((-n + 5) / 10);
}

std::string milliText(long long m) {
    std::string sign = m < 0 ? "-" : "";
    long long a = m < 0 ? -m : m;
    // The fraction is padded to three digits: m = -1005 gives "-1.005", and m = 5 gives "0.005".
    std::string frac = std::to_string(a % 1000);
    return sign + std::to_string(a / 1000) + "." + std::string(3 - frac.size(), '0') + frac;
}

struct Inputs {
    int maxQA = 0, maxRA = 0, maxPQ = 0, maxPR = 0;
};

int storedPQ(const TeamSet& s, int d) {
    // Drivers 2t and 2t+1 belong to team t, so d / 2 picks the team.
    return powerToStored(s.teams[static_cast<std::size_t>(d / 2)].PQ);
}
int storedPR(const TeamSet& s, int d) {
    return powerToStored(s.teams[static_cast<std::size_t>(d / 2)].PR);
}

} // namespace

std::string Formula(int maxAbility, int maxPower, int ability, int power, double x, float ratio) {
    return milliText(formulaMilli(maxAbility, maxPower, ability, power, x, ratio));
}

std::vector<PerfRow> perfRows(const TeamSet& set, int sortMode, float ratio) {
    if (sortMode != kSortByQualify && sortMode != kSortByRace)
        return {};
    Inputs in;
    for (const DriverRecord& d : set.drivers) {
        in.maxQA = std::max(in.maxQA, static_cast<int>(word16ToStored(d.QA)));
        in.maxRA = std::max(in.maxRA, static_cast<int>(word16ToStored(d.RA)));
    }
    for (const TeamRecord& t : set.teams) {
        in.maxPQ = std::max(in.maxPQ, static_cast<int>(powerToStored(t.PQ)));
        in.maxPR = std::max(in.maxPR, static_cast<int>(powerToStored(t.PR)));
    }
    auto qa = [&](int d) {
        return static_cast<int>(word16ToStored(set.drivers[static_cast<std::size_t>(d)].QA));
    };
    auto ra = [&](int d) {
        return static_cast<int>(word16ToStored(set.drivers[static_cast<std::size_t>(d)].RA));
    };
    // The bases are the smallest gaps as written, so they carry three decimals.
    long long baseQ = 1000000, baseR = 1000000;
    // No base exceeds the starting bound of 1000000, which is 1000.000.
    for (int d = 0; d < kDriverCount; ++d) {
        baseQ =
            std::min(baseQ, formulaMilli(in.maxQA, in.maxPQ, qa(d), storedPQ(set, d), 0, ratio));
        baseR =
            std::min(baseR, formulaMilli(in.maxRA, in.maxPR, ra(d), storedPR(set, d), 0, ratio));
    }
    struct Gap {
        PerfRow row;
        long long q, r;
    };
    std::vector<Gap> gaps;
    for (int d = 0; d < kDriverCount; ++d) {
        // A gap is the difference of the written values: subtracting the
        // base inside the formula would round a fastest value ending in a 5
        // at the fourth decimal to -0.001.
        long long q = formulaMilli(in.maxQA, in.maxPQ, qa(d), storedPQ(set, d), 0, ratio) - baseQ;
        long long r = formulaMilli(in.maxRA, in.maxPR, ra(d), storedPR(set, d), 0, ratio) - baseR;
        // The fastest driver of each column gets 0.000.
        gaps.push_back(
            {{d, set.drivers[static_cast<std::size_t>(d)].DN, milliText(q), milliText(r)}, q, r});
    }
    // Equal gaps keep driver order, as the neighbour-exchange sort does.
    std::stable_sort(gaps.begin(), gaps.end(), [&](const Gap& a, const Gap& b) {
        return sortMode == kSortByQualify ? a.q < b.q : a.r < b.r;
    });
    std::vector<PerfRow> rows;
    for (Gap& g : gaps)
        rows.push_back(std::move(g.row));
    return rows;
}

int sortModeForHeaderClick(int section, int currentMode) {
    if (section == 1)
        return kSortByQualify;
    if (section == 2)
        return kSortByRace;
    return currentMode;
}

std::array<std::string, 3> perfRowColumns(const std::string& row) {
    // For example, "A;B;1.500;2.000" gives "A;B", "1.500" and "2.000". A row with fewer than two
    // ";" goes whole into the name column.
    const std::size_t race = row.rfind(';');
    const std::size_t qualify =
        race == 0 || race == std::string::npos ? std::string::npos : row.rfind(';', race - 1);
    if (qualify == std::string::npos)
        return {row, "", ""};
    return {row.substr(0, qualify), row.substr(qualify + 1, race - qualify - 1),
            row.substr(race + 1)};
}

std::string perfListText(const PerfList& list) {
    std::string text;
    for (const std::string& row : list.rows) {
        const auto columns = perfRowColumns(row);
        text += columns[0] + "\t" + columns[1] + "\t" + columns[2] + "\n";
    }
    return text;
}

bool PerfCalc(const TeamSet& set, PerfList& list) {
    auto ratio = perfRatio(set.PerfRatio);
    if (!ratio)
        return false;
    list.rows.clear();
    // perfRows gives nothing for an unknown sort mode, so the list then ends up empty while true
    // is still returned.
    for (const PerfRow& row : perfRows(set, list.sortMode, *ratio))
        list.rows.push_back(row.text());
    return true;
}

} // namespace pitwright
