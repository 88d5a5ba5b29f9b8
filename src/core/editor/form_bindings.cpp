// The form's bindings: for every kind of field, how its text is shown from the
// editor's data and how it is written back, side by side, so that filling and
// collecting walk the same table and a field's two directions never drift apart.
#include "editor/form_impl.h"

#include "app/text.h"
#include "game/tyre_brands.h"
#include "model/conversions.h"

#include <algorithm>
#include <array>

namespace pitwright {

namespace {

// Casts a signed index to std::size_t for container subscripts; no range check is made here, so
// the callers' indices must already be in range.
std::size_t idx(int i) {
    return static_cast<std::size_t>(i);
}

// Maps a Y/Z field index to its team, as pairMember does: 0 to 19 are teams themselves, 20 and
// above are team m - 20, e.g. m = 23 gives team 3.
int pairTeam(int m) {
    return m >= 20 ? m - 20 : m;
}

// The member of a Y/Z pair that field index m stands for: t is Y, t + 20 is Z.
template <typename T> T& pairMember(YZ<T>& pair, int m) {
    return m >= 20 ? pair.z : pair.y;
}
template <typename T> const T& pairMember(const YZ<T>& pair, int m) {
    return m >= 20 ? pair.z : pair.y;
}

// A text shown from the data replaces a mark of a text that did not convert.
void showText(FieldState& s, std::string text) {
    s.text = std::move(text);
    if (s.mark == FieldMark::Invalid)
        s.mark = FieldMark::None;
    s.why.clear();
}

// The list is replaced first, because chooseIndex checks the index against the new items and takes
// the text from them.
void showItems(FieldState& s, std::vector<std::string> items, int index) {
    s.items = std::move(items);
    chooseIndex(s, index);
}

// One title-cased name per team in the set's order, so a list index chosen from these names is
// also the team's index.
std::vector<std::string> teamNames(const TeamSet& set) {
    std::vector<std::string> names;
    for (const TeamRecord& t : set.teams)
        names.push_back(titleCase(t.TN));
    return names;
}

// Without an archive index the list is empty, and chooseIndex then leaves the field at index -1
// with empty text.
std::vector<std::string> carshapeItems(const Editor& e) {
    return e.archive.hasIndex() ? e.archive.CarshapeList() : std::vector<std::string>{};
}

// Named panels keep fixed captions; any other panel is numbered from 14, e.g. panel 17 gives
// "Camera 3".
std::string rowCaption(int panel) {
    switch (panel) {
    case 25:
        return "Cockpit";
    case 14:
        return "T-Cam";
    case 32:
        return "Chase Cameras";
    case 67:
        return "Virtual Cam";
    case 24:
        return "Camera 10";
    default:
        return "Camera " + std::to_string(panel - 14);
    }
}

// --- bindings built from a getter and a setter of the team data

using Show = std::function<void(const Form::Impl&, int, FieldState&)>;

// The getter's value is shown through showText, which also clears an Invalid mark; the setter gets
// v.whole, which collectInto has already parsed from the text before calling write.
template <typename Get, typename Set> Binding whole(Get get, Set set) {
    return {Conversion::Whole,
            [get](const Form::Impl& m, int k, FieldState& s) {
                showText(s, std::to_string(get(m.e.set, k)));
            },
            [set](TeamSet& t, int k, const FieldValue& v) { set(t, k, v.whole); }};
}

// The same pairing as whole, but the text comes from formatDecimal and the setter receives
// v.decimal.
template <typename Get, typename Set> Binding decimal(Get get, Set set) {
    return {Conversion::Decimal,
            [get](const Form::Impl& m, int k, FieldState& s) {
                showText(s, formatDecimal(get(m.e.set, k)));
            },
            [set](TeamSet& t, int k, const FieldValue& v) { set(t, k, v.decimal); }};
}

// Values held as they are shown: `at` gives the value of index k in a
// TeamSet, const or not, so one accessor serves as getter and setter.
template <typename At> Binding wholeAt(At at) {
    // The const TeamSet call reads and the mutable one assigns through the returned reference, so
    // `at` must return a reference for both.
    return whole([at](const TeamSet& s, int k) { return at(s, k); },
                 [at](TeamSet& s, int k, int v) { at(s, k) = v; });
}

template <typename At> Binding decimalAt(At at) {
    return decimal([at](const TeamSet& s, int k) { return at(s, k); },
                   [at](TeamSet& s, int k, double v) { at(s, k) = v; });
}

// A text kept as typed: a name (its length is the widget's), the ratio; the
// virtual camera's values are whole numbers kept as typed for the settings.
template <typename At> Binding asTyped(At at, Conversion conversion = Conversion::Name) {
    // Writing takes the text itself, with no parse, so the conversion only labels the binding for
    // collectInto's refusal check.
    return {conversion,
            [at](const Form::Impl& m, int k, FieldState& s) { showText(s, at(m.e.set, k)); },
            [at](TeamSet& t, int k, const FieldValue& v) { at(t, k) = v.state.text; }};
}

// A field the data does not hold: a caption, a placeholder, an operation's chooser.
Binding shown(Conversion conversion, Show show) {
    // Write is null, so collectInto skips these fields and never takes anything from them into the
    // data.
    return {conversion, std::move(show), nullptr};
}

// A driver's number or name: a changed entry is marked, and keeps the number it
// was given while that stands for the value held (a bulk change shows -1, not 65535).
Binding driver(DriverField df) {
    // DN is a name; every other driver field is a whole number.
    const Conversion conversion = df == DriverField::DN ? Conversion::Name : Conversion::Whole;
    return {conversion,
            [df](const Form::Impl& m, int k, FieldState& s) {
                DriverRecord d = m.e.set.drivers[idx(k)];
                const bool changed = m.e.drivers.isChanged(k, df);
                if (df == DriverField::DN) {
                    s.text = d.DN;
                } else {
                    // Only a changed entry can keep its typed text, and only when that text parses
                    // and fits back to the held value; e.g. a typed -1 stays when fitting -1 gives
                    // the held number, otherwise the held value is shown.
                    const int value = driverNumber(d, df);
                    const auto typed = parseWhole(s.text);
                    if (!changed || !typed || fitDriverNumber(df, *typed) != value)
                        s.text = std::to_string(value);
                }
                // The mark always follows the change flag, so a stale Invalid mark or reason never
                // survives a refill.
                s.why.clear();
                s.mark = changed ? FieldMark::Changed : FieldMark::None;
            },
            [df](TeamSet& t, int k, const FieldValue& v) {
                DriverRecord& d = t.drivers[idx(k)];
                // NB goes through byte storage and the other numbers through 16-bit word storage,
                // so the record holds what the file can store rather than the raw typed number.
                if (df == DriverField::DN)
                    d.DN = v.state.text;
                else if (df == DriverField::NB)
                    d.NB = byteFromStored(byteToStored(v.whole));
                else
                    driverNumber(d, df) = word16FromStored(word16ToStored(v.whole));
            }};
}

Binding swatch(Rgb TeamRecord::*colour) {
    return {Conversion::Swatch,
            [colour](const Form::Impl& m, int k, FieldState& s) {
                // Team k and team k - 20 read the same colour, so both cars show the team's
                // swatch.
                s.colour = colourValue(m.e.set.teams[idx(pairTeam(k))].*colour);
                s.text = colourText(s.colour);
                // The second car's swatches are shown but carry no value.
                s.enabled = k < 20;
            },
            [colour](TeamSet& t, int k, const FieldValue& v) {
                if (k >= 20)
                    return;
                // The colour is packed as 0xRRGGBB: 0x123456 gives red 0x12, green 0x34, blue
                // 0x56.
                const std::uint32_t c = v.state.colour;
                t.teams[idx(k)].*colour =
                    Rgb{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                        static_cast<std::uint8_t>(c)};
            }};
}

// Shown and written through the widget's position, not its text; the text only mirrors the number.
Binding upDown(int TeamRecord::*value) {
    return {Conversion::UpDown,
            [value](const Form::Impl& m, int k, FieldState& s) {
                s.position = m.e.set.teams[idx(k)].*value;
                s.text = std::to_string(s.position);
            },
            [value](TeamSet& t, int k, const FieldValue& v) {
                t.teams[idx(k)].*value = v.state.position;
            }};
}

// k 0 to 3 picks, in order, the LOD, front tyre, rear tyre and helmet switch; being a template, it
// serves both the const read and the assignment.
template <typename Switches> auto& switchOf(Switches& sw, int k) {
    const std::array on{&sw.SWlod, &sw.SWFtyre, &sw.SWRtyre, &sw.SWHelmet};
    return *on[idx(k)];
}

// Builds one role's pair of directions; the int each lambda receives is the field's index within
// its role.
Binding bindingFor(Role role) {
    switch (role) {
    case Role::Camera:
    case Role::CameraDetail:
        // Camera fields are read and written by their field number through cameraField and
        // setCameraField.
        return whole(
            [](const TeamSet& s, int n) {
                int v = 0;
                cameraField(s, n, v);
                return v;
            },
            [](TeamSet& s, int n, int v) { setCameraField(s, n, v); });
    case Role::Chase:
        // Chase fields are numbered from 101: n = 101 is chase[0], 102 is chase[1].
        return wholeAt([](auto& s, int n) -> auto& { return s.cameras.chase[idx(n - 101)]; });
    case Role::VirtualCam:
        return asTyped(
            [](auto& s, int n) -> auto& { return s.cameras.virtualCam[idx((n - 104) / 10)]; },
            Conversion::Whole);
    case Role::Placeholder:
        return shown(Conversion::None, [](const Form::Impl&, int, FieldState& s) {
            s.text = "Positions Tab";
            s.enabled = false;
        });
    case Role::Ratio:
        // There is a single ratio, so the index is ignored.
        return asTyped([](auto& s, int) -> auto& { return s.PerfRatio; });
    case Role::SW:
        return decimalAt([](auto& s, int k) -> auto& { return s.cockpit.SW[idx(k)]; });
    case Role::DB:
        return decimalAt([](auto& s, int k) -> auto& { return s.cockpit.DB[idx(k)]; });
    case Role::TC:
        return wholeAt(
            [](auto& s, int m) -> auto& { return pairMember(s.teams[idx(pairTeam(m))].TC, m); });
    case Role::HP:
        return wholeAt(
            [](auto& s, int m) -> auto& { return pairMember(s.teams[idx(pairTeam(m))].HP, m); });
    case Role::EW:
        return decimalAt(
            [](auto& s, int m) -> auto& { return pairMember(s.teams[idx(pairTeam(m))].EW, m); });
    case Role::TP:
        // Tyre position fields are numbered from 1: k = 1 is TP[0].
        return decimalAt([](auto& s, int k) -> auto& { return s.TP[idx(k - 1)]; });
    case Role::TN:
        return asTyped([](auto& s, int t) -> auto& { return s.teams[idx(t)].TN; });
    case Role::EN:
        return asTyped([](auto& s, int t) -> auto& { return s.teams[idx(t)].EN; });
    case Role::PQ:
        return whole([](const TeamSet& s, int t) { return s.teams[idx(t)].PQ; },
                     [](TeamSet& s, int t, int v) {
                         // The written value is put through power storage and back, so the record
                         // holds what the file can hold.
                         s.teams[idx(t)].PQ = powerFromStored(powerToStored(v));
                     });
    case Role::PR:
        return whole([](const TeamSet& s, int t) { return s.teams[idx(t)].PR; },
                     [](TeamSet& s, int t, int v) {
                         s.teams[idx(t)].PR = powerFromStored(powerToStored(v));
                     });
    case Role::FA:
        return whole([](const TeamSet& s, int t) { return s.teams[idx(t)].FA; },
                     [](TeamSet& s, int t, int v) {
                         // FA is kept to a 16-bit stored word in the same way as the driver
                         // numbers.
                         s.teams[idx(t)].FA = word16FromStored(word16ToStored(v));
                     });
    case Role::BrandCaption:
        return shown(Conversion::None, [](const Form::Impl& m, int t, FieldState& s) {
            const int tt = m.e.set.teams[idx(t)].TT;
            // A brand number outside BrandNames shows an empty caption rather than reading past
            // the table.
            s.text = tt >= 0 && idx(tt) < BrandNames.size() ? BrandNames[idx(tt)] : "";
        });
    case Role::BrandUpDown:
        return upDown(&TeamRecord::TT);
    case Role::GearCaption:
        return shown(Conversion::None, [](const Form::Impl& m, int t, FieldState& s) {
            s.text = std::to_string(m.e.set.teams[idx(t)].CG);
        });
    case Role::GearUpDown:
        return upDown(&TeamRecord::CG);
    case Role::ArmSwatch:
        return swatch(&TeamRecord::AC);
    case Role::RimSwatch:
        return swatch(&TeamRecord::RC);
    case Role::TeamCaption:
        return shown(Conversion::None, [](const Form::Impl& m, int t, FieldState& s) {
            s.text = titleCase(m.e.set.teams[idx(t)].TN);
        });
    case Role::RowCaption:
        return shown(Conversion::None, [](const Form::Impl&, int panel, FieldState& s) {
            s.text = rowCaption(panel);
        });
    case Role::SlotCaption:
        return shown(Conversion::None, [](const Form::Impl&, int t, FieldState& s) {
            s.text = "Team " + std::to_string(t + 1);
        });
    case Role::SeasonLabel:
        return shown(Conversion::None, [](const Form::Impl& m, int t, FieldState& s) {
            // The labels follow the chosen season order, one per position t.
            s.text = yearOrderLabels(m.e.set.F1Year)[idx(t)];
        });
    case Role::NB:
        return driver(DriverField::NB);
    case Role::DN:
        return driver(DriverField::DN);
    case Role::QA:
        return driver(DriverField::QA);
    case Role::QV:
        return driver(DriverField::QV);
    case Role::RA:
        return driver(DriverField::RA);
    case Role::RV:
        return driver(DriverField::RV);
    case Role::Sort:
        return shown(Conversion::List, [](const Form::Impl& m, int, FieldState& s) {
            // sortMode counts from 1 and the list from 0, so sortMode 2 shows "Race Gap"; an
            // out-of-range mode falls back to the first item.
            showItems(s, {"Qualify Gap", "Race Gap"}, m.e.perfList.sortMode - 1);
        });
    case Role::SwapDriver:
    case Role::ImgDriver:
        return shown(Conversion::List, [role](const Form::Impl& m, int k, FieldState& s) {
            const auto& names = m.e.drivers.names;
            showItems(s, {names.begin(), names.end()},
                      m.e.drivers.selection[idx((role == Role::ImgDriver ? 2 : 0) + k)]);
        });
    case Role::ChangeItem:
        return shown(Conversion::List, [](const Form::Impl&, int, FieldState& s) {
            // The user's own choice is kept; showing only rebuilds the items and the text from
            // that index.
            showItems(s, {"Ability", "Variation"}, s.index);
        });
    case Role::ChangeEvent:
        return shown(Conversion::List, [](const Form::Impl&, int, FieldState& s) {
            showItems(s, {"Qualify", "Race", "Both"}, s.index);
        });
    case Role::ChangeAmount:
        // The amount stays as the user typed it: nothing is shown into it and nothing is written
        // from it.
        return shown(Conversion::None, [](const Form::Impl&, int, FieldState&) {});
    case Role::ImgTeam:
    case Role::OpTeam:
        return shown(Conversion::List, [](const Form::Impl& m, int, FieldState& s) {
            showItems(s, teamNames(m.e.set), s.index);
        });
    case Role::TeamOp:
        return shown(Conversion::List, [](const Form::Impl&, int, FieldState& s) {
            showItems(s, {"Copy", "Swap"}, s.index);
        });
    case Role::TeamOpLabel:
        return shown(Conversion::None, [](const Form::Impl& m, int k, FieldState& s) {
            // Reads the operation chooser's stored index: choice 0 (Copy) labels the two team
            // lists "from" and "to", any other choice "between" and "and".
            const bool copy = m.fields[m.indexOf("LMDTeamOp")].index == 0;
            s.text = k == 0 ? (copy ? "from" : "between") : (copy ? "to" : "and");
        });
    case Role::F1Year:
        return {Conversion::List,
                [](const Form::Impl& m, int, FieldState& s) {
                    showItems(s, {"2001 Order", "2002 Order", "2003 Order", "2004 Order"},
                              m.e.set.F1Year);
                },
                [](TeamSet& t, int, const FieldValue& v) {
                    // A negative index means nothing is chosen, and the season order is then left
                    // unchanged.
                    if (v.state.index >= 0)
                        t.F1Year = v.state.index;
                }};
    case Role::Slot:
        // The slots are the editor's own state; the carshape rules keep them.
        return shown(Conversion::List, [](const Form::Impl& m, int t, FieldState& s) {
            s.items = carshapeItems(m.e);
            s.text = m.e.slots.text[idx(t)];
            // An exact match is preferred, then a case-insensitive one; if neither exists the
            // slot's text is kept and the index is -1.
            auto it = std::find(s.items.begin(), s.items.end(), s.text);
            if (it == s.items.end())
                it = std::find_if(s.items.begin(), s.items.end(), [&](const std::string& item) {
                    return equalsNoCase(item, s.text);
                });
            s.index = it == s.items.end() ? -1 : static_cast<int>(it - s.items.begin());
        });
    case Role::DelTeam:
        return shown(Conversion::List, [](const Form::Impl& m, int, FieldState& s) {
            showItems(s, carshapeItems(m.e), s.index);
        });
    case Role::Switch:
        return {Conversion::Check,
                [](const Form::Impl& m, int k, FieldState& s) {
                    const HighQualitySwitches& sw = m.e.set.switches;
                    // The boolean switch is shown as position 1 or 0.
                    s.position = switchOf(sw, k) ? 1 : 0;
                    s.text = std::to_string(s.position);
                    // When the switches are unavailable the box is disabled and its write does
                    // nothing either.
                    s.enabled = sw.available;
                },
                [](TeamSet& t, int k, const FieldValue& v) {
                    if (t.switches.available)
                        switchOf(t.switches, k) = v.state.position != 0;
                }};
    }
    // Reached only for a role value outside the cases, which then gets a field that shows and
    // writes nothing.
    return shown(Conversion::None, [](const Form::Impl&, int, FieldState&) {});
}

} // namespace

// A valid index is kept; any other becomes 0 when there are items, or -1 when there are none. E.g.
// three items and index 5 give 0 with the first item's text; no items give -1 and "".
void chooseIndex(FieldState& s, int index) {
    s.index = index >= 0 && idx(index) < s.items.size() ? index : (s.items.empty() ? -1 : 0);
    s.text = s.index >= 0 ? s.items[idx(s.index)] : "";
}

const Binding& bindingOf(Role role) {
    // Built once on first use, one binding per role from 0 up to Switch, so a role's integer value
    // is its position in the table; this relies on the roles running without gaps.
    static const std::vector<Binding> table = [] {
        std::vector<Binding> t;
        for (int r = 0; r <= static_cast<int>(Role::Switch); ++r)
            t.push_back(bindingFor(static_cast<Role>(r)));
        return t;
    }();
    return table[idx(static_cast<int>(role))];
}

Conversion conversionOf(Role role) {
    return bindingOf(role).conversion;
}

// --- the two walks

FieldState Form::Impl::render(std::size_t i) const {
    // Works on a copy of the stored state, so rendering never changes the fields themselves.
    FieldState s = fields[i];
    const FieldRole& r = roleOf(i);
    bindingOf(r.role).show(*this, r.index, s);
    return s;
}

void Form::Impl::collectInto(TeamSet& set, bool skipInvalid) const {
    // Fields are written in their stored order, and a later field writing the same data overrides
    // an earlier one.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldState& s = fields[i];
        const FieldInfo& info = infoOf(i);
        const FieldRole& r = roleOf(i);
        const Binding& b = bindingOf(r.role);
        // Display-only fields have no write.
        if (!b.write)
            continue;
        // A text the editor's data already shows is left alone, so values
        // that only round to their text keep every bit.
        if (info.kind == FieldKind::Edit && render(i).text == s.text)
            continue;
        // With skipInvalid, a field marked Invalid is passed over; without it, its text reaches
        // the refusal check below.
        if (skipInvalid && s.mark == FieldMark::Invalid)
            continue;
        // The virtual camera is the preview's own and never reaches the game:
        // its texts go along as typed, whatever they hold.
        const Conversion conv = r.role == Role::VirtualCam ? Conversion::None : b.conversion;
        FieldValue v{s};
        // A refusal throws ConversionError named after the field and ends the walk; fields written
        // before it are already in the set.
        if (conv == Conversion::Whole || conv == Conversion::Decimal)
            if (auto why = textRefusal(i, s.text))
                throw ConversionError(info.name, *why);
        // The parse is dereferenced without a check, relying on textRefusal having refused every
        // text the parse cannot read.
        if (conv == Conversion::Whole)
            v.whole = *parseWhole(s.text);
        else if (conv == Conversion::Decimal)
            v.decimal = *parseDecimal(s.text);
        // The binding receives the field's index within its role, not its index in the form.
        b.write(set, r.index, v);
    }
}

} // namespace pitwright
