// The rules that run when a field changes or is clicked, the camera and team
// selection of the window, and CarRefresh, which hands a team to the preview.
#include "editor/form_impl.h"

#include "app/text.h"
#include "game/tyre_brands.h"
#include "model/conversions.h"

#include <stdexcept>
#include <utility>

namespace pitwright {

namespace {

// Casts an int index for subscripting standard containers.
std::size_t idx(int i) {
    return static_cast<std::size_t>(i);
}

// The rules leave a field alone while its text is empty or a lone minus.
bool ruleText(const std::string& text) {
    return !text.empty() && text != "-";
}

} // namespace

// --- camera state ---------------------------------------------------------------

void Form::Impl::highlightCameraRow() {
    // Does nothing before the first picture. Otherwise it normalises the camera code through
    // cameraCodeOf, stores it back and lights one row, or none when no branch matches. Example:
    // code 3, captioned Camera 2, lights rows[3].
    if (e.settledCount <= 0)
        return;
    int code = cameraCodeOf(f.m_preview.cameraCode);
    f.m_preview.cameraCode = code;
    auto& rows = f.m_highlights.cameraRows;
    rows.fill(false);
    // Rows in caption order: chase, Camera 10, Camera 1..9, Cockpit, T-Cam, Virtual.
    if (code == 101)
        rows[0] = true;
    else if (code >= 1 && code <= 10)
        rows[idx(code)] = true;
    else if (code == 105)
        rows[11] = true;
    else if (code == 106)
        rows[12] = true;
    else if (code == 104)
        rows[13] = true;
    stateChanged();
}

void Form::Impl::highlightPreviewedTeam() {
    // Only previewedTeam's row is lit; every other team's highlight is cleared.
    for (int t = 0; t < kTeamCount; ++t)
        f.m_highlights.teams[idx(t)] = t == f.m_preview.previewedTeam;
    stateChanged();
}

void Form::Impl::selectButton(int button) {
    f.m_highlights.quickCamera = button;
    stateChanged();
}

void Form::Impl::cameraChange() {
    // The code is the number in m_lastCameraField's name, so that field must already be set; a
    // name with no number gives -1.
    setStatus("");
    f.m_preview.cameraCode = cameraFieldNumber(f.m_lastCameraField);
    stateChanged();
    redraw();
}

void Form::Impl::cameraClick(std::string_view name) {
    // Skips before the first picture, or when the clicked field is empty or a lone minus. The
    // camera code is read from m_lastCameraField, not from the clicked name, and the quick button
    // is chosen from that code and the chase side.
    if (e.settledCount <= 0 || !ruleText(fields[indexOf(name)].text))
        return;
    setStatus("");
    f.m_preview.cameraCode = cameraFieldNumber(f.m_lastCameraField);
    selectButton(quickButtonOfCode(f.m_preview.cameraCode, f.m_preview.chaseSide));
    highlightCameraRow();
    redraw();
}

void Form::Impl::quickCamera(int b) {
    // Maps quick buttons 0 to 14 to camera codes. Button 0 is Cockpit (105) and button 1 is T-Cam
    // (106). Buttons 2 to 10 keep their number, which is the code of Camera 1 to 9. Button 11 is
    // Camera 10 (code 1), buttons 12 and 13 are the rear and front chase camera (101), and button
    // 14 is virtual (104). Example: button 5 gives code 5 and the field LMDEdit5.
    if (b < 0 || b > 14)
        return;
    int code = b;
    if (b == 0)
        code = 105;
    else if (b == 1)
        code = 106;
    else if (b == 11)
        code = 1;
    else if (b == 12 || b == 13) {
        code = 101;
        f.m_preview.chaseSide = b == 13 ? ChaseSide::Front : ChaseSide::Rear;
    } else if (b == 14)
        code = 104;
    f.m_preview.cameraCode = code;
    f.m_lastCameraField = "LMDEdit" + std::to_string(code);
    selectButton(b);
    highlightCameraRow();
    redraw();
}

// --- per-team values and the preview ----------------------------------------------

void Form::Impl::carRefresh(int t) {
    // Hands team t to the preview. The helmet pair is taken in hundredths, the external wheel pair
    // divided by 200 plus the set's wheel reference, and the T-cam pair as whole numbers. Each
    // pair is taken only when both fields convert; otherwise the preview keeps its previous pair.
    // Example: LMDHP4 = 150 gives hy = 1.5.
    if (t < 0 || t >= kTeamCount)
        return;
    PreviewState& p = f.m_preview;
    setStatus("");
    p.previewedTeam = t;
    const std::string s = std::to_string(t), z = std::to_string(t + 20);
    if (auto y = whole("LMDHP" + s), zz = whole("LMDHP" + z); y && zz) {
        p.hy = static_cast<float>(*y / 100.0);
        p.hz = static_cast<float>(*zz / 100.0);
    }
    if (auto y = decimal("LMDEW" + s), zz = decimal("LMDEW" + z); y && zz) {
        p.ey = static_cast<float>(*y / 200.0 + e.set.wheelReference[0]);
        p.ez = static_cast<float>(*zz / 200.0 + e.set.wheelReference[1]);
    }
    if (auto y = whole("LMDTC" + s), zz = whole("LMDTC" + z); y && zz) {
        p.ty = *y;
        p.tz = *zz;
    }
    // Components are divided by 256, so 0xFF gives 255/256, about 0.996.
    auto rgba = [](std::uint32_t c) {
        return std::array<float, 4>{static_cast<float>((c >> 16) & 0xFF) / 256.0f,
                                    static_cast<float>((c >> 8) & 0xFF) / 256.0f,
                                    static_cast<float>(c & 0xFF) / 256.0f, 1.0f};
    };
    p.rimColour = rgba(at("PanelRC" + s).colour);
    p.armColour = rgba(at("PanelAC" + s).colour);
    p.tyreBrand = at("UpDown" + std::to_string(t + 1)).position;
    // The wheels always reload; the body reloads only when the slot's selected index differs from
    // the last one shown.
    p.reloadWheels = true;
    const FieldState& slot = at("LMDSlot" + s);
    if (slot.index != p.lastCarshape)
        p.reloadBody = true;
    // A negative index, meaning nothing is chosen, falls back to the slot's text.
    p.carshape = slot.index >= 0 ? slot.items[idx(slot.index)] : slot.text;
    p.lastCarshape = slot.index;
    highlightPreviewedTeam();
    redraw();
}

void Form::Impl::helmetChange(std::size_t i) {
    // Handles a change to either member of a T-cam, helmet or external wheel pair. The code is
    // read from characters 3 and 4 of the name (LMDHP24 gives HP). A role index above 10 marks the
    // Z member, so 24 belongs to team 4.
    if (e.settledCount <= 0 || !ruleText(fields[i].text))
        return;
    const FieldInfo& info = infoOf(i);
    const std::string code = info.name.substr(3, 2);
    const int m = roleOf(i).index;
    const int team = m > 10 ? m - 20 : m;
    const std::string y = "LMD" + code + std::to_string(team);
    const std::string z = "LMD" + code + std::to_string(team + 20);
    PreviewState& p = f.m_preview;
    // EW values convert as decimals, HP and TC values as whole numbers; either way the rule stops
    // unless both members convert.
    if (code == "EW") {
        auto a = decimal(y), b = decimal(z);
        if (!a || !b)
            return;
        if (team == p.previewedTeam) {
            p.ey = static_cast<float>(*a / 200.0 + e.set.wheelReference[0]);
            p.ez = static_cast<float>(*b / 200.0 + e.set.wheelReference[1]);
        }
    } else {
        auto a = whole(y), b = whole(z);
        if (!a || !b)
            return;
        if (code == "HP" && team == p.previewedTeam) {
            p.hy = static_cast<float>(*a / 100.0);
            p.hz = static_cast<float>(*b / 100.0);
        }
        // A T-cam change makes the T-Cam the current camera, whichever team it belongs to.
        if (code == "TC") {
            if (team == p.previewedTeam) {
                p.ty = *a;
                p.tz = *b;
            }
            f.m_lastCameraField = "LMDEdit106";
            p.cameraCode = 106;
            stateChanged();
        }
    }
    // For a team that is not being previewed, carRefresh switches the preview to that team and
    // redraws.
    if (team == p.previewedTeam)
        redraw();
    else
        carRefresh(team); // takes the pair from its fields
}

void Form::Impl::wheelPositionsChange() {
    // Wheel w reads LMDTP 3w+1 to 3w+3 as X, Y and Z, divides each by 100 and stores them in the
    // order (x, z, y). Example: wheel 1 reads LMDTP4, LMDTP5 and LMDTP6.
    for (int w = 0; w < 4; ++w) {
        auto x = decimal("LMDTP" + std::to_string(3 * w + 1));
        auto y = decimal("LMDTP" + std::to_string(3 * w + 2));
        auto z = decimal("LMDTP" + std::to_string(3 * w + 3));
        if (!x || !y || !z)
            break; // the wheels before it stay handed over
        f.m_preview.wheels[idx(w)] = {static_cast<float>(*x / 100), static_cast<float>(*z / 100),
                                      static_cast<float>(*y / 100)};
    }
    redraw();
}

void Form::Impl::cockpitToPreview(bool steeringWheel) {
    // Shifts and scales each axis into preview units; for example, a steering wheel Y of 90 maps
    // to 0. Nothing changes unless all three fields convert.
    PreviewState& p = f.m_preview;
    const std::string code = steeringWheel ? "LMDSW" : "LMDDB";
    auto x = decimal(code + "0"), y = decimal(code + "1"), z = decimal(code + "2");
    if (!x || !y || !z)
        return;
    if (steeringWheel)
        p.cockpitWheel = {static_cast<float>(*x / 100), static_cast<float>(*z / 100),
                          static_cast<float>((*y - 90) / 100)};
    else
        p.dashboard = {static_cast<float>((*x - 0.6) / 200), static_cast<float>((*z - 3) / 200),
                       static_cast<float>((*y - 63) / 100)};
}

void Form::Impl::cockpitChange(std::size_t i) {
    // Also skips a text that starts with '.'. It then makes the cockpit camera current, so the
    // change is seen from there.
    const std::string& text = fields[i].text;
    if (e.settledCount <= 0 || !ruleText(text) || text.front() == '.')
        return;
    cockpitToPreview(infoOf(i).name.substr(3, 2) == "SW");
    f.m_lastCameraField = "LMDEdit105";
    cameraClick("LMDEdit105");
}

void Form::Impl::previewFromFields() {
    // Brings the whole preview into line with the fields: each field goes through trackCamera,
    // then the wheels and both cockpit parts are handed over. settledCount is restored right after
    // the wheels.
    for (std::size_t i = 0; i < fields.size(); ++i)
        trackCamera(i);
    const int settled = e.settledCount;
    e.settledCount = 1; // the conversions, without their redraws mattering
    wheelPositionsChange();
    e.settledCount = settled;
    cockpitToPreview(true);
    cockpitToPreview(false);
}

void Form::Impl::swatchClick(std::size_t i) {
    // A swatch's role index is t for car 1 and t + 20 for car 2; an index of kTeamCount or more
    // does nothing.
    const int team = roleOf(i).index;
    if (team < kTeamCount)
        carRefresh(team);
}

void Form::Impl::editColour(std::size_t i, std::optional<std::uint32_t> chosen) {
    // With no colour chosen, only the refresh runs. The top byte is dropped, so 0xFF123456 is
    // stored as 0x123456.
    if (chosen) {
        FieldState s = fields[i];
        // Pure black would read as "no colour" in the game: it is kept as (1, 1, 1).
        s.colour = *chosen == 0 ? 0x010101u : (*chosen & 0xFFFFFFu);
        s.text = colourText(s.colour);
        setField(i, s);
    }
    swatchClick(i);
}

void Form::Impl::brandChange(std::size_t i) {
    // The caption shows the brand for the up-down's position, or nothing when the position lies
    // outside BrandNames. The team's preview is then refreshed, since the tyre brand is part of
    // it.
    const int t = roleOf(i).index;
    const int pos = fields[i].position;
    FieldState& caption = at("PanelTT" + std::to_string(t + 21));
    FieldState c = caption;
    c.text = pos >= 0 && idx(pos) < BrandNames.size() ? BrandNames[idx(pos)] : "";
    setField(indexOf("PanelTT" + std::to_string(t + 21)), c);
    setStatus("");
    carRefresh(t);
}

void Form::Impl::gearChange(std::size_t i) {
    // The gear caption shows the up-down's position as a number; the preview is not refreshed.
    const int t = roleOf(i).index;
    const std::size_t c = indexOf("PanelCG" + std::to_string(t));
    FieldState s = fields[c];
    s.text = std::to_string(fields[i].position);
    setField(c, s);
    setStatus("");
}

void Form::Impl::loadVirtualCamera() {
    // Reloads six virtual camera values from the program settings, using the defaults when a value
    // is unset, into the set and into LMDEdit104, 114 up to 154. Each field is changed and
    // validated in place, the result is swapped out, and the old state is put back, so setField
    // compares against the previous state.
    for (int k = 0; k < 6; ++k) {
        const std::string text =
            e.settings.string(SettingsPlace::Program, settings_defaults::VirtualCamNames[k],
                              settings_defaults::VirtualCam[k]);
        e.set.cameras.virtualCam[idx(k)] = text;
        const std::size_t i = indexOf("LMDEdit" + std::to_string(104 + 10 * k));
        // Marked before the window hears of it, so it shows the mark too.
        const FieldState before = fields[i];
        fields[i].text = text;
        validate(i);
        FieldState s = std::exchange(fields[i], before);
        setField(i, s);
    }
}

void Form::Impl::teamNameChange(int t) {
    // Every team name change first reloads the virtual camera. An empty name is not written to the
    // set, and the team's captions on the Teams, Positions and Images pages (Panel 46, 150 and 115
    // plus t) are re-rendered.
    loadVirtualCamera();
    const std::string& text = fields[indexOf("LMDTN" + std::to_string(t))].text;
    if (!text.empty())
        e.set.teams[idx(t)].TN = text;
    for (int first : {46, 150, 115})
        refill(indexOf("Panel" + std::to_string(first + t)));
}

void Form::Impl::refreshDriverNames() {
    // The selection is kept across BuildDriverList and put back, so the rebuild does not change
    // which drivers are chosen.
    auto kept = e.drivers.selection;
    BuildDriverList(e.set, e.drivers, e.perfList);
    e.drivers.selection = kept;
    stateChanged();
}

void Form::Impl::slotChange(int t) {
    // Refreshes the preview, then stores the slot's text both in the editor's slots and in the
    // team. If the archive has an index, the carshapes' textures are checked; a true result asks
    // the form to show missing textures. A FileError is shown as a message instead of propagating.
    const FieldState& slot = fields[indexOf("LMDSlot" + std::to_string(t))];
    carRefresh(t);
    e.slots.text[idx(t)] = slot.text;
    e.set.teams[idx(t)].Slot = slot.text;
    if (!e.archive.hasIndex())
        return;
    try {
        if (e.archive.CheckCarshapeTextures(e.wadPath(), teamCarshapes(e.set),
                                            gp4TextureNameReader(), e.settledCount, e.dialogs))
            f.missingTexturesWanted();
    } catch (const FileError& err) {
        e.dialogs.showMessage(err.what());
    }
}

// The change rule of each field, after its text was replaced.
void Form::Impl::textChanged(std::size_t i) {
    // Runs the rule for the field's role; setText calls it after the new text is stored and
    // validated. Most rules act only once settledCount is positive.
    const FieldRole& r = roleOf(i);
    const std::string& text = fields[i].text;
    const bool settled = e.settledCount > 0;
    switch (r.role) {
    case Role::Camera:
    case Role::Chase:
    case Role::VirtualCam:
        if (settled && ruleText(text))
            cameraChange();
        return;
    case Role::TC:
    case Role::HP:
    case Role::EW:
        helmetChange(i);
        return;
    case Role::TP:
        if (settled && ruleText(text))
            wheelPositionsChange();
        return;
    case Role::SW:
    case Role::DB:
        cockpitChange(i);
        return;
    case Role::TN:
        teamNameChange(r.index);
        return;
    case Role::PQ:
    // An empty text skips entering the powers but still recalculates; if either power field is
    // marked invalid, the step returns before any recalculation.
    case Role::PR: {
        if (!settled)
            return;
        const std::string s = std::to_string(r.index);
        const std::string& pq = at("LMDPQ" + s).text;
        const std::string& pr = at("LMDPR" + s).text;
        if (!text.empty()) {
            if (at("LMDPQ" + s).mark == FieldMark::Invalid ||
                at("LMDPR" + s).mark == FieldMark::Invalid)
                return; // marked; the calculator keeps its figures
            enterTeamPowers(e.set, r.index, pq, pr, e.dialogs);
        }
        PerfCalc(e.set, e.perfList);
        stateChanged();
        return;
    }
    case Role::NB:
        if (settled) {
            // The driver mark is set before validate, which keeps driver marks when it re-marks
            // the field.
            e.drivers.mark(r.index, DriverField::NB);
            validate(i);
            fieldChanged(i);
        }
        return;
    case Role::QA:
    case Role::QV:
    case Role::RA:
    case Role::RV: {
        if (!settled)
            return;
        if (!text.empty()) {
            if (fields[i].mark == FieldMark::Invalid)
                return; // marked; the data keep their value
            // Maps the role to the matching DriverField.
            const DriverField df = r.role == Role::QA   ? DriverField::QA
                                   : r.role == Role::QV ? DriverField::QV
                                   : r.role == Role::RA ? DriverField::RA
                                                        : DriverField::RV;
            enterDriverValue(e.set, e.drivers, r.index, df, text, e.dialogs);
            validate(i);
            fieldChanged(i);
        }
        PerfCalc(e.set, e.perfList);
        stateChanged();
        return;
    }
    case Role::DN:
        if (!settled)
            return;
        driverNameChange(e.set, e.drivers, e.perfList, r.index, text);
        validate(i);
        fieldChanged(i);
        // After a rename, the four driver choosers are re-rendered so they show the new name.
        for (const char* name :
             {"LMDSwapDriver1", "LMDSwapDriver2", "LMDImgDriver1", "LMDImgDriver2"})
            refill(indexOf(name));
        stateChanged();
        return;
    case Role::Ratio:
        // The ratio text is stored even before the first picture; ratioChangeRecalculates decides
        // whether the calculator reruns.
        e.set.PerfRatio = text;
        if (settled && ratioChangeRecalculates(text)) {
            PerfCalc(e.set, e.perfList);
            stateChanged();
        }
        return;
    default:
        return;
    }
}

// --- Form: what the window forwards ---------------------------------------------------

void Form::setText(const std::string& name, const std::string& text) {
    // Routes a text by widget kind: up-downs and check boxes parse a whole number into
    // setPosition, lists look for a matching item, and swatches parse #RRGGBB. Disabled fields,
    // captions and unparsable texts throw std::invalid_argument; an unknown name throws from
    // indexOf.
    Impl& m = *m_impl;
    const std::size_t i = m.indexOf(name);
    const FieldInfo& info = m.infoOf(i);
    if (!m.fields[i].enabled)
        throw std::invalid_argument(name + " is disabled and takes no text");
    switch (info.kind) {
    case FieldKind::Caption:
        throw std::invalid_argument(name + " is a caption and takes no text");
    case FieldKind::UpDown:
    case FieldKind::Check: {
        auto v = parseWhole(text);
        if (!v)
            throw std::invalid_argument(name + " takes a whole number, not '" + text + "'");
        setPosition(name, *v);
        return;
    }
    case FieldKind::List: {
        // An exact match wins over a case-insensitive one: with items "Ab" and "ab", the text "ab"
        // picks the second.
        const auto& items = m.fields[i].items;
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k] == text) {
                choose(name, static_cast<int>(k));
                return;
            }
        for (std::size_t k = 0; k < items.size(); ++k)
            if (equalsNoCase(items[k], text)) {
                choose(name, static_cast<int>(k));
                return;
            }
        throw std::invalid_argument("'" + text + "' is not one of the choices of " + name);
    }
    case FieldKind::Swatch: {
        auto c = parseColour(text);
        if (!c)
            throw std::invalid_argument(name + " takes a colour as #RRGGBB, not '" + text + "'");
        m.mergeKey.clear();
        m.editColour(i, *c);
        m.commit("Colour of " + info.label);
        return;
    }
    case FieldKind::Edit:
        break;
    }
    // Typing into a different field ends the merge, so its first keystroke starts a new undo step;
    // typing into the same name keeps merging through commit's key.
    if (m.mergeKey != name)
        m.mergeKey.clear();
    FieldState s = m.fields[i];
    // A paste is cut to what the field holds, as the window's field cuts it.
    s.text = info.maxLength > 0 && text.size() > static_cast<std::size_t>(info.maxLength)
                 ? text.substr(0, static_cast<std::size_t>(info.maxLength))
                 : text;
    // The order matters: the text is marked first, camera fields are tracked, the window hears of
    // the change, the field's rule runs, and only then is the step committed. During a drag the
    // step is only flagged, with no commit.
    m.fields[i] = s;
    m.validate(i);
    m.trackCamera(i);
    m.fieldChanged(i);
    m.textChanged(i);
    if (m.drag == Impl::Drag::None)
        m.commit("Typing in " + info.label, name);
    else
        m.dragChanged = true;
}

