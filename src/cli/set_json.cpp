/*
 * Turns the editor's set-up into a JSON dump and applies a JSON of changes back onto it. toJson
 * writes every group, converting the game's Windows-1252 text to UTF-8. applyChanges works on
 * copies of the set, slots and images and sends each top-level key to a handler through eachKey.
 * The handlers check types and ranges with the as* helpers, and any refusal throws ChangesError.
 * The copies replace the editor's state only after every key has passed, so a refused change
 * leaves the editor untouched. Read-only keys are compared with a toJson snapshot, so an unedited
 * dump can be fed straight back.
 */
#include "set_json.h"

#include "app/text_encoding.h"
#include "game/tyre_brands.h"
#include "model/conversions.h"
#include "perf/driver_ops.h"
#include "wad/missing_textures.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>

namespace pitwright::cli {

namespace {

// Key names indexed by a camera value's slot; kCameraPrintOrder lists slots separately, so the key
// array's order need not match the order they are written in.
constexpr const char* kCameraKeys[kCameraValueCount] = {
    "X", "Z", "Y", "Dir", "Pitch", "Roll", "CarRear", "CarFront", "WheelsRear", "WheelsFront"};
// The order dump prints a camera's values in.
constexpr int kCameraPrintOrder[kCameraValueCount] = {
    CamX,    CamY,       CamZ,        CamDir,        CamPitch,
    CamRoll, CamCarRear, CamCarFront, CamWheelsRear, CamWheelsFront};

Json rgb(Rgb c) {
    return Json::array({c.r, c.g, c.b});
}

// The tcam record has no Y or Z entry, matching applyCamera, which refuses those keys for it.
Json cameraJson(const CameraRecord& record, bool tcam) {
    Json out = Json::object();
    for (int p : kCameraPrintOrder)
        if (!(tcam && (p == CamY || p == CamZ)))
            out[kCameraKeys[p]] = record.v[p];
    return out;
}

[[noreturn]] void refuse(const std::string& where, const std::string& what) {
    throw ChangesError(where + ": " + what);
}

// Checks the JSON type first, then the range on the signed or unsigned branch, so that a large
// unsigned value such as 3000000000 is refused rather than wrapped into an int.
int asInt(const Json& v, const std::string& where) {
    if (!v.is_number_integer())
        refuse(where, "expected an integer");
    if (v.is_number_unsigned()
            ? v.get<std::uint64_t>() > INT_MAX
            : (v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX))
        refuse(where, "number out of range");
    return static_cast<int>(v.get<std::int64_t>());
}

// A whole number the game's stored form holds.
int asIntIn(const Json& v, const std::string& where, const ValueRange& range) {
    const int value = asInt(v, where);
    if (!range.contains(value))
        refuse(where, "number out of range, " + rangeText(range));
    return value;
}

// Captures the range by value so the lambda can outlive the caller; asPair uses it as its
// per-element converter.
auto intIn(const ValueRange& range) {
    return [range](const Json& v, const std::string& where) { return asIntIn(v, where, range); };
}

// is_number also accepts integers, so 5 and 5.0 both pass and come back as doubles.
double asNumber(const Json& v, const std::string& where) {
    if (!v.is_number())
        refuse(where, "expected a number");
    double d = v.get<double>();
    if (!kFloatValueRange.contains(d))
        refuse(where, "number out of range, " + rangeText(kFloatValueRange));
    return d;
}

// A name for the game's files: JSON's Unicode turned into Windows-1252.
std::string asString(const Json& v, const std::string& where) {
    if (!v.is_string())
        refuse(where, "expected a text");
    auto bytes = utf8ToCp1252(v.get_ref<const std::string&>());
    if (!bytes)
        refuse(where, "holds a character the game's Windows-1252 text cannot hold");
    return *bytes;
}

// The reverse of asString, used when dumping stored names.
Json text(const std::string& bytes) {
    return cp1252ToUtf8(bytes);
}

Json texts(const std::vector<std::string>& list) {
    Json out = Json::array();
    for (const std::string& s : list)
        out.push_back(text(s));
    return out;
}

bool asBool(const Json& v, const std::string& where) {
    if (!v.is_boolean())
        refuse(where, "expected true or false");
    return v.get<bool>();
}

// The size must match exactly; returning v lets a call both check and pass the array on.
const Json& asArray(const Json& v, std::size_t size, const std::string& where) {
    if (!v.is_array() || v.size() != size)
        refuse(where, "expected an array of " + std::to_string(size) + " values");
    return v;
}

// All three components share one path in messages; each must be 0..255 after asInt's own checks.
Rgb asRgb(const Json& v, const std::string& where) {
    asArray(v, 3, where);
    std::uint8_t c[3];
    for (int i = 0; i < 3; ++i) {
        int value = asInt(v[i], where);
        if (value < 0 || value > 255)
            refuse(where, "colour components run from 0 to 255");
        c[i] = static_cast<std::uint8_t>(value);
    }
    return {c[0], c[1], c[2]};
}

// Element 0 becomes y and element 1 z, the same [y, z] order toJson writes HP and EW in.
template <typename T, typename F> YZ<T> asPair(const Json& v, const std::string& where, F convert) {
    asArray(v, 2, where);
    return {convert(v[0], where), convert(v[1], where)};
}

using Handler = std::function<void(const Json&, const std::string&)>;

// Runs each key of obj through its handler; any other key is refused.
void eachKey(const Json& obj, const std::string& where,
             const std::map<std::string, Handler>& handlers) {
    if (!obj.is_object())
        refuse(where, "expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        auto h = handlers.find(it.key());
        std::string path = where.empty() ? it.key() : where + "." + it.key();
        if (h == handlers.end())
            refuse(path, "unknown key");
        h->second(it.value(), path);
    }
}

// "cameras", "teams", "drivers": a full array, or an object keyed by index.
void eachIndexed(const Json& v, const std::string& where, int count,
                 const std::function<void(int, const Json&, const std::string&)>& apply) {
    if (v.is_array()) {
        if (v.size() != static_cast<std::size_t>(count))
            refuse(where, "expected " + std::to_string(count) + " entries");
        for (int i = 0; i < count; ++i)
            apply(i, v[i], where + "[" + std::to_string(i) + "]");
        return;
    }
    if (!v.is_object())
        refuse(where, "expected an array or an object keyed by index");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        auto index = parseIndex(key, count);
        if (!index)
            refuse(where + "." + key, "index must run from 0 to " + std::to_string(count - 1));
        apply(*index, it.value(), where + "[" + key + "]");
    }
}

// Passes only when the given value equals the dumped one, so a read-only key may be repeated
// unchanged but never edited.
void readOnly(const Json& given, const Json& current, const std::string& where) {
    if (given != current)
        refuse(where, "is read only");
}

// Only the keys present are changed; the slot text and the record's Slot are both set, and only to
// a name slotOffers accepts.
void applyTeam(TeamRecord& t, std::string& slot, const CarArchive& archive, int index,
               const Json& v, const std::string& where) {
    eachKey(
        v, where,
        {{"TN", [&](const Json& x, const std::string& p) { t.TN = asString(x, p); }},
         {"EN", [&](const Json& x, const std::string& p) { t.EN = asString(x, p); }},
         {"Slot",
          [&](const Json& x, const std::string& p) {
              std::string name = asString(x, p);
              if (!slotOffers(archive, name))
                  refuse(p, "\"" + name + "\" is not a carshape of the cars wad");
              slot = name;
              t.Slot = name;
          }},
         {"PQ", [&](const Json& x, const std::string& p) { t.PQ = asIntIn(x, p, kPowerRange); }},
         {"PR", [&](const Json& x, const std::string& p) { t.PR = asIntIn(x, p, kPowerRange); }},
         {"FA", [&](const Json& x, const std::string& p) { t.FA = asIntIn(x, p, kWord16Range); }},
         {"CG",
          [&](const Json& x, const std::string& p) {
              // The current count is accepted even when it is neither 6 nor 7, so an unedited dump
              // passes; any new count must be 6 or 7.
              int gears = asInt(x, p);
              if (gears != t.CG && gears != 6 && gears != 7)
                  refuse(p, "a gear count is 6 or 7");
              t.CG = gears;
          }},
         {"TT",
          [&, index](const Json& x, const std::string& p) {
              // The allowed brands depend on the team, hence index is captured by value for
              // brandInRange and the message.
              int brand = asInt(x, p);
              if (!brandInRange(index, brand))
                  refuse(p, "tyre brand of team " + std::to_string(index) + " runs from 0 to " +
                                std::to_string(maxBrandIndex(index)));
              t.TT = brand;
          }},
         {"AC", [&](const Json& x, const std::string& p) { t.AC = asRgb(x, p); }},
         {"RC", [&](const Json& x, const std::string& p) { t.RC = asRgb(x, p); }},
         {"HP", [&](const Json& x,
                    const std::string& p) { t.HP = asPair<int>(x, p, intIn(kFloatValueRange)); }},
         {"EW",
          [&](const Json& x, const std::string& p) { t.EW = asPair<double>(x, p, asNumber); }},
         {"TC", [&](const Json& x, const std::string& p) {
              // y and z are checked against different ranges, kTcYRange and kTcZRange.
              asArray(x, 2, p);
              t.TC = {asIntIn(x[0], p, kTcYRange), asIntIn(x[1], p, kTcZRange)};
          }}});
}

void applyDriver(DriverRecord& d, const Json& v, const std::string& where) {
    eachKey(
        v, where,
        {{"NB", [&](const Json& x, const std::string& p) { d.NB = asIntIn(x, p, kByteRange); }},
         {"DN", [&](const Json& x, const std::string& p) { d.DN = asString(x, p); }},
         {"QA", [&](const Json& x, const std::string& p) { d.QA = asIntIn(x, p, kWord16Range); }},
         {"QV", [&](const Json& x, const std::string& p) { d.QV = asIntIn(x, p, kWord16Range); }},
         {"RA", [&](const Json& x, const std::string& p) { d.RA = asIntIn(x, p, kWord16Range); }},
         {"RV", [&](const Json& x, const std::string& p) { d.RV = asIntIn(x, p, kWord16Range); }}});
}

// Handlers exist only for the keys this record may hold, so "Y" or "Z" on the tcam record falls to
// eachKey's unknown-key refusal; c is captured by reference and p by value.
void applyCamera(CameraRecord& c, bool tcam, const Json& v, const std::string& where) {
    std::map<std::string, Handler> handlers;
    for (int p = 0; p < kCameraValueCount; ++p)
        if (!(tcam && (p == CamY || p == CamZ)))
            handlers[kCameraKeys[p]] = [&c, p](const Json& x, const std::string& path) {
                c.v[p] = asIntIn(x, path, cameraValueRange(p));
            };
    eachKey(v, where, handlers);
}

void applySwitches(HighQualitySwitches& sw, const Json& v, const std::string& where) {
    // Without a recognised executable, a switch may still be given at its current value; only a
    // different value is refused.
    auto set = [&sw](bool& field) {
        return [&sw, &field](const Json& x, const std::string& p) {
            bool value = asBool(x, p);
            if (!sw.available && value != field)
                refuse(
                    p,
                    "the executable was not recognised, so the quality switches cannot be changed");
            field = value;
        };
    };
    // Copied before any switch handler runs, so "available" is compared with the value the set
    // started with.
    const bool available = sw.available;
    eachKey(v, where,
            {{"available",
              [available](const Json& x, const std::string& p) { readOnly(x, available, p); }},
             {"SWlod", set(sw.SWlod)},
             {"SWFtyre", set(sw.SWFtyre)},
             {"SWRtyre", set(sw.SWRtyre)},
             {"SWHelmet", set(sw.SWHelmet)}});
}

// Pairs as the pending list holds them: two teams, a team twice (its two
// portraits), or two drivers each given as driver + 20. Appended to what
// the overlays recorded.
void applyImageSwaps(TeamImages& images, const Json& v, const std::string& where) {
    // Examples: [3, 5] swaps teams 3 and 5's pictures, [3, 3] swaps team 3's two portraits, [20,
    // 21] swaps the portraits of drivers 0 and 1; a mixed pair such as [3, 25] is refused.
    if (!v.is_array())
        refuse(where, "expected a list of pairs");
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::string p = where + "[" + std::to_string(i) + "]";
        asArray(v[i], 2, p);
        int a = asInt(v[i][0], p), b = asInt(v[i][1], p);
        bool drivers = a >= kDriverSwapBase && b >= kDriverSwapBase &&
                       a < kDriverSwapBase + kDriverCount && b < kDriverSwapBase + kDriverCount;
        bool teams = a >= 0 && b >= 0 && a < kTeamCount && b < kTeamCount;
        if (drivers)
            swapDriverImages(images, a - kDriverSwapBase, b - kDriverSwapBase);
        else if (teams)
            swapTeamImages(images, a, b);
        else
            refuse(p, "a pair is two teams (0..10) or two drivers given as 20..41");
    }
}

} // namespace

