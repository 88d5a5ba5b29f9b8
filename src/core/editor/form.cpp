/*
 * Gives each window field a role and a per-role number, converts field texts to and from numbers
 * and colours, and runs the window commands on the editor's data. Field roles are worked out once,
 * in formFields() order, so a field's position in that list also finds its role. Field edits pass
 * through setField, which skips unchanged states and otherwise copies camera values into the
 * preview and then notifies observers. Import All refills every field from the data and clears
 * undo history. Apply All first checks the fields, then writes the set and records the present
 * undo step as the applied one.
 */
#include "editor/change_review.h"
#include "editor/form_impl.h"

#include "game/originals.h"

#include "model/conversions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pitwright {

namespace {

std::size_t idx(int i) {
    return static_cast<std::size_t>(i);
}

// substr clamps to s's length, so an s shorter than the prefix compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Returns the whole number spelled by everything after the first `prefix` characters, or -1 when
// no digits follow or anything else trails them. For example, ("LMDEdit104", 7) gives 104 and
// ("LMDEdit10a", 7) gives -1.
int numberAfter(std::string_view name, std::size_t prefix) {
    int n = -1;
    std::string_view digits = name.substr(prefix);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() ? n : -1;
}

// Tries exact names first, then LMDEdit camera fields, then the two-letter prefixes, then UpDown,
// and finally treats the rest as "Panel" plus a number. The exact table comes first so that its
// names are never read by the later rules.
FieldRole roleFor(const FieldInfo& f) {
    const std::string_view n = f.name;
    static const std::pair<const char*, FieldRole> exact[] = {
        {"LMDSort", {Role::Sort}},
        {"LMDSwapDriver1", {Role::SwapDriver, 0}},
        {"LMDSwapDriver2", {Role::SwapDriver, 1}},
        {"LMDImgDriver1", {Role::ImgDriver, 0}},
        {"LMDImgDriver2", {Role::ImgDriver, 1}},
        {"LMDChangeItem", {Role::ChangeItem}},
        {"LMDChangeEvent", {Role::ChangeEvent}},
        {"LMDChangeAmount", {Role::ChangeAmount}},
        {"LMDImgTeam1", {Role::ImgTeam, 0}},
        {"LMDImgTeam2", {Role::ImgTeam, 1}},
        {"LMDTeamOp", {Role::TeamOp}},
        {"Label1", {Role::TeamOpLabel, 0}},
        {"Label2", {Role::TeamOpLabel, 1}},
        {"LMDTeam1", {Role::OpTeam, 0}},
        {"LMDTeam2", {Role::OpTeam, 1}},
        {"LMDF1Year", {Role::F1Year}},
        {"LMDDelTeam", {Role::DelTeam}},
        {"SWlod", {Role::Switch, 0}},
        {"SWFtyre", {Role::Switch, 1}},
        {"SWRtyre", {Role::Switch, 2}},
        {"SWHelmet", {Role::Switch, 3}},
    };
    for (const auto& [name, role] : exact)
        if (n == name)
            return role;
    if (startsWith(n, "LMDEdit")) {
        const int k = numberAfter(n, 7);
        // Among LMDEdit numbers, 107 is the ratio, 103 a placeholder and 101/102 chase. 104, 114,
        // … 154 are virtual cameras. Anything else is a camera, split by page, so LMDEdit54 is a
        // Camera because it is below 104.
        if (k == 107)
            return {Role::Ratio, k};
        if (k == 103)
            return {Role::Placeholder, k};
        if (k == 101 || k == 102)
            return {Role::Chase, k};
        if (k >= 104 && k % 10 == 4)
            return {Role::VirtualCam, k};
        return {f.page == Page::Details ? Role::CameraDetail : Role::Camera, k};
    }
    static const std::pair<const char*, Role> prefixed[] = {
        {"LMDSlot", Role::Slot},
        {"LMDSW", Role::SW},
        {"LMDDB", Role::DB},
        {"LMDTC", Role::TC},
        {"LMDHP", Role::HP},
        {"LMDEW", Role::EW},
        {"LMDTP", Role::TP},
        {"LMDTN", Role::TN},
        {"LMDEN", Role::EN},
        {"LMDPQ", Role::PQ},
        {"LMDPR", Role::PR},
        {"LMDFA", Role::FA},
        {"LMDNB", Role::NB},
        {"LMDDN", Role::DN},
        {"LMDQA", Role::QA},
        {"LMDQV", Role::QV},
        {"LMDRA", Role::RA},
        {"LMDRV", Role::RV},
        {"PanelTT", Role::BrandCaption},
        {"PanelCG", Role::GearCaption},
        {"PanelAC", Role::ArmSwatch},
        {"PanelRC", Role::RimSwatch},
    };
    for (const auto& [prefix, role] : prefixed)
        if (startsWith(n, prefix)) {
            int k = numberAfter(n, std::string_view(prefix).size());
            // Brand captions are numbered from 21, so PanelTT21 gets index 0.
            return {role, role == Role::BrandCaption ? k - 21 : k};
        }
    if (startsWith(n, "UpDown")) {
        const int k = numberAfter(n, 6);
        // UpDown1 up to UpDown kTeamCount are brand up-downs indexed from 0. Higher numbers are
        // gear up-downs, with 12 subtracted.
        return k <= kTeamCount ? FieldRole{Role::BrandUpDown, k - 1}
                               : FieldRole{Role::GearUpDown, k - 12};
    }
    // Three caption ranges start at 46, 150 and 115, each one team wide, and they are checked in
    // that order. Then come season labels from 72 and slot captions from 88. Any other number,
    // including -1 for no number, is a row caption that keeps its raw number.
    const int k = numberAfter(n, 5); // "Panel" + number
    for (int first : {46, 150, 115})
        if (k >= first && k < first + kTeamCount)
            return {Role::TeamCaption, k - first};
    if (k >= 72 && k < 72 + kTeamCount)
        return {Role::SeasonLabel, k - 72};
    if (k >= 88 && k < 88 + kTeamCount)
        return {Role::SlotCaption, k - 88};
    return {Role::RowCaption, k};
}

// Only the six driver roles map to a DriverField. validate uses this to decide whether a field can
// be marked Changed.
std::optional<DriverField> driverFieldOf(Role r) {
    switch (r) {
    case Role::NB:
        return DriverField::NB;
    case Role::DN:
        return DriverField::DN;
    case Role::QA:
        return DriverField::QA;
    case Role::QV:
        return DriverField::QV;
    case Role::RA:
        return DriverField::RA;
    case Role::RV:
        return DriverField::RV;
    default:
        return std::nullopt;
    }
}

} // namespace