void Form::click(const std::string& name) {
    // Ends any typing merge and runs the clicked role's rule; no undo step is recorded.
    Impl& m = *m_impl;
    const std::size_t i = m.indexOf(name);
    const FieldRole& r = m.roleOf(i);
    m.mergeKey.clear();
    switch (r.role) {
    case Role::Camera:
    case Role::Chase:
    case Role::VirtualCam:
        m.cameraClick(name);
        return;
    case Role::TC:
    case Role::HP:
    case Role::EW:
        m.helmetChange(i);
        return;
    case Role::SW:
    case Role::DB:
        m.cockpitChange(i);
        return;
    case Role::ArmSwatch:
    case Role::RimSwatch:
        m.swatchClick(i);
        return;
    case Role::TeamCaption:
    case Role::SeasonLabel:
    case Role::SlotCaption:
        m.carRefresh(r.index);
        return;
    case Role::RowCaption: {
        // Row captions carry their Panel number as index. Panel15 to Panel24 minus 13 give buttons
        // 2 to 11, which are Camera 1 to Camera 10. The chase caption keeps the current side.
        int b = r.index - 13; // "Camera 1" .. "Camera 10"
        if (r.index == 25)
            b = 0;
        else if (r.index == 14)
            b = 1;
        else if (r.index == 32)
            b = m_preview.chaseSide == ChaseSide::Front ? 13 : 12;
        else if (r.index == 67)
            b = 14;
        m.quickCamera(b);
        return;
    }
    default:
        return;
    }
}

