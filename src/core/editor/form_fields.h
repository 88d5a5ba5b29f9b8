// The window's fields by name: what kind of widget each is, on which page it
// stands, whether it takes numbers only, and the name a person knows it by.
// The window builds its widgets' names, accessible names and tooltips from
// this table; the command line takes the same names in --field.
#pragma once

#include "model/conversions.h"

#include <optional>
#include <string>
#include <vector>

namespace pitwright {

enum class FieldKind {
    Edit,    // a text field: LMDEdit n, LMDHP t, LMDTN t, LMDNB d, LMDEdit107 ...
    Swatch,  // a colour swatch: PanelAC t, PanelRC t (t + 20: the disabled "Car 2")
    Caption, // a caption the rules set: PanelTT n, PanelCG t, team captions
    UpDown,  // an up-down: UpDown 1..22
    List,    // a list to choose from: LMDSlot t, LMDF1Year, LMDTeam1 ...
    Check    // a check box: SWlod, SWFtyre, SWRtyre, SWHelmet
};

enum class Page { Cameras = 0, Positions, Teams, Drivers, Images, Details, Carshapes };

struct FieldInfo {
    std::string name;  // the widget's object name: "LMDHP24"
    std::string label; // a person's name for it: "Team 4 helmet Z"
    FieldKind kind = FieldKind::Edit;
    Page page = Page::Cameras;
    bool numeric = false; // takes only "-1234567890." from the keyboard
    int maxLength = 0;    // characters the field holds at most; 0: no limit
    // The values the game's files hold for a number field; none for texts and
    // for the virtual camera, which never reaches the game.
    std::optional<ValueRange> range;
};

// Every field, page by page in reading order.
const std::vector<FieldInfo>& formFields();
const FieldInfo* findField(const std::string& name);
// "Team 4 helmet Z [LMDHP24]": the tooltip and the accessible description.
std::string fieldTooltip(const FieldInfo& info);

// "Driver 3 number: 0 to 255" when the value lies outside the field's range.
std::optional<std::string> outOfRangeMessage(const FieldInfo& info, double value);

// The key filter of numeric fields: backspace or one of "-1234567890.".
bool numericKeyAccepted(char32_t c);

} // namespace pitwright