// Accepts only 0 <= value < count: with count 11, "10" passes and "11" or "-1" gives nullopt.
std::optional<int> parseIndex(std::string_view text, int count) {
    auto value = parseInteger(text);
    if (!value || *value < 0 || *value >= count)
        return std::nullopt;
    return value;
}

// Produces the same layout applyChanges reads, so the output of one is valid input to the other.
Json toJson(const Editor& editor) {
    const TeamSet& s = editor.set;
    Json out;
    out["exe"] = {{"build", editor.layout.build},
                  {"layout", std::string(1, editor.layout.letter())}};
    out["switches"] = {{"available", s.switches.available},
                       {"SWlod", s.switches.SWlod},
                       {"SWFtyre", s.switches.SWFtyre},
                       {"SWRtyre", s.switches.SWRtyre},
                       {"SWHelmet", s.switches.SWHelmet}};
    out["wheel_reference"] = Json::array({s.wheelReference[0], s.wheelReference[1]});
    out["cockpit"] = {{"SW", Json::array({s.cockpit.SW[0], s.cockpit.SW[1], s.cockpit.SW[2]})},
                      {"DB", Json::array({s.cockpit.DB[0], s.cockpit.DB[1], s.cockpit.DB[2]})}};
    out["cameras"] = Json::array();
    for (int i = 0; i < kCameraCount; ++i)
        out["cameras"].push_back(cameraJson(s.cameras.records[i], i == kTCamRecord));
    out["chase"] = Json::array({s.cameras.chase[0], s.cameras.chase[1]});
    out["teams"] = Json::array();
    for (int i = 0; i < kTeamCount; ++i) {
        const TeamRecord& t = s.teams[i];
        // The slot shows the stored name, or its replacement when the archive lacks it.
        const std::string& slot = editor.slots.text[i].empty() ? t.Slot : editor.slots.text[i];
        out["teams"].push_back({{"TN", text(t.TN)},
                                {"EN", text(t.EN)},
                                {"Slot", text(slot)},
                                {"PQ", t.PQ},
                                {"PR", t.PR},
                                {"FA", t.FA},
                                {"CG", t.CG},
                                {"TT", t.TT},
                                {"AC", rgb(t.AC)},
                                {"RC", rgb(t.RC)},
                                {"HP", Json::array({t.HP.y, t.HP.z})},
                                {"EW", Json::array({t.EW.y, t.EW.z})},
                                {"TC", Json::array({t.TC.y, t.TC.z})}});
    }
    out["drivers"] = Json::array();
    for (const auto& d : s.drivers)
        out["drivers"].push_back({{"NB", d.NB},
                                  {"DN", text(d.DN)},
                                  {"QA", d.QA},
                                  {"QV", d.QV},
                                  {"RA", d.RA},
                                  {"RV", d.RV}});
    out["TP"] = Json::array();
    for (double v : s.TP)
        out["TP"].push_back(v);
    // A stored year outside 0..3 is dumped as the first choice and its labels.
    const int year = s.F1Year >= 0 && s.F1Year < 4 ? s.F1Year : 0;
    out["season_order"] = kYearOrderChoices[static_cast<std::size_t>(year)];
    out["slot_labels"] = yearOrderLabels(year);
    out["carshapes"] = texts(editor.archive.CarshapeList());
    // The rows the window's list shows, in its order.
    std::vector<std::string> missing;
    for (const MissingTextureRow& row : missingTextureRows(editor.archive.MissingTextureList()))
        missing.push_back(missingTextureLine(row));
    out["missing_textures"] = texts(missing);
    out["image_swaps"] = Json::array();
    for (const ImageSwap& swap : editor.images.pending)
        out["image_swaps"].push_back(Json::array({swap.a, swap.b}));
    return out;
}

