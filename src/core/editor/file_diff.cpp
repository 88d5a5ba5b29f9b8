/*
 * Turns two versions of a game file into change rows: one per window field whose bytes differ,
 * plus rows for changed bytes that no field covers and for a change of size. Each file kind gets a
 * list of Spans, which are byte ranges tied to a field and a getter, sorted by offset. Both
 * versions are parsed into a Shown, and each getter renders its field's text from a version.
 * diffBySpans finds the differing byte runs once, then walks the spans: a range whose text changes
 * gives a value row, and one whose bytes change while its text stays the same gives a
 * normalisation row with the bytes added. The executable's span lists are built once per layout
 * and kept in statics.
 */
#include "editor/file_diff.h"

#include "editor/form_fields.h"
#include "editor/form_impl.h"
#include "game/exe_tables.h"
#include "game/state_file.h"
#include "game/tyre_brands.h"
#include "model/brand_rules.h"
#include "model/conversions.h"
#include "wad/tyre_positions.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>

namespace pitwright {

namespace {

// One version of a file as the import reads it.
struct Shown {
    TeamSet set;
    std::string brandField;                        // team 1's brand in the executable
    std::array<std::uint32_t, kTeamCount> codes{}; // brand codes in the state file
    // The state file's last four bytes, read as one 32-bit word.
    std::uint32_t checksum = 0;
    std::array<float, 12> wheels{};
};

using Getter = std::function<std::string(const Shown&)>;

// A byte range of the file and the window field that shows it. A field may
// own several ranges (team 4's rim colour and its companion word). Derived
// ranges (the checksum) are never a value a person sets: always normalisation.
struct Span {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    // The form field's name; it is empty for the checksum, whose row is then keyed by its label
    // instead.
    std::string field;
    std::string label;
    // Called on both versions; comparing the two texts decides between a value row and a
    // normalisation row.
    Getter shown;
    bool derived = false;
};

// Falls back to the field's own name when the field table has no entry for it.
std::string labelOf(const std::string& field) {
    const FieldInfo* info = findField(field);
    return info ? info->label : field;
}

// Example: five bytes 01..05 give "01 02 03 04 05"; twenty bytes show the first sixteen, then "
// ... (20 bytes)". buf holds two hex digits and the terminator.
std::string hexBytes(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kShown = 16;
    std::string out;
    char buf[4];
    for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
        if (!out.empty())
            out += ' ';
        out += buf;
    }
    if (bytes.size() > kShown)
        out += " ... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::string hex32(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}

std::string whole(int v) {
    return std::to_string(v);
}

// An index outside BrandNames gives an empty name rather than reading past the table.
std::string brandName(int index) {
    return index >= 0 && index < static_cast<int>(BrandNames.size()) ? BrandNames[index] : "";
}

// Collects spans in any order; take sorts them by offset, which the binary searches in diffBySpans
// rely on.
class SpanList {
public:
    void add(std::uint64_t offset, std::uint64_t size, const std::string& field, Getter shown) {
        // The label comes from the field table, and the span is never derived.
        m_spans.push_back({offset, size, field, labelOf(field), std::move(shown), false});
    }
    void addLabelled(std::uint64_t offset, std::uint64_t size, const std::string& field,
                     const std::string& label, Getter shown, bool derived = false) {
        m_spans.push_back({offset, size, field, label, std::move(shown), derived});
    }
    std::vector<Span> take() {
        std::sort(m_spans.begin(), m_spans.end(),
                  [](const Span& a, const Span& b) { return a.offset < b.offset; });
        return std::move(m_spans);
    }

private:
    std::vector<Span> m_spans;
};

std::string num(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// The camera field a stored camera value is shown in (LMDEdit n), or the
// T-cam field it is taken from.
std::string cameraValueField(int record, int position) {
    // T-cam's Y and Z are not shown in camera edits; they come from LMDTC0 and LMDTC20, the fields
    // that show team 0's T-cam Y and Z.
    if (record == kTCamRecord && (position == CamY || position == CamZ))
        return position == CamY ? "LMDTC0" : "LMDTC20";
    // Example: record 3 with CamY is column 1, giving LMDEdit13; the cockpit record with CamZ is
    // column 2, giving 105 + 20, so LMDEdit125.
    const int base = record == kCockpitRecord ? 105 : record == kTCamRecord ? 106 : record;
    const int column = position == CamZ ? 2 : position == CamY ? 1 : position;
    return num("LMDEdit", base + 10 * column);
}

std::vector<Span> buildExeSpans(const ExeLayout& layout) {
    const ExeOffsets& o = layout.offsets();
    SpanList s;
    // c0..c5: dashboard X, Z, Y, steering wheel X, Z, Y.
    const char* cockpitFields[6] = {"LMDDB0", "LMDDB2", "LMDDB1", "LMDSW0", "LMDSW2", "LMDSW1"};
    for (int i = 0; i < 6; ++i) {
        const bool db = i < 3;
        // The axis is the field name's trailing digit, so the stored order X, Z, Y lands on axes
        // 0, 2, 1; LMDDB2 reads DB[2].
        const int axis = cockpitFields[i][5] - '0';
        s.add(o.cockpit[i], 4, cockpitFields[i], [db, axis](const Shown& v) {
            return formatDecimal(db ? v.set.cockpit.DB[axis] : v.set.cockpit.SW[axis]);
        });
    }
    // Builds one switch's getter. When the switches were not recognised, every switch reads the
    // same text, so any change there shows as a normalisation row with its bytes.
    auto sw = [](bool HighQualitySwitches::*member) {
        return [member](const Shown& v) {
            if (!v.set.switches.available)
                return std::string("not recognised");
            return std::string(v.set.switches.*member ? "ticked" : "clear");
        };
    };
    s.add(o.switchFrontTyres, 2, "SWFtyre", sw(&HighQualitySwitches::SWFtyre));
    s.add(o.switchRearTyres, 2, "SWRtyre", sw(&HighQualitySwitches::SWRtyre));
    s.add(o.switchHelmets, 4, "SWHelmet", sw(&HighQualitySwitches::SWHelmet));
    s.add(o.switchCarshapes, 2, "SWlod", sw(&HighQualitySwitches::SWlod));

    // The two chase cameras are 2-byte values shown in LMDEdit101 and LMDEdit102.
    for (int c = 0; c < 2; ++c)
        s.add(c == 0 ? o.chase1 : o.chase2, 2, num("LMDEdit", 101 + c),
              [c](const Shown& v) { return whole(v.set.cameras.chase[c]); });
    for (int i = 0; i < kCameraCount; ++i)
        for (int p = 0; p < kCameraValueCount; ++p) {
            const std::string field = cameraValueField(i, p);
            Getter g = [i, p](const Shown& v) { return whole(v.set.cameras.records[i].v[p]); };
            // Each camera record is kCameraRecordSize bytes of 2-byte values, with value p at 2*p
            // bytes into the record.
            const std::uint64_t at = o.cameraRecords + i * kCameraRecordSize + 2 * p;
            // These ranges share their field key with team 0's T-cam ranges, so diffBySpans lists
            // whichever comes first by offset and folds the other into that row; the label names
            // the camera value and the field it comes from.
            if (i == kTCamRecord && (p == CamY || p == CamZ))
                s.addLabelled(at, 2, field,
                              std::string("T-Cam camera ") + (p == CamY ? "Y" : "Z") + ", from " +
                                  labelOf(field),
                              g);
            else
                s.add(at, 2, field, g);
        }

    for (int t = 0; t < kTeamCount; ++t) {
        // Each team has 8 bytes of wheel position and 8 of helmet position, Z then Y; field t+20
        // shows Z and field t shows Y, so team 3's Z is LMDEW23.
        const std::uint64_t ew = o.wheelPositions + 8 * t, hp = o.helmetPositions + 8 * t;
        s.add(ew, 4, num("LMDEW", t + 20),
              [t](const Shown& v) { return formatDecimal(v.set.teams[t].EW.z); });
        s.add(ew + 4, 4, num("LMDEW", t),
              [t](const Shown& v) { return formatDecimal(v.set.teams[t].EW.y); });
        s.add(hp, 4, num("LMDHP", t + 20),
              [t](const Shown& v) { return whole(v.set.teams[t].HP.z); });
        s.add(hp + 4, 4, num("LMDHP", t),
              [t](const Shown& v) { return whole(v.set.teams[t].HP.y); });
        // The T-cam positions are 2-byte values, 4 bytes per team, again Z then Y.
        const std::uint64_t tc = o.tcamPositions + 4 * t;
        s.add(tc, 2, num("LMDTC", t + 20),
              [t](const Shown& v) { return whole(v.set.teams[t].TC.z); });
        s.add(tc + 2, 2, num("LMDTC", t),
              [t](const Shown& v) { return whole(v.set.teams[t].TC.y); });
        s.add(o.armColours + 4 * t, 4, num("PanelAC", t),
              [t](const Shown& v) { return colourText(colourValue(v.set.teams[t].AC)); });
        // Carshape names get ranges only for a recognised build, just as readExe reads them only
        // then.
        if (layout.recognisedBuild())
            s.add(o.carshapeNames + kCarshapeNameWidth * t, kCarshapeNameWidth, num("LMDSlot", t),
                  [t](const Shown& v) { return v.set.teams[t].Slot; });
    }
    auto rim = [](int t) {
        return [t](const Shown& v) { return colourText(colourValue(v.set.teams[t].RC)); };
    };
    s.add(o.rimTeam4, 4, "PanelRC4", rim(4));
    // Never read: the game keeps it in step with team 4's rim colour.
    s.add(o.rimTeam4Companion, 4, "PanelRC4", rim(4));
    // The other ten rims are 8 bytes apart, in the team order kRimOrder gives.
    for (int i = 0; i < 10; ++i)
        s.add(o.rimOthers + 8 * i, 4, num("PanelRC", kRimOrder[i]), rim(kRimOrder[i]));

    // Within the performance table, each team has PQ at 0, PR at 22 and FA at 220 (2 bytes each)
    // and CG at 242 (1 byte). Each driver has a 4-byte record holding QA and RA from 44, and QV
    // and RV from 132.
    const std::uint64_t perf = o.perfTable;
    for (int t = 0; t < kTeamCount; ++t) {
        const auto& teams = [](const Shown& v) -> const auto& {
            return v.set.teams;
        };
        s.add(perf + 2 * t, 2, num("LMDPQ", t),
              [t, teams](const Shown& v) { return whole(teams(v)[t].PQ); });
        s.add(perf + 22 + 2 * t, 2, num("LMDPR", t),
              [t, teams](const Shown& v) { return whole(teams(v)[t].PR); });
        s.add(perf + 220 + 2 * t, 2, num("LMDFA", t),
              [t, teams](const Shown& v) { return whole(teams(v)[t].FA); });
        s.add(perf + 242 + t, 1, num("PanelCG", t),
              [t, teams](const Shown& v) { return whole(teams(v)[t].CG); });
    }
    for (int d = 0; d < kDriverCount; ++d) {
        s.add(perf + 44 + 4 * d, 2, num("LMDQA", d),
              [d](const Shown& v) { return whole(v.set.drivers[d].QA); });
        s.add(perf + 46 + 4 * d, 2, num("LMDRA", d),
              [d](const Shown& v) { return whole(v.set.drivers[d].RA); });
        s.add(perf + 132 + 4 * d, 2, num("LMDQV", d),
              [d](const Shown& v) { return whole(v.set.drivers[d].QV); });
        s.add(perf + 134 + 4 * d, 2, num("LMDRV", d),
              [d](const Shown& v) { return whole(v.set.drivers[d].RV); });
    }
    // The brand string shows in PanelTT22, the same field as team 1's brand code in the state
    // file.
    if (layout.recognisedBuild())
        s.add(o.brandString, kBrandStringWidth, "PanelTT22",
              [](const Shown& v) { return brandName(ExeBrandIndex(v.brandField)); });
    return s.take();
}

// The executable's ranges depend only on its layout: built once for each.
const std::vector<Span>& exeSpans(const ExeLayout& layout) {
    // Function-local statics are built on the first call; every unrecognised layout shares the
    // last list.
    static const std::vector<Span> a = buildExeSpans(ExeLayout::fromBuildByte(102));
    static const std::vector<Span> b = buildExeSpans(ExeLayout::fromBuildByte(0));
    static const std::vector<Span> unknown = buildExeSpans(ExeLayout::fromBuildByte(70));
    if (layout.recognisedBuild())
        return layout.kind == LayoutKind::A ? a : b;
    return unknown;
}

std::vector<Span> buildStateSpans() {
    using namespace state_offsets;
    SpanList s;
    for (int d = 0; d < kDriverCount; ++d) {
        s.add(DriverNumbers + d, 1, num("LMDNB", d),
              [d](const Shown& v) { return whole(v.set.drivers[d].NB); });
        s.add(DriverNames + DriverNameWidth * d, DriverNameWidth, num("LMDDN", d),
              [d](const Shown& v) { return v.set.drivers[d].DN; });
    }
    for (int t = 0; t < kTeamCount; ++t) {
        Getter code = [t](const Shown& v) { return brandName(BrandFromCode(v.codes[t])); };
        // Team t's code shows in PanelTT(t+21): team 0 in PanelTT21, team 1 in PanelTT22.
        if (t == 1)
            s.addLabelled(state_offsets::BrandCodes + 4 * t, 4, num("PanelTT", t + 21),
                          "Team 1 tyre brand code (the game takes team 1's brand from GP4.exe)",
                          code);
        else
            s.add(state_offsets::BrandCodes + 4 * t, 4, num("PanelTT", t + 21), code);
        s.add(TeamNames + TeamNameWidth * t, TeamNameWidth, num("LMDTN", t),
              [t](const Shown& v) { return v.set.teams[t].TN; });
        s.add(EngineNames + TeamNameWidth * t, TeamNameWidth, num("LMDEN", t),
              [t](const Shown& v) { return v.set.teams[t].EN; });
    }
    return s.take();
}

// The names' ranges, then the checksum in the last four bytes.
std::vector<Span> stateSpans(std::uint64_t size) {
    static const std::vector<Span> names = buildStateSpans();
    // Copied, so that adding the checksum leaves the shared static list untouched.
    std::vector<Span> spans = names;
    // The size >= 4 test comes first so size - 4 cannot wrap. A file of DataEnd + 3 bytes gets no
    // checksum range, and its last bytes are then reported as bytes shown in no field.
    if (size >= 4 && size - 4 >= state_offsets::DataEnd)
        spans.push_back(
            {size - 4, 4, "", "Checksum", [](const Shown& v) { return hex32(v.checksum); }, true});
    return spans;
}

Shown readExe(std::span<const std::uint8_t> bytes, const std::string& file) {
    Shown v;
    SilentDialogs quiet;
    ByteReader r(bytes, file);
    const ExeLayout layout = readExeTables(r, v.set, quiet);
    const ExeOffsets& o = layout.offsets();
    r.seek(o.perfTable, "performance table");
    readPerfTable(r, v.set);
    // Carshapes and brand string are read only for a recognised build; otherwise they stay at
    // their defaults in both versions and never differ.
    if (layout.recognisedBuild()) {
        r.seek(o.carshapeNames, "carshape names");
        for (auto& t : v.set.teams)
            t.Slot = carshapeFromField(r.fixedString(kCarshapeNameWidth, "carshape names"));
        r.seek(o.brandString, "tyre brand");
        v.brandField = r.fixedString(kBrandStringWidth, "tyre brand");
    }
    return v;
}

Shown readState(std::span<const std::uint8_t> bytes, const std::string& file) {
    Shown v;
    ByteReader r(bytes, file);
    readStateNames(r, v.set);
    r.seek(state_offsets::BrandCodes, "tyre brand codes");
    for (auto& code : v.codes)
        code = r.u32("tyre brand codes");
    // The checksum is read from the file's end, wherever DataEnd lies.
    r.seek(bytes.size() - 4, "checksum");
    v.checksum = r.u32("checksum");
    return v;
}

// Runs [begin, end) of differing bytes over the length both versions have.
std::vector<std::pair<std::uint64_t, std::uint64_t>>
differingRuns(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;
    // Bytes past the shorter length are never compared here; the File size row reports a change of
    // length.
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n) {
        // Long equal stretches compare a block at a time.
        const std::size_t block = std::min<std::size_t>(4096, n - i);
        if (std::equal(a.begin() + i, a.begin() + i + block, b.begin() + i)) {
            i += block;
            continue;
        }
        // Inside a differing block, bytes are walked one at a time. A run may go past the block's
        // end; i then jumps there, and the outer loop resumes from it.
        const std::size_t end = i + block;
        while (i < end) {
            if (a[i] == b[i]) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < n && a[j] != b[j])
                ++j;
            if (!runs.empty() && runs.back().second == i)
                runs.back().second = j;
            else
                runs.emplace_back(i, j);
            i = j;
        }
    }
    return runs;
}

// Half-open ranges: [4,8) and [8,12) do not overlap.
bool overlaps(std::uint64_t a0, std::uint64_t a1, std::uint64_t b0, std::uint64_t b1) {
    return a0 < b1 && b0 < a1;
}

std::vector<ChangeRow> diffBySpans(const std::string& file, const std::vector<Span>& spans,
                                   const Shown& was, const Shown& now,
                                   std::span<const std::uint8_t> before,
                                   std::span<const std::uint8_t> after) {
    // The runs come out ascending and disjoint, which the searches below rely on.
    const auto runs = differingRuns(before, after);
    // Finds the first run that ends after b; it is the only one that can overlap. Example: with
    // runs [10,12) and [20,30), the span [12,16) finds [20,30), does not overlap it, and is
    // skipped.
    auto changedIn = [&](std::uint64_t b, std::uint64_t e) {
        auto it = std::upper_bound(runs.begin(), runs.end(), b,
                                   [](std::uint64_t x, const auto& r) { return x < r.second; });
        return it != runs.end() && overlaps(b, e, it->first, it->second);
    };
    std::vector<ChangeRow> rows;
    std::map<std::string, std::size_t> rowOfField; // a field's several ranges make one row
    for (const Span& span : spans) {
        const std::uint64_t end = span.offset + span.size;
        // A range not held by both versions gets no row of its own; the File size row covers a
        // change of length.
        if (end > before.size() || end > after.size() || !changedIn(span.offset, end))
            continue;
        // The map key merges a field's several ranges into one row.
        const std::string key = span.field.empty() ? span.label : span.field;
        const std::string b = span.shown(was), a = span.shown(now);
        // A derived range is never a value change, even when its text differs.
        const bool value = !span.derived && b != a;
        auto found = rowOfField.find(key);
        if (found != rowOfField.end()) {
            // Another range of a field already listed: it adds no row of its
            // own, unless its value row is missing.
            if (value)
                rows[found->second].kind = ChangeKind::Value;
            continue;
        }
        ChangeRow row{file, span.label, span.field,
                      b,    a,          value ? ChangeKind::Value : ChangeKind::Normalisation};
        // A derived row keeps its plain texts, because the checksum's text already changes with
        // its bytes.
        if (!value && !span.derived) {
            // The same shown value: the bytes say what changes.
            row.before = b + " (" + hexBytes(before.subspan(span.offset, span.size)) + ")";
            row.after = a + " (" + hexBytes(after.subspan(span.offset, span.size)) + ")";
        }
        rowOfField.emplace(key, rows.size());
        rows.push_back(std::move(row));
    }
    // Changed bytes no field covers. The ranges do not overlap, so the one
    // holding a byte is the last that starts at or before it.
    auto spanEndAt = [&](std::uint64_t at) -> std::optional<std::uint64_t> {
        auto it = std::upper_bound(spans.begin(), spans.end(), at,
                                   [](std::uint64_t x, const Span& s) { return x < s.offset; });
        // Either no span starts at or before at, or the one that does ends at or before at.
        if (it == spans.begin() || at >= std::prev(it)->offset + std::prev(it)->size)
            return std::nullopt;
        return std::prev(it)->offset + std::prev(it)->size;
    };
    auto nextSpanStart = [&](std::uint64_t at) {
        auto it = std::upper_bound(spans.begin(), spans.end(), at,
                                   [](std::uint64_t x, const Span& s) { return x < s.offset; });
        return it == spans.end() ? std::numeric_limits<std::uint64_t>::max() : it->offset;
    };
    // Splits each run into pieces that no span covers. Example: run [100,110) against a span
    // [104,108) gives rows for bytes 100..103 and 108..109; the span's part was handled above.
    for (const auto& [b, e] : runs) {
        std::uint64_t at = b;
        while (at < e) {
            if (auto end = spanEndAt(at)) {
                at = std::min<std::uint64_t>(e, *end);
                continue;
            }
            const std::uint64_t stop = std::min<std::uint64_t>(e, nextSpanStart(at));
            rows.push_back({file,
                            "Bytes " + std::to_string(at) + ".." + std::to_string(stop - 1) +
                                ", shown in no field",
                            "", hexBytes(before.subspan(at, stop - at)),
                            hexBytes(after.subspan(at, stop - at)), ChangeKind::Normalisation});
            at = stop;
        }
    }
    // One row for a change of length, whatever the bytes in common hold.
    if (before.size() != after.size())
        rows.push_back({file, "File size", "", std::to_string(before.size()) + " bytes",
                        std::to_string(after.size()) + " bytes", ChangeKind::Normalisation});
    return rows;
}

} // namespace