void Form::doubleClick(const std::string& name) {
    Impl& m = *m_impl;
    const std::size_t i = m.indexOf(name);
    const FieldInfo& info = m.infoOf(i);
    // Only enabled swatches open the dialog, with the current colour passed as both arguments. The
    // step is committed even when no colour is chosen.
    if (info.kind != FieldKind::Swatch || !m.fields[i].enabled)
        return;
    m.mergeKey.clear();
    const std::uint32_t c = m.fields[i].colour;
    m.editColour(i, m_editor.dialogs.chooseColour(c, c));
    m.commit("Colour of " + info.label);
}

void Form::setPosition(const std::string& name, int position) {
    Impl& m = *m_impl;
    const std::size_t i = m.indexOf(name);
    const FieldRole& r = m.roleOf(i);
    if (!m.fields[i].enabled)
        throw std::invalid_argument(name + " is disabled");
    m.mergeKey.clear();
    FieldState s = m.fields[i];
    switch (r.role) {
    case Role::BrandUpDown:
        // Clamps by role: the brand up-down of index 1 allows 0 to 2 and every other brand up-down
        // 0 to 1. Gear up-downs allow 6 to 7, and any nonzero value turns a switch on. Example: 9
        // on a gear up-down becomes 7.
        s.position = std::clamp(position, 0, r.index == 1 ? 2 : 1);
        break;
    case Role::GearUpDown:
        s.position = std::clamp(position, 6, 7);
        break;
    case Role::Switch:
        s.position = position != 0 ? 1 : 0;
        break;
    default:
        throw std::invalid_argument(name + " has no position");
    }
    s.text = std::to_string(s.position);
    m.setField(i, s);
    if (r.role == Role::BrandUpDown)
        m.brandChange(i);
    else if (r.role == Role::GearUpDown)
        m.gearChange(i);
    m.commit("Change of " + m.infoOf(i).label);
}

