/*
 * Builds the table of all form fields once: each page function appends its fields through a
 * Builder, in the page's reading order, and buildFields runs the pages as Cameras, Positions,
 * Teams, Drivers, Images, Details, Carshapes. formFields keeps the result in a function-local
 * static. findField indexes that static by name with string_view keys that point into the vector's
 * own strings, so the table is never changed after it is built. The other helpers turn a field
 * into its tooltip or out-of-range message, or filter keys for numeric fields.
 */
#include "editor/form_fields.h"

#include "model/team_set.h"

#include <string_view>
#include <unordered_map>

namespace pitwright {

namespace {

// Column captions of the camera grid, indexed by column c from 0 to 9. A cell's field number is
// base + 10 * c, so column 0 is X, and columns 6 to 9 are the detail columns that only the Details
// page uses.
const char* const kCameraColumns[10] = {"X",
                                        "Y",
                                        "Z",
                                        "direction",
                                        "pitch",
                                        "roll",
                                        "car details rear",
                                        "car details front",
                                        "wheels details rear",
                                        "wheels details front"};

// Builds a row's caption from its base number. The three special bases get names, and base 1 is
// shown as Camera 10. Any other base b becomes Camera b - 1, so base 2 is Camera 1 and base 10 is
// Camera 9.
std::string cameraRowName(int base) {
    switch (base) {
    case 105:
        return "Cockpit camera";
    case 106:
        return "T-Cam";
    case 104:
        return "Virtual camera";
    case 1:
        return "Camera 10";
    default:
        return "Camera " + std::to_string(base - 1);
    }
}

// Team and engine names fit the game's 13 bytes; driver names are cut to
// the game's width only when written.
constexpr int kNameFieldLength = 13;
constexpr int kDriverNameFieldLength = 32;

// Labels use the zero-based index as it is, so team(0) is "Team 0" and driver(0) is "Driver 0".
std::string team(int t) {
    return "Team " + std::to_string(t);
}
std::string driver(int d) {
    return "Driver " + std::to_string(d);
}

// Collects FieldInfo entries in the order they are added. add returns a reference to the new entry
// so the caller can set its range, but the reference is good only until the next add, because
// push_back may reallocate.
class Builder {
public:
    FieldInfo& add(std::string name, std::string label, FieldKind kind, Page page,
                   bool numeric = false, int maxLength = 0) {
        // The trailing {} leaves range empty; a caller that needs a range assigns it through the
        // returned reference.
        m_fields.push_back({std::move(name), std::move(label), kind, page, numeric, maxLength, {}});
        return m_fields.back();
    }
    // Moves the vector out and leaves the builder empty; buildFields calls it once, at the end.
    std::vector<FieldInfo> take() { return std::move(m_fields); }

private:
    std::vector<FieldInfo> m_fields;
};

// Adds one camera row's cells for columns firstColumn through lastColumn, both included. Example:
// base 2 and column 3 give LMDEdit32, labelled "Camera 1 direction". Only cells on the Cameras
// page are numeric, so detail cells on the Details page take any key.
void cameraRow(Builder& b, int base, int firstColumn, int lastColumn, Page page) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
        // The T-Cam's Y and Z live on the Positions page (team 0's T-cam).
        if (base == 106 && (c == 1 || c == 2))
            continue;
        // Ranges follow the column: columns 0 to 2 are positions, 3 to 5 are the angles direction,
        // pitch and roll, and 6 to 9 are detail values.
        FieldInfo& f = b.add("LMDEdit" + std::to_string(base + 10 * c),
                             cameraRowName(base) + " " + kCameraColumns[c], FieldKind::Edit, page,
                             page == Page::Cameras);
        // The virtual camera is the preview's own and takes any number.
        if (base != 104)
            f.range = c <= 2 ? kCameraPosRange : c <= 5 ? kCameraAngleRange : kCameraDetailRange;
    }
}

// The rows of the camera grid in the order the page shows them.
constexpr int kCameraRowBases[] = {105, 106, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1};