const char* changeKindName(ChangeKind kind) {
    switch (kind) {
    case ChangeKind::Value:
        return "value";
    case ChangeKind::Normalisation:
        return "normalisation";
    case ChangeKind::EntryAdded:
        return "entry added";
    case ChangeKind::EntryRemoved:
        return "entry removed";
    case ChangeKind::EntryChanged:
        return "entry changed";
    case ChangeKind::Picture:
        return "picture";
    case ChangeKind::ChangedOutside:
        return "changed outside";
    }
    return "";
}

std::vector<ChangeRow> diffGameFile(GameFileKind kind, const std::string& file,
                                    std::span<const std::uint8_t> before,
                                    std::span<const std::uint8_t> after, const ExeLayout& layout) {
    // Any kind other than Executable is read as the state file.
    if (kind == GameFileKind::Executable)
        return diffBySpans(file, exeSpans(layout), readExe(before, file), readExe(after, file),
                           before, after);
    // The checksum range is placed by the shorter length, so it lies inside both versions.
    return diffBySpans(file, stateSpans(std::min(before.size(), after.size())),
                       readState(before, file), readState(after, file), before, after);
}

std::vector<ChangeRow> diffCollisionMesh(const std::string& file,
                                         std::span<const std::uint8_t> before,
                                         std::span<const std::uint8_t> after) {
    // Reads the four wheel records, three floats each, from their fixed offsets, and converts them
    // into the editor's tyre-position order.
    auto read = [&](std::span<const std::uint8_t> bytes) {
        Shown v;
        ByteReader r(bytes, file);
        float records[12];
        for (int w = 0; w < 4; ++w) {
            r.seek(kWheelRecordOffsets[w], "wheel positions");
            for (int k = 0; k < 3; ++k)
                records[3 * w + k] = r.f32("wheel positions");
        }
        tyrePositionsFromStored(records, v.set.TP);
        return v;
    };
    SpanList s;
    // Wheel w's floats a, b, c show in fields 3w+1, 3w+3, 3w+2.
    const int fieldOfFloat[3] = {1, 3, 2};
    for (int w = 0; w < 4; ++w)
        for (int k = 0; k < 3; ++k) {
            // Example: wheel 1's second float (k = 1) goes to field 3 * 1 + 3, that is LMDTP6,
            // rendered from TP[5].
            const int field = 3 * w + fieldOfFloat[k];
            s.add(kWheelRecordOffsets[w] + 4 * k, 4, num("LMDTP", field),
                  [field](const Shown& v) { return formatDecimal(v.set.TP[field - 1]); });
        }
    return diffBySpans(file, s.take(), read(before), read(after), before, after);
}

std::string describeRow(const ChangeRow& row) {
    // Rows with no field, such as the size row and the rows for uncovered bytes, show only their
    // label.
    return row.field.empty() ? row.label : row.label + " [" + row.field + "]";
}

} // namespace pitwright
