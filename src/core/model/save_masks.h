// The nine selection masks a team file begins with, their decoding into
// lists of items, and the save selection dialog's boxes and rules that
// produce them.
#pragma once

#include "model/team_set.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pitwright {

// Global mask bits.
inline constexpr std::uint16_t kGlobalChase = 1 << 0;
inline constexpr std::uint16_t kGlobalSteeringWheel = 1 << 1; // cockpit c3..c5
inline constexpr std::uint16_t kGlobalDashboard = 1 << 2;     // cockpit c0..c2
inline constexpr std::uint16_t kGlobalTyres = 1 << 3;         // wheel positions
inline constexpr int kGlobalItemCount = 4;

// Bits a mask can use: cameras 0..11, teams 0..10, global 0..3.
inline constexpr std::uint16_t kCameraMaskBits = 0x0FFF;
inline constexpr std::uint16_t kTeamMaskBits = 0x07FF;
inline constexpr std::uint16_t kGlobalMaskBits = 0x000F;

struct SaveMasks {
    std::uint16_t cameras = 0;
    std::uint16_t tcam = 0;
    std::uint16_t helmets = 0;
    std::uint16_t arms = 0;
    std::uint16_t rims = 0;
    std::uint16_t brands = 0;
    std::uint16_t global = 0;
    std::uint16_t wheels = 0;    // external steering wheel positions
    std::uint16_t carshapes = 0; // carshape names

    static SaveMasks all();
    // Bits beyond the items a mask can name dropped.
    SaveMasks limited() const;
    friend bool operator==(const SaveMasks&, const SaveMasks&) = default;
};

// The 1-based positions of the set bits among bits 0..itemCount-1, highest
// first.
std::vector<int> maskPositions(std::uint16_t mask, int itemCount);

// The decoded lists, in this order: camera records, T-cam teams, helmet
// teams, external steering wheel teams, arm teams, rim teams, tyre brand
// teams, global items, carshape name teams.
struct TChecks {
    std::array<std::vector<int>, 9> lists;
};
TChecks decodeMasks(const SaveMasks& masks);

inline constexpr const char* kSaveSelectionCaption = "Choose Datas to Save";
inline constexpr const char* kSelectAllCaption = "Select ALL";
inline constexpr const char* kUnselectAllCaption = "Unselect ALL";
inline constexpr int kCameraBoxCount = 13; // CBCam1..CBCam13; CBCam14 is "All"
inline constexpr int kTeamColumnCount = 7;

// One check box of the save selection, as the dialog lays it out.
struct SaveBoxInfo {
    enum class Kind { Camera, CameraAll, Team, RowAll, Global };
    std::string name;    // the widget's object name: "CBCam3", "CB47", "CBA41", "CBDash"
    std::string caption; // "Camera 1", "Helmets", "All", "DashBoard"
    std::string label;   // a person's name for it: "Save team 4 helmets"
    Kind kind = Kind::Camera;
    int row = -1;    // team of a Team or RowAll box
    int column = -1; // 0..6 of a Team box; 0..12 of a Camera box
};
// Every box: the 14 camera boxes, then per team its seven boxes and its
// "All", then the three global boxes.
const std::vector<SaveBoxInfo>& saveSelectionBoxes();
const SaveBoxInfo* findSaveBox(std::string_view name);
// The captions of the team rows, Label1..Label11: the teams' names in title case.
std::array<std::string, kTeamCount> saveSelectionLabels(const TeamSet& set);

// The ticks of the save selection: camera boxes CBCam1..CBCam13 (index 0..12:
// Cockpit, T-Cam, Camera 1..9, Camera 10, Chases), per team row the seven
// columns T-Cams, Helmets, St. Wheels, Arms, Rims, Type, Name, and the three
// global boxes. An "All" box is ticked exactly when every box it stands for
// is: each rule that sets boxes also sets their "All", so it is derived here
// rather than kept, and no guard against the rules calling each other is
// needed.
struct SaveSelection {
    std::array<bool, 13> cameraBoxes{};
    std::array<std::array<bool, 7>, kTeamCount> teamBoxes{};
    bool steeringWheel = false, dashboard = false, tyres = false;
    bool toggleState = false;     // true once everything was last selected
    bool selectAtNextShow = true; // set by every import

    bool allCameras() const;
    bool rowAll(int team) const;
    void setAllCameras(bool on);
    void setRow(int team, bool on);
    // Ticks or clears everything; the toggle button's two states.
    void setEverything(bool on);
    void toggle();
    // Showing the dialog after an import ticks everything once.
    void show();
    SaveMasks masks() const;

    // By box name: whether it is ticked; a person ticking or unticking it
    // (the box's rule runs: an "All" box sets the boxes it stands for).
    // Unknown names throw std::out_of_range.
    bool checked(std::string_view box) const;
    void click(std::string_view box, bool on);
    // The toggle button (LMDButton2): its caption and its press.
    std::string toggleCaption() const;
};

} // namespace pitwright
