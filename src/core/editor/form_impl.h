// The form's inside, shared by its source files: what each field stands for,
// the conversions of field texts, the undo history and the drag state.
#pragma once

#include "editor/form.h"
#include "preview/camera_codes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pitwright {

// What a field holds, with its index: camera field number, team, driver,
// pair member (t or t + 20), wheel field 1..12, cockpit axis 0..2.
enum class Role {
    Camera,       // camera grid field of the Cameras page (LMDEdit n)
    CameraDetail, // detail column of the hidden Details page
    Chase,        // LMDEdit101, LMDEdit102
    VirtualCam,   // LMDEdit104 .. LMDEdit154
    Placeholder,  // LMDEdit103
    Ratio,        // LMDEdit107
    SW,
    DB,
    TC,
    HP,
    EW,
    TP,
    TN,
    EN,
    PQ,
    PR,
    FA,
    BrandCaption, // PanelTT t+21
    BrandUpDown,  // UpDown t+1
    GearCaption,  // PanelCG t
    GearUpDown,   // UpDown t+12
    ArmSwatch,
    RimSwatch,
    TeamCaption, // team row captions of four pages
    RowCaption,  // camera row captions
    SlotCaption, // "Team 1" .. "Team 11"
    SeasonLabel, // Panel72 ..
    NB,
    DN,
    QA,
    QV,
    RA,
    RV,
    Sort,
    SwapDriver, // index 0, 1
    ImgDriver,  // index 0, 1
    ChangeItem,
    ChangeEvent,
    ChangeAmount,
    ImgTeam, // index 0, 1
    TeamOp,
    TeamOpLabel, // index 0, 1
    OpTeam,      // index 0, 1
    F1Year,
    Slot,
    DelTeam,
    Switch, // index 0..3: SWlod, SWFtyre, SWRtyre, SWHelmet
};

struct FieldRole {
    Role role;
    int index = 0;
};

// The role of each field of formFields(), in the same order.
const std::vector<FieldRole>& fieldRoles();

// Whole numbers as the fields take them: leading blanks and a sign allowed.
std::optional<int> parseWhole(std::string_view text);
// Decimals with "." whatever the locale; leading and trailing blanks allowed.
std::optional<double> parseDecimal(std::string_view text);
// The shortest plain decimal that reads back as the same double; never "-0"
// and never an exponent.
std::string formatDecimal(double value);

int quickButtonOfCode(int code, ChaseSide side);
// The number in a camera field's name ("LMDEdit115" -> 115), -1 if none.
int cameraFieldNumber(std::string_view name);

// Swatch colours as their text "#RRGGBB".
std::string colourText(std::uint32_t colour);
std::optional<std::uint32_t> parseColour(std::string_view text);

// How a field's text stands for its value.
enum class Conversion {
    None,    // shown only: captions, the placeholder, an operation's amount
    Whole,   // a whole number; a text that is not one does not convert
    Decimal, // a number with "." as its separator
    Name,    // a text kept as typed: names (their length is the widget's), the ratio
    List,    // a choice among items
    UpDown,  // an up-down's position
    Swatch,  // a colour
    Check    // a switch, on or off
};

// A field's text converted, as a binding writes it back.
struct FieldValue {
    const FieldState& state;
    int whole = 0;      // for Conversion::Whole
    double decimal = 0; // for Conversion::Decimal
};

// One kind of field, both ways: how the form shows it from the editor's data
// and how its text is written back into a TeamSet. Filling and collecting
// both walk these; enabled states and marks stay rules of the form.
struct Binding {
    Conversion conversion = Conversion::None;
    std::function<void(const Form::Impl&, int index, FieldState&)> show;
    // Empty for a field that holds no value of the TeamSet.
    std::function<void(TeamSet&, int index, const FieldValue&)> write;
};
const Binding& bindingOf(Role role);
Conversion conversionOf(Role role);
// Why field i cannot take the text: no number of its kind, or a value outside
// its range; nothing for a text it takes.
std::optional<std::string> textRefusal(std::size_t i, std::string_view text);

// Selects item `index` of a list, or its first item when there is no such item.
void chooseIndex(FieldState& s, int index);

struct Form::Impl {
    explicit Impl(Form& form);

    Form& f;
    Editor& e;
    std::vector<FieldState> fields;
    std::vector<FormObserver*> observers;
    bool switchFront = false; // the Switch button's caption: "Front Cam"
    int page = 0;

    // --- fields ---
    std::size_t indexOf(std::string_view name) const; // throws std::out_of_range
    FieldState& at(std::string_view name) { return fields[indexOf(name)]; }
    const FieldRole& roleOf(std::size_t i) const { return fieldRoles()[i]; }
    const FieldInfo& infoOf(std::size_t i) const { return formFields()[i]; }
    // The field rendered from the editor's data; choosers that hold no data
    // keep their choice.
    FieldState render(std::size_t i) const;
    // Re-renders the fields and reports those that changed.
    void refill();
    void refill(std::size_t i);
    void setField(std::size_t i, FieldState state);
    // Marks the field by whether its text converts (driver marks kept).
    void validate(std::size_t i);
    std::optional<int> whole(std::string_view name) const;
    std::optional<double> decimal(std::string_view name) const;
    void trackCamera(std::size_t i);
    void resetChoosers();
    void collectInto(TeamSet& set, bool skipInvalid) const;

    // --- notifications ---
    void fieldChanged(std::size_t i);
    void stateChanged();
    void redraw();
    void setStatus(const std::string& text);

    // --- rules ---
    void textChanged(std::size_t i);
    void cameraChange();
    void cameraClick(std::string_view name);
    void selectButton(int button);
    void quickCamera(int button);
    void highlightCameraRow();
    void highlightPreviewedTeam();
    void helmetChange(std::size_t i);
    void wheelPositionsChange();
    void cockpitChange(std::size_t i);
    void swatchClick(std::size_t i);
    void editColour(std::size_t i, std::optional<std::uint32_t> chosen);
    void brandChange(std::size_t i);
    void gearChange(std::size_t i);
    void teamNameChange(int team);
    void loadVirtualCamera();
    void refreshDriverNames();
    void carRefresh(int team);
    void slotChange(int team);
    void previewFromFields(); // camera values, wheels and cockpit
    void cockpitToPreview(bool steeringWheel);

    // --- undo ---
    struct Snapshot {
        std::string name;
        TeamSet set;
        CarshapeSlots slots;
        TeamImages images;
        DriverEditState drivers;
        PerfList perfList;
        std::vector<FieldState> fields;
    };
    std::vector<Snapshot> history;
    std::size_t current = 0;
    std::optional<std::size_t> applied;
    std::string mergeKey; // the field being typed into, "" when none
    Snapshot snapshot(const std::string& name) const;
    void clearHistory(bool appliedNow);
    // Records the state after a step; typing into `key` again merges.
    void commit(const std::string& name, const std::string& key = "");
    void restore(const Snapshot& s);

    // --- drags ---
    enum class Drag { None, Camera, Position, View };
    Drag drag = Drag::None;
    bool dragChanged = false;
    std::string dragField;
    int dragN = 0;
    bool dragPitch = false;
    int s0 = 0, s1 = 0;
    float startValue = 0;
    int viewButton = 0;
    int viewCode = 0;
    double turnFactor = 1;
    std::array<int, 5> viewStart{};
    void writeCamera(int n, int value);
};

} // namespace pitwright