// Lays out the Cameras page in this order: the row captions, then six position and angle cells for
// each row in kCameraRowBases order, then the two chase fields, then the virtual camera row.
// LMDEdit103 is added straight after the T-Cam row, in place of its skipped Y and Z cells. Base
// 104 is not in kCameraRowBases, so the virtual row is added separately, at the end.
void camerasPage(Builder& b) {
    const Page p = Page::Cameras;
    // Row captions, clicked to show their camera.
    const std::pair<int, const char*> captions[] = {
        {25, "Cockpit"},       {14, "T-Cam"},      {15, "Camera 1"}, {16, "Camera 2"},
        {17, "Camera 3"},      {18, "Camera 4"},   {19, "Camera 5"}, {20, "Camera 6"},
        {21, "Camera 7"},      {22, "Camera 8"},   {23, "Camera 9"}, {24, "Camera 10"},
        {32, "Chase Cameras"}, {67, "Virtual Cam"}};
    // Each caption is named Panel plus the number paired with it; these numbers do not follow the
    // row order.
    for (const auto& [n, text] : captions)
        b.add("Panel" + std::to_string(n), std::string(text) + " row caption", FieldKind::Caption,
              p);
    for (int base : kCameraRowBases) {
        cameraRow(b, base, 0, 5, p);
        if (base == 106)
            b.add("LMDEdit103", "T-Cam Y and Z (on the Positions page)", FieldKind::Edit, p);
    }
    // The chase cameras get only a Y and a Z field, both numeric with the position range.
    b.add("LMDEdit101", "Chase cameras Y", FieldKind::Edit, p, true).range = kCameraPosRange;
    b.add("LMDEdit102", "Chase cameras Z", FieldKind::Edit, p, true).range = kCameraPosRange;
    cameraRow(b, 104, 0, 5, p);
}

