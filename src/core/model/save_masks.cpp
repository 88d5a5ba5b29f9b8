/*
 * Turns the save selection dialog's ticks into the nine 16-bit masks a team file begins with,
 * decodes masks into 1-based item lists, and describes every dialog box by widget name so callers
 * can query and click boxes by name. SaveSelection stores only the individual boxes; each "All"
 * box is computed from the boxes it covers and, when clicked, sets them. masks() maps camera boxes
 * to camera records, each team column to a mask whose bit t is team t, and the chase, wheel,
 * dashboard and tyre boxes to global bits.
 */
#include "model/save_masks.h"

#include "app/text.h"

#include <algorithm>
#include <stdexcept>

namespace pitwright {

// Aggregate order follows the field declarations (cameras, tcam, helmets, arms, rims, brands,
// global, wheels, carshapes), so the seventh value is the global mask.
SaveMasks SaveMasks::all() {
    return {kCameraMaskBits, kTeamMaskBits,   kTeamMaskBits, kTeamMaskBits, kTeamMaskBits,
            kTeamMaskBits,   kGlobalMaskBits, kTeamMaskBits, kTeamMaskBits};
}

// Clears bits no item can use: a cameras mask of 0xF00F becomes 0x000F.
SaveMasks SaveMasks::limited() const {
    SaveMasks m = *this;
    m.cameras &= kCameraMaskBits;
    for (std::uint16_t* team :
         {&m.tcam, &m.helmets, &m.arms, &m.rims, &m.brands, &m.wheels, &m.carshapes})
        *team &= kTeamMaskBits;
    m.global &= kGlobalMaskBits;
    return m;
}

// At most 16 bits are looked at. Mask 0b101 with 11 items gives {3, 1}; a zero mask gives an empty
// list.
std::vector<int> maskPositions(std::uint16_t mask, int itemCount) {
    std::vector<int> out;
    for (int bit = std::min(itemCount, 16) - 1; bit >= 0; --bit)
        if (mask & (1u << bit))
            out.push_back(bit + 1);
    return out;
}

// The list order differs from SaveMasks' field order: wheels come fourth, before arms.
TChecks decodeMasks(const SaveMasks& m) {
    TChecks c;
    c.lists[0] = maskPositions(m.cameras, kCameraCount);
    c.lists[1] = maskPositions(m.tcam, kTeamCount);
    c.lists[2] = maskPositions(m.helmets, kTeamCount);
    c.lists[3] = maskPositions(m.wheels, kTeamCount);
    c.lists[4] = maskPositions(m.arms, kTeamCount);
    c.lists[5] = maskPositions(m.rims, kTeamCount);
    c.lists[6] = maskPositions(m.brands, kTeamCount);
    c.lists[7] = maskPositions(m.global, kGlobalItemCount);
    c.lists[8] = maskPositions(m.carshapes, kTeamCount);
    return c;
}

namespace {
// Camera record of each camera box; -1 for the Chases box.
constexpr int kCameraBoxRecord[13] = {0, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, -1};
} // namespace

// Includes the Chases box, so the camera "All" is ticked only when chases are too.
bool SaveSelection::allCameras() const {
    return std::all_of(cameraBoxes.begin(), cameraBoxes.end(), [](bool b) { return b; });
}

// Expects team in 0..10; the index is not checked here.
bool SaveSelection::rowAll(int team) const {
    const auto& row = teamBoxes[static_cast<std::size_t>(team)];
    return std::all_of(row.begin(), row.end(), [](bool b) { return b; });
}

void SaveSelection::setAllCameras(bool on) {
    cameraBoxes.fill(on);
}
void SaveSelection::setRow(int team, bool on) {
    teamBoxes[static_cast<std::size_t>(team)].fill(on);
}

// Leaves toggleState alone; toggle and show keep it in step.
void SaveSelection::setEverything(bool on) {
    setAllCameras(on);
    for (int t = 0; t < kTeamCount; ++t)
        setRow(t, on);
    steeringWheel = dashboard = tyres = on;
}

// With toggleState false the first press ticks everything and flips the caption to unselect.
void SaveSelection::toggle() {
    setEverything(!toggleState);
    toggleState = !toggleState;
}

// After an import the first show ticks every box once; later shows keep the person's ticks until
// the next import.
void SaveSelection::show() {
    if (!selectAtNextShow)
        return;
    setEverything(true);
    toggleState = true;
    selectAtNextShow = false;
}

SaveMasks SaveSelection::masks() const {
    SaveMasks m;
    // Box order is not record order: box 1 (T-Cam) sets bit 11, box 11 (Camera 10) sets bit 1, and
    // box 12 (Chases) sets the global chase bit instead.
    for (int box = 0; box < 13; ++box) {
        if (!cameraBoxes[static_cast<std::size_t>(box)])
            continue;
        if (kCameraBoxRecord[box] < 0)
            m.global |= kGlobalChase;
        else
            m.cameras |= static_cast<std::uint16_t>(1u << kCameraBoxRecord[box]);
    }
    // Same order as a row's columns, so team 3's Helmets box sets bit 3 (0x0008) of helmets.
    std::uint16_t* columns[7] = {&m.tcam, &m.helmets, &m.wheels,   &m.arms,
                                 &m.rims, &m.brands,  &m.carshapes};
    for (int t = 0; t < kTeamCount; ++t)
        for (int c = 0; c < 7; ++c)
            if (teamBoxes[static_cast<std::size_t>(t)][static_cast<std::size_t>(c)])
                *columns[c] |= static_cast<std::uint16_t>(1u << t);
    if (steeringWheel)
        m.global |= kGlobalSteeringWheel;
    if (dashboard)
        m.global |= kGlobalDashboard;
    if (tyres)
        m.global |= kGlobalTyres;
    return m;
}

namespace {

constexpr const char* kCameraBoxCaptions[kCameraBoxCount] = {
    "Cockpit",  "T-Cam",    "Camera 1", "Camera 2", "Camera 3",  "Camera 4", "Camera 5",
    "Camera 6", "Camera 7", "Camera 8", "Camera 9", "Camera 10", "Chases"};
constexpr const char* kTeamColumnCaptions[kTeamColumnCount] = {
    "T-Cams", "Helmets", "St. Wheels", "Arms", "Rims", "Type", "Name"};
constexpr const char* kTeamColumnLabels[kTeamColumnCount] = {
    "T-cam position", "helmet position", "steering wheel position", "arm colour", "rim colour",
    "tyre brand",     "carshape name"};

// Team boxes are named CB plus 10 * team + column + 1, so team 4's Name column is CB47 and its
// "All" is CBA41; the last camera box, Chases, gets the label "Save chase cameras".
std::vector<SaveBoxInfo> buildBoxes() {
    using Kind = SaveBoxInfo::Kind;
    std::vector<SaveBoxInfo> boxes;
    for (int i = 0; i < kCameraBoxCount; ++i)
        boxes.push_back({"CBCam" + std::to_string(i + 1), kCameraBoxCaptions[i],
                         std::string("Save ") +
                             (i == kCameraBoxCount - 1 ? "chase cameras" : kCameraBoxCaptions[i]),
                         Kind::Camera, -1, i});
    boxes.push_back({"CBCam14", "All", "Save all cameras", Kind::CameraAll, -1, -1});
    for (int r = 0; r < kTeamCount; ++r) {
        const std::string team = "team " + std::to_string(r);
        for (int c = 0; c < kTeamColumnCount; ++c)
            boxes.push_back({"CB" + std::to_string(10 * r + c + 1), kTeamColumnCaptions[c],
                             "Save " + team + " " + kTeamColumnLabels[c], Kind::Team, r, c});
        boxes.push_back({"CBA" + std::to_string(10 * r + 1), "All",
                         "Save all of " + team + "'s values", Kind::RowAll, r, -1});
    }
    boxes.push_back(
        {"CBSTWheel", "Cockpit St. Wheel", "Save the cockpit steering wheel", Kind::Global, -1, 0});
    boxes.push_back({"CBDash", "DashBoard", "Save the dashboard", Kind::Global, -1, 1});
    boxes.push_back({"CBTyres", "Tyres", "Save the wheel positions", Kind::Global, -1, 2});
    return boxes;
}

// Unknown names throw std::out_of_range instead of returning null.
const SaveBoxInfo& saveBox(std::string_view name) {
    const SaveBoxInfo* box = findSaveBox(name);
    if (!box)
        throw std::out_of_range("no save selection box named " + std::string(name));
    return *box;
}

} // namespace

const std::vector<SaveBoxInfo>& saveSelectionBoxes() {
    // Built once, on first call; findSaveBox's pointers stay valid for the rest of the run.
    static const std::vector<SaveBoxInfo> boxes = buildBoxes();
    return boxes;
}

// Linear search; null when no box has the name.
const SaveBoxInfo* findSaveBox(std::string_view name) {
    for (const SaveBoxInfo& box : saveSelectionBoxes())
        if (box.name == name)
            return &box;
    return nullptr;
}

std::array<std::string, kTeamCount> saveSelectionLabels(const TeamSet& set) {
    std::array<std::string, kTeamCount> labels;
    for (std::size_t t = 0; t < labels.size(); ++t)
        labels[t] = titleCase(set.teams[t].TN);
    return labels;
}

// "All" boxes have no stored tick and are answered from the boxes they cover.
bool SaveSelection::checked(std::string_view name) const {
    const SaveBoxInfo& box = saveBox(name);
    switch (box.kind) {
    case SaveBoxInfo::Kind::Camera:
        return cameraBoxes[static_cast<std::size_t>(box.column)];
    case SaveBoxInfo::Kind::CameraAll:
        return allCameras();
    case SaveBoxInfo::Kind::Team:
        return teamBoxes[static_cast<std::size_t>(box.row)][static_cast<std::size_t>(box.column)];
    case SaveBoxInfo::Kind::RowAll:
        return rowAll(box.row);
    case SaveBoxInfo::Kind::Global:
        // Global columns: 0 steering wheel, 1 dashboard, 2 tyres.
        return box.column == 0 ? steeringWheel : box.column == 1 ? dashboard : tyres;
    }
    // Reached only by a kind value outside the enumerators.
    return false;
}

// Ticking a single box changes nothing else; its "All" follows on the next query.
void SaveSelection::click(std::string_view name, bool on) {
    const SaveBoxInfo& box = saveBox(name);
    switch (box.kind) {
    case SaveBoxInfo::Kind::Camera:
        cameraBoxes[static_cast<std::size_t>(box.column)] = on;
        break;
    case SaveBoxInfo::Kind::CameraAll:
        setAllCameras(on);
        break;
    case SaveBoxInfo::Kind::Team:
        teamBoxes[static_cast<std::size_t>(box.row)][static_cast<std::size_t>(box.column)] = on;
        break;
    case SaveBoxInfo::Kind::RowAll:
        setRow(box.row, on);
        break;
    case SaveBoxInfo::Kind::Global:
        (box.column == 0 ? steeringWheel : box.column == 1 ? dashboard : tyres) = on;
        break;
    }
}

std::string SaveSelection::toggleCaption() const {
    return toggleState ? kUnselectAllCaption : kSelectAllCaption;
}

} // namespace pitwright