void Form::choose(const std::string& name, int index) {
    Impl& m = *m_impl;
    const std::size_t i = m.indexOf(name);
    const FieldRole& r = m.roleOf(i);
    FieldState s = m.fields[i];
    // An out-of-range index throws before anything changes. Of the list roles, only the carshape
    // slot commits an undo step here.
    if (index < 0 || static_cast<std::size_t>(index) >= s.items.size())
        throw std::invalid_argument(name + " has no choice " + std::to_string(index));
    m.mergeKey.clear();
    s.index = index;
    s.text = s.items[idx(index)];
    m.setField(i, s);
    switch (r.role) {
    case Role::Slot:
        m.slotChange(r.index);
        m.commit("Carshape of team " + std::to_string(r.index));
        return;
    case Role::F1Year:
        m_editor.set.F1Year = index;
        for (int t = 0; t < kTeamCount; ++t)
            m.refill(m.indexOf("Panel" + std::to_string(72 + t)));
        return;
    case Role::TeamOp:
        m.refill(m.indexOf("Label1"));
        m.refill(m.indexOf("Label2"));
        return;
    case Role::SwapDriver:
    case Role::ImgDriver:
        // Entries 0 and 1 of the selection belong to the swap choosers, and entries 2 and 3 to the
        // portrait choosers.
        m_editor.drivers.selection[idx((r.role == Role::ImgDriver ? 2 : 0) + r.index)] = index;
        return;
    case Role::Sort:
        // Sort modes count from 1, while list indices count from 0.
        m_editor.perfList.sortMode = index + 1;
        if (m_editor.settledCount > 0) // not while a bulk fill is running
            PerfCalc(m_editor.set, m_editor.perfList);
        m.stateChanged();
        return;
    default:
        return;
    }
}