// Lays out the Positions page: the steering wheel and dashboard X, Y and Z (LMDSW0..2, LMDDB0..2),
// then for each team its caption and three Y/Z pairs, then twelve wheel fields.
void positionsPage(Builder& b) {
    const Page p = Page::Positions;
    const char* xyz[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        b.add("LMDSW" + std::to_string(i), std::string("Steering wheel ") + xyz[i], FieldKind::Edit,
              p, true)
            .range = kFloatValueRange;
    for (int i = 0; i < 3; ++i)
        b.add("LMDDB" + std::to_string(i), std::string("Dashboard ") + xyz[i], FieldKind::Edit, p,
              true)
            .range = kFloatValueRange;
    for (int t = 0; t < kTeamCount; ++t) {
        b.add("Panel" + std::to_string(150 + t), team(t) + " name on the Positions page",
              FieldKind::Caption, p);
        // For each code, the Y field is named with t and the Z field with t + 20. Example: team
        // 4's helmet is LMDHP4 for Y and LMDHP24 for Z. Only the T-cam pair gets its own Y and Z
        // ranges.
        const std::pair<const char*, const char*> pairs[] = {
            {"TC", "T-cam"}, {"HP", "helmet"}, {"EW", "external steering wheel"}};
        for (const auto& [code, what] : pairs) {
            const bool tcam = std::string_view(code) == "TC";
            b.add(std::string("LMD") + code + std::to_string(t), team(t) + " " + what + " Y",
                  FieldKind::Edit, p, true)
                .range = tcam ? kTcYRange : kFloatValueRange;
            b.add(std::string("LMD") + code + std::to_string(t + 20), team(t) + " " + what + " Z",
                  FieldKind::Edit, p, true)
                .range = tcam ? kTcZRange : kFloatValueRange;
        }
    }
    // LMDTP1 to LMDTP12 run three to a wheel. Example: i = 7 gives wheel 6 / 3 + 1 = 3 and axis
    // xyz[6 % 3], which is X.
    for (int i = 1; i <= 12; ++i)
        b.add("LMDTP" + std::to_string(i),
              "Wheel " + std::to_string((i - 1) / 3 + 1) + " " + xyz[(i - 1) % 3], FieldKind::Edit,
              p, true)
            .range = kFloatValueRange;
}

// Lays out the Teams page in two passes over the teams. The first pass adds the captions, the
// colour swatches (car 2 at t + 20), and the tyre brand caption PanelTT t + 21 with its up-down
// UpDown t + 1. The second pass adds the edit fields and the gear count, whose up-downs start at
// UpDown12.
void teamsPage(Builder& b) {
    const Page p = Page::Teams;
    for (int t = 0; t < kTeamCount; ++t) {
        const std::string s = std::to_string(t);
        b.add("Panel" + std::to_string(46 + t), team(t) + " name on the Teams page",
              FieldKind::Caption, p);
        b.add("PanelAC" + s, team(t) + " arm colour", FieldKind::Swatch, p);
        b.add("PanelAC" + std::to_string(t + 20), team(t) + " arm colour, car 2", FieldKind::Swatch,
              p);
        b.add("PanelRC" + s, team(t) + " rim colour", FieldKind::Swatch, p);
        b.add("PanelRC" + std::to_string(t + 20), team(t) + " rim colour, car 2", FieldKind::Swatch,
              p);
        b.add("PanelTT" + std::to_string(t + 21), team(t) + " tyre brand", FieldKind::Caption, p);
        b.add("UpDown" + std::to_string(t + 1), team(t) + " tyre brand up-down", FieldKind::UpDown,
              p);
    }
    for (int t = 0; t < kTeamCount; ++t) {
        const std::string s = std::to_string(t);
        // Name fields are plain text limited to kNameFieldLength characters. The power and failure
        // fields have ranges but are not numeric, so the keyboard filter does not apply to them.
        b.add("LMDTN" + s, team(t) + " name", FieldKind::Edit, p, false, kNameFieldLength);
        b.add("LMDEN" + s, team(t) + " engine name", FieldKind::Edit, p, false, kNameFieldLength);
        b.add("LMDPQ" + s, team(t) + " qualifying power", FieldKind::Edit, p).range = kPowerRange;
        b.add("LMDPR" + s, team(t) + " race power", FieldKind::Edit, p).range = kPowerRange;
        b.add("LMDFA" + s, team(t) + " failure rate", FieldKind::Edit, p).range = kWord16Range;
        b.add("PanelCG" + s, team(t) + " gear count", FieldKind::Caption, p);
        b.add("UpDown" + std::to_string(t + 12), team(t) + " gear count up-down", FieldKind::UpDown,
              p);
    }
}

// For each driver, adds a number, a name and four ability values, each named by a two-letter code
// plus the driver index. After the drivers come the page's choosers and edits for swapping
// drivers, the bulk change, the ratio and the sort order; none of these has a range.
void driversPage(Builder& b) {
    const Page p = Page::Drivers;
    for (int d = 0; d < kDriverCount; ++d) {
        const std::string s = std::to_string(d);
        b.add("LMDNB" + s, driver(d) + " number", FieldKind::Edit, p).range = kByteRange;
        b.add("LMDDN" + s, driver(d) + " name", FieldKind::Edit, p, false, kDriverNameFieldLength);
        const std::pair<const char*, const char*> values[] = {{"QA", " qualifying ability"},
                                                              {"QV", " qualifying variation"},
                                                              {"RA", " race ability"},
                                                              {"RV", " race variation"}};
        for (const auto& [code, what] : values)
            b.add(std::string("LMD") + code + s, driver(d) + what, FieldKind::Edit, p).range =
                kDriverValueRange;
    }
    b.add("LMDSwapDriver1", "Driver to swap", FieldKind::List, p);
    b.add("LMDSwapDriver2", "Driver to swap with", FieldKind::List, p);
    b.add("LMDChangeItem", "Driver value to change", FieldKind::List, p);
    b.add("LMDChangeEvent", "Session to change", FieldKind::List, p);
    b.add("LMDChangeAmount", "Amount to change by", FieldKind::Edit, p);
    b.add("LMDEdit107", "BHP/ability ratio", FieldKind::Edit, p);
    b.add("LMDSort", "Sort the calculator by", FieldKind::List, p);
}

// Adds team captions from Panel115 on, then the team and driver choosers of the image swap.
void imagesPage(Builder& b) {
    const Page p = Page::Images;
    for (int t = 0; t < kTeamCount; ++t)
        b.add("Panel" + std::to_string(115 + t), team(t) + " name on the Images page",
              FieldKind::Caption, p);
    b.add("LMDImgTeam1", "Team whose images to swap", FieldKind::List, p);
    b.add("LMDImgTeam2", "Team to swap images with", FieldKind::List, p);
    b.add("LMDImgDriver1", "Driver whose portrait to swap", FieldKind::List, p);
    b.add("LMDImgDriver2", "Driver to swap the portrait with", FieldKind::List, p);
}

// Reuses the camera row layout for columns 6 to 9 only, so the names continue each row's
// numbering: base 2 gives LMDEdit62 to LMDEdit92. The virtual camera gets no detail cells, because
// 104 is not among the row bases.
void detailsPage(Builder& b) {
    for (int base : kCameraRowBases)
        cameraRow(b, base, 6, 9, Page::Details);
}

// For each team slot, adds two captions (Panel88 + t and Panel72 + t) and the carshape list
// LMDSlot t. Slot captions count from 1, while the list labels use team(t), which counts from 0.
void carshapesPage(Builder& b) {
    const Page p = Page::Carshapes;
    b.add("LMDTeamOp", "Team operation", FieldKind::List, p);
    b.add("Label1", "First team's part in the operation", FieldKind::Caption, p);
    b.add("Label2", "Second team's part in the operation", FieldKind::Caption, p);
    b.add("LMDTeam1", "First team of the operation", FieldKind::List, p);
    b.add("LMDTeam2", "Second team of the operation", FieldKind::List, p);
    b.add("LMDF1Year", "Season order of the team labels", FieldKind::List, p);
    for (int t = 0; t < kTeamCount; ++t) {
        b.add("Panel" + std::to_string(88 + t), "Team slot " + std::to_string(t + 1) + " caption",
              FieldKind::Caption, p);
        b.add("Panel" + std::to_string(72 + t),
              "Team slot " + std::to_string(t + 1) + " season label", FieldKind::Caption, p);
        b.add("LMDSlot" + std::to_string(t), team(t) + " carshape", FieldKind::List, p);
    }
    b.add("LMDDelTeam", "Carshape to delete", FieldKind::List, p);
    b.add("SWlod", "Force best carshapes", FieldKind::Check, p);
    b.add("SWFtyre", "Force best front tyres", FieldKind::Check, p);
    b.add("SWRtyre", "Force best rear tyres", FieldKind::Check, p);
    b.add("SWHelmet", "Force best helmets", FieldKind::Check, p);
}

// The order of these calls is the order of formFields(), and fieldRoles() follows that order entry
// for entry. Moving a page here therefore moves its entries in that table too.
std::vector<FieldInfo> buildFields() {
    Builder b;
    camerasPage(b);
    positionsPage(b);
    teamsPage(b);
    driversPage(b);
    imagesPage(b);
    detailsPage(b);
    carshapesPage(b);
    return b.take();
}

} // namespace

