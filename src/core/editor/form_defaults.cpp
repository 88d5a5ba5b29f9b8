// Bulk changes of the form: the default buttons, Default All and any other
// operation of the core that changes many values at once.
#include "editor/form_impl.h"

#include "model/conversions.h"
#include "model/defaults.h"
#include "wad/tyre_positions.h"

#include <map>

namespace pitwright {

// Collects the fields into the data first; a conversion error shows its message and returns false
// before the operation runs. The operation then runs, the form is refilled from the data, the
// follow-up runs with its own refill, and everything is committed as one undo step named by what.
bool Form::bulk(const std::string& what, const std::function<void()>& operation,
                const std::function<void()>& followUp) {
    Impl& m = *m_impl;
    // Any drag in a field or the preview is ended first, so its own undo step is committed before
    // the bulk change.
    dragEnd();
    viewRelease();
    try {
        collect();
    } catch (const ConversionError& e) {
        m_editor.dialogs.showMessage(e.what());
        return false;
    }
    m.mergeKey.clear();
    // The status is cleared so that a status the operation sets can be told apart from the old
    // one, which is restored when the operation reports nothing.
    const std::string statusBefore = m_editor.statusTap.status;
    m_editor.statusTap.status.clear();
    // settledCount stays 0 while the operation runs and is set to 1 before anything the form does
    // afterwards.
    m_editor.settledCount = 0;
    try {
        operation();
    } catch (...) {
        // On any exception the form is still refilled and what already changed is committed before
        // the exception is rethrown to the caller.
        m_editor.settledCount = 1;
        m.refill();
        m.commit(what);
        throw;
    }
    const std::string reported = m_editor.statusTap.status;
    if (reported.empty())
        m_editor.statusTap.status = statusBefore;
    m.refill();
    // Set after the refill and before the follow-up, so the follow-up runs as it would on a normal
    // edit.
    m_editor.settledCount = 1;
    if (followUp) {
        followUp();
        m.refill();
    }
    if (!reported.empty() && m_status != reported)
        m.setStatus(reported); // a selection in the follow-up cleared it
    m.commit(what);
    m.stateChanged();
    return true;
}

namespace {

// What must be refreshed after a group of defaults: a redraw, a change rule run on a field, the
// preview reloaded, or the performance list recalculated.
enum class FollowUp {
    None,
    Redraw,
    TCam,
    Helmet,
    Wheel,
    Cockpit,
    TyrePositions,
    Rims,
    Arms,
    TeamNames,
    Perf,
    DriverNames,
    Carshapes
};

// A default button's data group, its follow-up, and the name of its undo step.
struct DefaultButtonInfo {
    DefaultGroup group;
    FollowUp followUp;
    const char* what;
};

// Maps each default button's field name to its entry; built once on first call.
const std::map<std::string, DefaultButtonInfo>& defaultButtons() {
    static const std::map<std::string, DefaultButtonInfo> buttons = {
        {"DefaultButton", {DefaultGroup::Cameras, FollowUp::Redraw, "Default cameras"}},
        {"DefaultTC", {DefaultGroup::TCam, FollowUp::TCam, "Default T-Cam"}},
        {"LMDButton5", {DefaultGroup::Helmets, FollowUp::Helmet, "Default helmets"}},
        {"LMDButton6", {DefaultGroup::Wheel, FollowUp::Wheel, "Default steering wheels"}},
        {"DefaultWheelButton", {DefaultGroup::Cockpit, FollowUp::Cockpit, "Default cockpit"}},
        {"DefaultTP",
         {DefaultGroup::TyrePositions, FollowUp::TyrePositions, "Default wheel positions"}},
        {"LMDButton3", {DefaultGroup::Rims, FollowUp::Rims, "Default rims"}},
        {"LMDButton2", {DefaultGroup::Arms, FollowUp::Arms, "Default arms"}},
        {"LMDButton1", {DefaultGroup::Brands, FollowUp::None, "Default brands"}},
        {"LMDButton4", {DefaultGroup::TeamNames, FollowUp::TeamNames, "Default team names"}},
        {"LMDButton8", {DefaultGroup::TeamData, FollowUp::Perf, "Default team data"}},
        {"LMDButton9", {DefaultGroup::DriverNames, FollowUp::DriverNames, "Default driver names"}},
        {"LMDButton10", {DefaultGroup::DriverData, FollowUp::Perf, "Default driver data"}},
        {"LMDButton7", {DefaultGroup::Carshapes, FollowUp::Carshapes, "Default carshapes"}},
        {"LMDButton13", {DefaultGroup::Ratio, FollowUp::Perf, "Default ratio"}},
    };
    return buttons;
}

} // namespace

namespace {

// Each follow-up runs the form's own change rules or preview updates on values the defaults have
// already written into the data.
void runFollowUp(Form& form, Form::Impl& m, Editor& e, FollowUp f) {
    switch (f) {
    case FollowUp::None:
        return;
    case FollowUp::Redraw:
        m.redraw();
        return;
    case FollowUp::TCam:
        // The T-Cam, helmet and wheel groups run helmetChange on their first field.
        m.helmetChange(m.indexOf("LMDTC0"));
        return;
    case FollowUp::Helmet:
        m.helmetChange(m.indexOf("LMDHP0"));
        return;
    case FollowUp::Wheel:
        m.helmetChange(m.indexOf("LMDEW0"));
        m.redraw();
        return;
    case FollowUp::Cockpit: {
        // The stored floats themselves, as the fields' rules are not run.
        float c[6];
        // The six stored floats hold the dashboard in the first three and the cockpit wheel in the
        // last three.
        cockpitToStored(e.set.cockpit, c);
        form.previewForPicture().dashboard = {c[0], c[1], c[2]};
        form.previewForPicture().cockpitWheel = {c[3], c[4], c[5]};
        form.previewForPicture().reloadDashboard = true;
        m.redraw();
        return;
    }
    case FollowUp::TyrePositions:
        m.wheelPositionsChange();
        return;
    case FollowUp::Rims:
        m.carRefresh(0);
        return;
    case FollowUp::Arms:
        m.swatchClick(m.indexOf("PanelAC0"));
        return;
    case FollowUp::TeamNames:
        // The names are set as if typed: their change rule runs.
        for (int t = 0; t < kTeamCount; ++t)
            m.teamNameChange(t);
        return;
    case FollowUp::Perf:
        // The performance list is recalculated from the new data before the state-changed signal.
        PerfCalc(e.set, e.perfList);
        m.stateChanged();
        return;
    case FollowUp::DriverNames:
        m.refreshDriverNames();
        return;
    case FollowUp::Carshapes:
        form.previewForPicture().reloadBody = true;
        m.quickCamera(0);
        m.carRefresh(0);
        return;
    }
}

} // namespace

void Form::defaultButton(const std::string& buttonName) {
    auto it = defaultButtons().find(buttonName);
    if (it == defaultButtons().end())
        throw std::invalid_argument("no default button " + buttonName);
    // A copy of the entry, which the lambdas capture by reference and which lives until bulk
    // returns.
    const DefaultButtonInfo info = it->second;
    bulk(
        info.what,
        [&] {
            DefaultsContext ctx = defaultsContext(m_editor);
            applyDefaults(info.group, ctx);
        },
        [&] { runFollowUp(*this, *m_impl, m_editor, info.followUp); });
}

// Every group is reset at once, then every follow-up runs in this order with its own refresh.
void Form::defaultAll() {
    bulk(
        "Default All",
        [&] {
            DefaultsContext ctx = defaultsContext(m_editor);
            applyDefaults(DefaultGroup::All, ctx);
        },
        [&] {
            for (FollowUp f :
                 {FollowUp::Redraw, FollowUp::TyrePositions, FollowUp::Cockpit, FollowUp::TCam,
                  FollowUp::Wheel, FollowUp::Helmet, FollowUp::Arms, FollowUp::Rims,
                  FollowUp::DriverNames, FollowUp::TeamNames, FollowUp::Perf, FollowUp::Carshapes})
                runFollowUp(*this, *m_impl, m_editor, f);
        });
}

bool Form::changeDrivers(DriverItem item, DriverEvent event, const std::string& amount) {
    // Stays without a value if the operation throws, and the follow-up then does nothing.
    std::optional<std::vector<DriverEntryText>> entries;
    const bool ran = bulk(
        "Change of the drivers' values",
        [&] {
            entries = pitwright::changeDrivers(m_editor.set, m_editor.drivers, m_editor.perfList,
                                               item, event, amount, m_editor.dialogs);
        },
        [&] {
            if (!entries)
                return;
            // The field name is the prefix plus the driver's number, e.g. QA of driver 3 is
            // "LMDQA3"; prefix.at throws for any other field.
            static const std::map<DriverField, const char*> prefix = {{DriverField::QA, "LMDQA"},
                                                                      {DriverField::QV, "LMDQV"},
                                                                      {DriverField::RA, "LMDRA"},
                                                                      {DriverField::RV, "LMDRV"}};
            for (const DriverEntryText& entry : *entries) {
                const std::size_t i =
                    m_impl->indexOf(prefix.at(entry.field) + std::to_string(entry.driver));
                // Each entry's text is put in through setField, so the field is shown as that text
                // rather than as the stored number.
                FieldState s = m_impl->fields[i];
                s.text = entry.text;
                m_impl->setField(i, s);
            }
        });
    // True only when the bulk change ran and the drivers' change returned entries.
    return ran && entries.has_value();
}

bool Form::changeDriversClick() {
    const FieldState& itemField = field("LMDChangeItem");
    const FieldState& eventField = field("LMDChangeEvent");
    if (itemField.index < 0 || eventField.index < 0)
        return false; // nothing chosen: no action, no message
    // Item choice 0 is Ability and any other is Variation; the event index is cast to DriverEvent
    // in the list's order of Qualify, Race and Both.
    return changeDrivers(itemField.index == 0 ? DriverItem::Ability : DriverItem::Variation,
                         static_cast<DriverEvent>(eventField.index), text("LMDChangeAmount"));
}

} // namespace pitwright