void Form::quickCamera(int button) {
    m_impl->mergeKey.clear();
    m_impl->quickCamera(button);
}

void Form::switchClick() {
    Impl& m = *m_impl;
    m.mergeKey.clear();
    // Makes the chase camera current and flips its side; switchFront keeps the button caption in
    // step, and quick button 13 is selected for front, 12 for rear.
    m_preview.cameraCode = 101;
    m_preview.chaseSide =
        m_preview.chaseSide == ChaseSide::Front ? ChaseSide::Rear : ChaseSide::Front;
    m.switchFront = m_preview.chaseSide == ChaseSide::Front;
    m.selectButton(m.switchFront ? 13 : 12);
    m.highlightCameraRow();
    m.redraw();
}

void Form::perfsButtonClick() {
    // Showing the calculator also widens it, and hiding it narrows it.
    m_calculatorShown = !m_calculatorShown;
    m_calculatorWide = m_calculatorShown;
    m_impl->stateChanged();
}

void Form::pageChanged(int page) {
    m_impl->page = page;
    // Only the Drivers page is widened; the flag survives leaving it.
    m_calculatorWide = page == static_cast<int>(Page::Drivers) && m_calculatorShown;
    m_impl->stateChanged();
}

void Form::carRefresh(int team) {
    m_impl->carRefresh(team);
}

void Form::pictureDrawn() {
    // After setupPreview resets the count to 0, the first picture drawn makes the rules that test
    // settledCount start acting.
    ++m_editor.settledCount;
    ++m_preview.pictures;
}

} // namespace pitwright