// Built on the first call; C++11 makes the initialisation of a function-local static thread-safe,
// and the returned reference stays valid for the rest of the program.
const std::vector<FieldInfo>& formFields() {
    static const std::vector<FieldInfo> fields = buildFields();
    return fields;
}

const FieldInfo* findField(const std::string& name) {
    // The keys are views into the names stored in the static field vector, which lives as long as
    // this map. emplace keeps the first entry for a key, so if two fields shared a name, only the
    // first would be found.
    static const std::unordered_map<std::string_view, const FieldInfo*> byName = [] {
        std::unordered_map<std::string_view, const FieldInfo*> m;
        for (const FieldInfo& f : formFields())
            m.emplace(f.name, &f);
        return m;
    }();
    // The std::string argument converts to a string_view for the lookup; an unknown name gives
    // nullptr.
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

std::optional<std::string> outOfRangeMessage(const FieldInfo& info, double value) {
    // There is no message when the field has no range or the value lies inside it.
    if (!info.range || info.range->contains(value))
        return std::nullopt;
    return info.label + ": " + rangeText(*info.range);
}

std::string fieldTooltip(const FieldInfo& info) {
    return info.label + " [" + info.name + "]";
}

// Backspace passes, and any other key must be one of the listed characters, checked one at a time.
// Where a character stands is not checked, so "1-2." passes key by key.
bool numericKeyAccepted(char32_t c) {
    if (c == U'\b')
        return true;
    for (char k : std::string_view("-1234567890."))
        if (c == static_cast<char32_t>(k))
            return true;
    return false;
}

} // namespace pitwright