// --- helpers shared by the form's files ------------------------------------

const std::vector<FieldRole>& fieldRoles() {
    // Built on the first call and kept. The entries follow formFields() order, one per field.
    static const std::vector<FieldRole> roles = [] {
        std::vector<FieldRole> r;
        for (const FieldInfo& f : formFields())
            r.push_back(roleFor(f));
        return r;
    }();
    return roles;
}

std::optional<int> parseWhole(std::string_view text) {
    return parseInteger(text);
}

// Trims spaces only and drops one leading '+', because from_chars does not accept a plus sign. For
// example, " +1.5 " gives 1.5, while "1,5" and "inf" give nothing.
std::optional<double> parseDecimal(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Only plain numbers: no "inf", "nan" or hexadecimal forms.
    if (text.empty() || text.find_first_not_of("-0123456789.eE+") != std::string_view::npos)
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Comparing -0.0 with 0 is true, so the assignment stores a positive zero. Fixed form of the
// largest doubles runs to over 300 digits, which is why the buffer is this large. The result falls
// back to "0" only if to_chars reports an error.
std::string formatDecimal(double value) {
    if (value == 0)
        value = 0; // no "-0"
    // Plain decimals only: a whole-number field takes no "1e+05", and no one
    // can type the "e" of "5e-04".
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Maps a camera code to its quick button, 0..14, with the checks in this order. For example, 21
// gives 11, 30 gives 10, 101 gives 13 in front and 12 behind, 124 gives 14, 135 gives 0 and 146
// gives 1. Any other code gives its last digit, so 23 gives 3.
int quickButtonOfCode(int code, ChaseSide side) {
    if (code >= 1 && code <= 51 && code % 10 == 1)
        return 11;
    if (code >= 10 && code <= 60 && code % 10 == 0)
        return 10;
    if (code == 101 || code == 102)
        return side == ChaseSide::Front ? 13 : 12;
    if (code >= 104 && code <= 154 && code % 10 == 4)
        return 14;
    if (code >= 105 && code <= 155 && code % 10 == 5)
        return 0;
    if (code == 106 || code == 136 || code == 146 || code == 156)
        return 1;
    return code % 10;
}

// Cutting the name to 10 characters means "LMDEdit1041" reads as 104. A non-digit among the kept
// characters gives -1.
int cameraFieldNumber(std::string_view name) {
    if (!startsWith(name, "LMDEdit"))
        return -1;
    // The number is the name's characters from the 8th on, up to three.
    return numberAfter(name.substr(0, std::min<std::size_t>(name.size(), 10)), 7);
}

std::string notWholeNumberMessage(const std::string& text) {
    return "'" + text + "' n'est pas une valeur entière correcte";
}

std::string notDecimalMessage(const std::string& text) {
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

// --- colours

std::string colourText(std::uint32_t c) {
    // The colour is masked to its low 24 bits and printed in upper-case hex. For example,
    // 0x00FF8000 gives "#FF8000". The buffer fits '#', six digits and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFFu);
    return buf;
}

// Accepts exactly '#' followed by six hex digits in either case, so "#ff8000" gives 0xFF8000. A
// shorter text, a "0x" or a space anywhere is refused.
std::optional<std::uint32_t> parseColour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t c = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, c, 16);
    if (ec != std::errc() || end != text.data() + 7)
        return std::nullopt;
    return c;
}

// --- Impl: fields ------------------------------------------------------------

Form::Impl::Impl(Form& form) : f(form), e(form.m_editor) {
    // Fields are rendered first. The choosers and camera texts are then overwritten directly,
    // bypassing setField, so observers hear nothing and the preview camera is not updated until
    // the final trackCamera loop.
    fields.resize(formFields().size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = render(i);
    resetChoosers();
    // Until settings are read the fields show the program's start values.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldRole& r = roleOf(i);
        if (r.role == Role::Camera || r.role == Role::CameraDetail || r.role == Role::Chase)
            fields[i].text = "0";
    }
    // These are the start texts of LMDEdit104, 114, … 154, in that order.
    const char* virtualStart[6] = {"120", "120", "120", "-145", "-45", "0"};
    for (int k = 0; k < 6; ++k)
        fields[indexOf("LMDEdit" + std::to_string(104 + 10 * k))].text = virtualStart[k];
    for (std::size_t i = 0; i < fields.size(); ++i)
        trackCamera(i);
}

// The index is the found entry's position in formFields(). An unknown name throws
// std::out_of_range instead of returning a bad index.
std::size_t Form::Impl::indexOf(std::string_view name) const {
    const FieldInfo* info = findField(std::string(name));
    if (!info)
        throw std::out_of_range("the window has no field " + std::string(name));
    return static_cast<std::size_t>(info - formFields().data());
}

// When the state is equal, the method returns before camera tracking or notification, so refilling
// with unchanged data costs observers nothing.
void Form::Impl::setField(std::size_t i, FieldState state) {
    if (fields[i] == state)
        return;
    fields[i] = std::move(state);
    trackCamera(i);
    fieldChanged(i);
}

void Form::Impl::refill(std::size_t i) {
    setField(i, render(i));
}

void Form::Impl::refill() {
    for (std::size_t i = 0; i < fields.size(); ++i)
        refill(i);
}

// Sets the "second" choosers to entry 1 so that the two team choosers start on different teams.
// Label1/2 are rendered only after every chooser is set. None of these writes notifies observers.
void Form::Impl::resetChoosers() {
    for (const char* name :
         {"LMDChangeItem", "LMDChangeEvent", "LMDImgTeam1", "LMDTeam1", "LMDDelTeam"})
        chooseIndex(at(name), 0);
    chooseIndex(at("LMDImgTeam2"), 1);
    chooseIndex(at("LMDTeam2"), 1);
    chooseIndex(at("LMDTeamOp"), 1); // the form starts in "Swap" mode
    at("LMDChangeAmount").text = "0";
    for (const char* name : {"Label1", "Label2"})
        fields[indexOf(name)] = render(indexOf(name));
}

std::optional<int> Form::Impl::whole(std::string_view name) const {
    return parseWhole(fields[indexOf(name)].text);
}

std::optional<double> Form::Impl::decimal(std::string_view name) const {
    return parseDecimal(fields[indexOf(name)].text);
}

// A refusal wins and leaves the mark Invalid with its message. Otherwise the message is cleared,
// and only the six driver fields can be marked Changed, when the editor reports that driver value
// changed.
void Form::Impl::validate(std::size_t i) {
    FieldState& s = fields[i];
    const FieldRole& r = roleOf(i);
    if (auto why = textRefusal(i, s.text)) {
        s.mark = FieldMark::Invalid;
        s.why = *why;
        return;
    }
    s.why.clear();
    auto df = driverFieldOf(r.role);
    s.mark = df && e.drivers.isChanged(r.index, *df) ? FieldMark::Changed : FieldMark::None;
}

// Copies a camera field's whole-number text into the preview's camera array at the field's number.
// The T-Cam row's fields 0 and 20 stand for 116 and 126. Out-of-range numbers and texts that are
// not whole numbers leave the preview as it was.
void Form::Impl::trackCamera(std::size_t i) {
    const FieldRole& r = roleOf(i);
    int n = -1;
    switch (r.role) {
    case Role::Camera:
    case Role::CameraDetail:
    case Role::Chase:
    case Role::VirtualCam:
        n = r.index;
        break;
    case Role::TC:
        // The T-Cam row's Y and Z are team 0's T-cam position.
        if (r.index == 0)
            n = 116;
        else if (r.index == 20)
            n = 126;
        break;
    default:
        return;
    }
    if (n < 0 || n >= kCameraFieldCount)
        return;
    if (auto v = parseWhole(fields[i].text))
        f.m_preview.camera[idx(n)] = *v;
}

// --- Impl: notifications ------------------------------------------------------

void Form::Impl::fieldChanged(std::size_t i) {
    // The loop runs over a copy, so an observer may add or remove observers during its call
    // without upsetting the iteration.
    for (FormObserver* o : std::vector<FormObserver*>(observers))
        o->fieldChanged(infoOf(i).name);
}

void Form::Impl::stateChanged() {
    for (FormObserver* o : std::vector<FormObserver*>(observers))
        o->stateChanged();
}

void Form::Impl::redraw() {
    for (FormObserver* o : std::vector<FormObserver*>(observers))
        o->redrawWanted();
}

void Form::Impl::setStatus(const std::string& text) {
    // The Form constructor's onStatus callback then stores the text in m_status and sends
    // stateChanged.
    e.dialogs.setStatus(text); // the tap tells the form
}

// --- Form --------------------------------------------------------------------

Form::Form(Editor& editor) : m_editor(editor), m_impl(std::make_unique<Impl>(*this)) {
    // The callback captures this, which is why the destructor clears it. History starts with one
    // unnamed step that is also the applied step, so there are no unapplied edits before the first
    // edit.
    m_status = editor.statusTap.status;
    editor.statusTap.onStatus = [this](const std::string& text) {
        m_status = text;
        m_impl->stateChanged();
    };
    m_impl->history.push_back(m_impl->snapshot("")); // nothing to undo yet
    m_impl->applied = 0; // and nothing to lose before the first Import All
}

Form::~Form() {
    m_editor.statusTap.onStatus = nullptr;
}

void Form::addObserver(FormObserver* observer) {
    m_impl->observers.push_back(observer);
}

void Form::removeObserver(FormObserver* observer) {
    std::erase(m_impl->observers, observer);
}

const FieldState& Form::field(const std::string& name) const {
    return m_impl->fields[m_impl->indexOf(name)];
}

bool Form::hasField(const std::string& name) const {
    return findField(name) != nullptr;
}

std::string Form::switchCaption() const {
    return m_impl->switchFront ? "Front Cam" : "Rear Cam";
}

std::string Form::perfsButtonCaption() const {
    return m_calculatorWide ? "Hide Performance Calculator <<" : "Show Performance Calculator >>";
}

int Form::page() const {
    return m_impl->page;
}

// refill goes through setField, which tracks only fields whose state changed, so every field is
// tracked again to bring the preview camera fully in line.
void Form::fill() {
    m_impl->resetChoosers();
    m_impl->refill();
    // Driver choosers and the ratio follow the data; the rest start afresh.
    for (std::size_t i = 0; i < m_impl->fields.size(); ++i)
        m_impl->trackCamera(i);
}

// Works on a copy: the editor's set is replaced only when collectInto returns normally, so a
// ConversionError leaves the data untouched.
void Form::collect(bool skipInvalid) {
    TeamSet set = m_editor.set;
    m_impl->collectInto(set, skipInvalid); // throws before anything is kept
    m_editor.set = std::move(set);
}

bool Form::confirmDiscardEdits() {
    if (!hasUnappliedEdits())
        return true;
    return m_editor.dialogs.askYesCancel(
        "Some changes have not been applied to the game yet.\r\nThey will be lost. Go on?");
}

// Returns false when the user declines or when restoreOriginals restored no file. Once files are
// restored it returns true even if the import after them did not complete, although the status is
// set only when it did.
bool Form::restoreOriginalFiles() {
    // Edits not yet applied would be lost to the import that follows.
    if (!confirmDiscardEdits())
        return false;
    if (restoreOriginals(m_editor.settings, m_editor.installation, m_editor.dialogs) == 0)
        return false;
    if (importAll() == ImportResult::Done)
        m_editor.dialogs.setStatus(kStatusOriginalsRestored);
    return true;
}

void Form::missingTexturesWanted() {
    for (FormObserver* o : std::vector<FormObserver*>(m_impl->observers))
        o->missingTexturesWanted();
}

// A season chooser with nothing chosen (-1) is saved as 0.
void Form::saveSettingsOnClose() {
    std::array<std::string, 6> virtualCam;
    for (int i = 0; i < 6; ++i)
        virtualCam[i] = text("LMDEdit" + std::to_string(104 + 10 * i));
    saveOnClose(m_editor.settings, virtualCam, text("LMDEdit107"),
                std::max(field("LMDF1Year").index, 0));
}

// An Abandoned import returns before any form state changes. SettledCount is held at 0 while the
// fields are filled and the preview is built, then restored. The camera goes back to code 105,
// which quickButtonOfCode maps to button 0, the button selected here.
ImportResult Form::importAll() {
    dragEnd();
    viewRelease();
    ImportResult result = Import(m_editor);
    if (result == ImportResult::Abandoned)
        return result;
    stampGameFiles(m_editor);
    m_importComplete = result == ImportResult::Done;
    const int settled = m_editor.settledCount;
    m_editor.settledCount = 0;
    m_preview.lastCarshape = 0;
    m_calculatorShown = false;
    m_calculatorWide = false;
    fill();
    m_impl->previewFromFields();
    m_editor.settledCount = settled;
    m_lastCameraField = "LMDEdit105";
    m_preview.cameraCode = 105;
    m_impl->selectButton(0);
    m_impl->highlightCameraRow();
    if (m_importComplete) {
        carRefresh(0);
        m_impl->setStatus(kStatusImportDone);
    }
    m_impl->clearHistory(true);
    m_impl->stateChanged();
    return result;
}

// Checks run in order: a complete import, then no Invalid field except virtual cameras, then
// collection into the set (which may throw ConversionError), then the apply gate, and only after
// all of these the write.
bool Form::applyAll() {
    dragEnd();
    viewRelease();
    if (!m_importComplete) {
        m_editor.dialogs.showMessage(
            "The last Import All did not complete, so the fields may hold values of two "
            "different set-ups.\r\nRun Import All again before Apply All: nothing was written.");
        return false;
    }
    for (std::size_t i = 0; i < m_impl->fields.size(); ++i) {
        const FieldState& s = m_impl->fields[i];
        if (s.mark == FieldMark::Invalid && m_impl->roleOf(i).role != Role::VirtualCam) {
            m_editor.dialogs.showMessage(s.why);
            return false;
        }
    }
    try {
        collect();
    } catch (const ConversionError& e) {
        m_editor.dialogs.showMessage(e.what());
        return false;
    }
    switch (gateApply(m_editor)) {
    case ApplyGate::Cancelled:
        return false;
    case ApplyGate::NothingToDo:
        // Swaps that undo each other move no picture: nothing is left to do.
        m_editor.images.pending.clear();
        m_editor.images.names = kFixedImageNames;
        markApplied();
        return true;
    case ApplyGate::Proceed:
        break;
    }
    // Taken before the write so that afterwards it can tell whether the write carried out the
    // pending picture swaps.
    const bool swapsPending = !m_editor.images.pending.empty();
    const bool ok = ExportClick(m_editor);
    stampGameFiles(m_editor); // our own writes are no outside change
    // Apply All may rename slots and resets the picture table: show it.
    m_impl->refill();
    // When swaps were carried out, history is cleared and markApplied is not called. When there
    // were none and the write succeeded, the step is marked applied. A failed write only notifies.
    if (swapsPending && m_editor.images.pending.empty()) {
        // Picture files were exchanged: no earlier step can be put back
        // without the pictures going to the wrong teams and drivers.
        m_impl->clearHistory(ok);
    } else if (ok) {
        markApplied();
        return ok;
    }
    m_impl->stateChanged();
    return ok;
}

// The present step's snapshot is retaken under its old name so it matches what was written.
// mergeKey is cleared so that a following edit cannot merge into the applied step.
void Form::markApplied() {
    m_impl->history[m_impl->current] = m_impl->snapshot(m_impl->history[m_impl->current].name);
    m_impl->applied = m_impl->current;
    m_impl->mergeKey.clear();
    m_impl->stateChanged();
}

} // namespace pitwright