// All edits go to copies; any refuse() throws before the copies are moved in.
void applyChanges(const Json& changes, Editor& editor) {
    TeamSet next = editor.set;
    CarshapeSlots slots = editor.slots;
    TeamImages images = editor.images;
    // Taken before any change, so read-only keys are compared with the state the call started
    // from.
    const Json current = toJson(editor);
    // Held back until every key has run, because the labels depend on the final season order.
    std::optional<Json> slotLabels;
    eachKey(
        changes, "",
        {{"exe", [&](const Json& x, const std::string& p) { readOnly(x, current["exe"], p); }},
         {"wheel_reference",
          [&](const Json& x, const std::string& p) { readOnly(x, current["wheel_reference"], p); }},
         {"switches",
          [&](const Json& x, const std::string& p) { applySwitches(next.switches, x, p); }},
         {"cockpit",
          [&](const Json& x, const std::string& p) {
              eachKey(x, p,
                      {{"SW",
                        [&](const Json& a, const std::string& q) {
                            asArray(a, 3, q);
                            for (int i = 0; i < 3; ++i)
                                next.cockpit.SW[i] = asNumber(a[i], q);
                        }},
                       {"DB", [&](const Json& a, const std::string& q) {
                            asArray(a, 3, q);
                            for (int i = 0; i < 3; ++i)
                                next.cockpit.DB[i] = asNumber(a[i], q);
                        }}});
          }},
         {"cameras",
          [&](const Json& x, const std::string& p) {
              eachIndexed(x, p, kCameraCount, [&](int i, const Json& v, const std::string& q) {
                  applyCamera(next.cameras.records[i], i == kTCamRecord, v, q);
              });
          }},
         {"chase",
          [&](const Json& x, const std::string& p) {
              asArray(x, 2, p);
              next.cameras.chase = {asIntIn(x[0], p, kCameraPosRange),
                                    asIntIn(x[1], p, kCameraPosRange)};
          }},
         {"teams",
          [&](const Json& x, const std::string& p) {
              eachIndexed(x, p, kTeamCount, [&](int i, const Json& v, const std::string& q) {
                  applyTeam(next.teams[i], slots.text[i], editor.archive, i, v, q);
              });
          }},
         {"drivers",
          [&](const Json& x, const std::string& p) {
              eachIndexed(x, p, kDriverCount, [&](int i, const Json& v, const std::string& q) {
                  applyDriver(next.drivers[i], v, q);
              });
          }},
         {"TP",
          [&](const Json& x, const std::string& p) {
              // TP must hold exactly 12 numbers, each within kFloatValueRange.
              asArray(x, 12, p);
              for (int i = 0; i < 12; ++i)
                  next.TP[i] = asNumber(x[i], p);
          }},
         {"season_order",
          [&](const Json& x, const std::string& p) {
              std::string choice = asString(x, p);
              auto found = std::find(kYearOrderChoices.begin(), kYearOrderChoices.end(), choice);
              if (found == kYearOrderChoices.end())
                  refuse(p, "expected \"2001 Order\" .. \"2004 Order\"");
              // The choice's position is the stored year, so "2003 Order" stores 2 if the choices
              // run 2001 to 2004 in order.
              next.F1Year = static_cast<int>(found - kYearOrderChoices.begin());
          }},
         {"slot_labels",
          // They follow season_order, which may stand later in the file.
          [&](const Json& x, const std::string&) { slotLabels = x; }},
         {"carshapes",
          [&](const Json& x, const std::string& p) { readOnly(x, current["carshapes"], p); }},
         {"missing_textures",
          [&](const Json& x, const std::string& p) {
              readOnly(x, current["missing_textures"], p);
          }},
         {"image_swaps",
          [&](const Json& x, const std::string& p) { applyImageSwaps(images, x, p); }}});
    // Compared against the labels of the new year: changing season_order to 2003 requires
    // slot_labels, if given, to equal yearOrderLabels(2).
    if (slotLabels)
        readOnly(*slotLabels, Json(yearOrderLabels(next.F1Year)), "slot_labels");
    // Reached only when no key was refused; the three members are replaced together.
    editor.set = std::move(next);
    editor.slots = std::move(slots);
    editor.images = std::move(images);
}

} // namespace pitwright::cli
