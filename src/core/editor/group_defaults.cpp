/*
 * Resets groups of a TeamSet to the values in the Defaults tables, one group per call of
 * applyDefaults. Each single group copies its table entries team by team or driver by driver and
 * may set a status line. "All" runs thirteen groups in a fixed order, then drops pending picture
 * swaps and resets carshapes last. Every pointer and the callback in DefaultsContext is checked
 * before use, so a context holding only the set and dialogs still works. defaultsContext builds a
 * full context from an Editor.
 */
#include "editor/group_defaults.h"

#include "app/text.h"
#include "game/tyre_brands.h"
#include "model/conversions.h"
#include "model/defaults.h"
#include "wad/tyre_positions.h"

#include <array>

namespace pitwright {

namespace {

// Turns a loop counter into an array index; the loops here only pass values from 0 upward.
std::size_t idx(int i) {
    return static_cast<std::size_t>(i);
}

// Copies each camera record's position and angles from its table entry; the T-Cam record keeps its
// Y and Z.
void defaultCameras(DefaultsContext& ctx) {
    CameraSet& cams = ctx.set.cameras;
    for (int k = 0; k < kCameraCount; ++k) {
        const Defaults::CameraDefault& d = Defaults::Cameras[idx(k)];
        auto& v = cams.records[idx(k)].v;
        v[CamX] = d.x;
        // The T-Cam's Y and Z are team 0's T-cam position, reset with the T-cams.
        if (k != kTCamRecord) {
            v[CamY] = d.y;
            v[CamZ] = d.z;
        }
        v[CamDir] = d.dir;
        v[CamPitch] = d.pitch;
        v[CamRoll] = d.roll;
    }
    // This must follow the loop: it overwrites camera 4's Z, just taken from the table, with the
    // value used before an executable is read.
    if (!ctx.exeLayoutRead)
        cams.records[Defaults::kCamera4Record].v[CamZ] = Defaults::kCamera4ZBeforeImport;
    cams.chase = Defaults::Chase;
    cams.virtualCam = defaultVirtualCam();
    ctx.dialogs.setStatus(kStatusDefaultCameras);
}

void defaultTeamData(TeamSet& set) {
    for (int t = 0; t < kTeamCount; ++t) {
        TeamRecord& r = set.teams[idx(t)];
        r.PQ = Defaults::PQ[idx(t)];
        r.PR = Defaults::PR[idx(t)];
        r.FA = Defaults::FA[idx(t)];
        r.CG = Defaults::CG[idx(t)];
    }
}

// Each driver gets the table name, and when driver marks are present the DN mark is cleared so the
// name no longer shows as edited.
void defaultDriverNames(DefaultsContext& ctx) {
    for (int d = 0; d < kDriverCount; ++d) {
        ctx.set.drivers[idx(d)].DN = Defaults::DriverNames[idx(d)];
        if (ctx.drivers)
            ctx.drivers->mark(d, DriverField::DN, false);
    }
}

void defaultDriverData(DefaultsContext& ctx) {
    for (int d = 0; d < kDriverCount; ++d) {
        DriverRecord& r = ctx.set.drivers[idx(d)];
        r.NB = Defaults::NB[idx(d)];
        r.QA = r.RA = Defaults::Ability[idx(d)];
        r.QV = r.RV = Defaults::Variation[idx(d)];
        if (ctx.drivers)
            for (DriverField f : {DriverField::NB, DriverField::QA, DriverField::QV,
                                  DriverField::RA, DriverField::RV})
                ctx.drivers->mark(d, f, false);
    }
}

// Handles only the per-team groups; any other group reaches the default case and changes nothing.
// TeamNames resets both the team and the engine name.
void defaultTeamValue(DefaultsContext& ctx, DefaultGroup group) {
    for (int t = 0; t < kTeamCount; ++t) {
        TeamRecord& r = ctx.set.teams[idx(t)];
        switch (group) {
        case DefaultGroup::TCam:
            r.TC = Defaults::TC[idx(t)];
            break;
        case DefaultGroup::Helmets:
            r.HP = Defaults::HP[idx(t)];
            break;
        case DefaultGroup::Wheel:
            // The table's floats, shown rounded to one decimal (-4.4).
            r.EW = {roundOneDecimal(Defaults::EW[idx(t)].y),
                    roundOneDecimal(Defaults::EW[idx(t)].z)};
            break;
        case DefaultGroup::Rims:
            r.RC = Defaults::RC[idx(t)];
            break;
        case DefaultGroup::Arms:
            r.AC = Defaults::AC[idx(t)];
            break;
        case DefaultGroup::TeamNames:
            r.TN = Defaults::TeamNames[idx(t)];
            r.EN = Defaults::EngineNames[idx(t)];
            break;
        default:
            break;
        }
    }
}

} // namespace

// Exact, case-sensitive match against the table, so "Cameras" or "all " gives nullopt.
std::optional<DefaultGroup> defaultGroupFromName(std::string_view name) {
    static constexpr std::pair<const char*, DefaultGroup> kNames[] = {
        {"cameras", DefaultGroup::Cameras},
        {"tcam", DefaultGroup::TCam},
        {"helmets", DefaultGroup::Helmets},
        {"wheel", DefaultGroup::Wheel},
        {"cockpit", DefaultGroup::Cockpit},
        {"tyre-positions", DefaultGroup::TyrePositions},
        {"rims", DefaultGroup::Rims},
        {"arms", DefaultGroup::Arms},
        {"brands", DefaultGroup::Brands},
        {"team-names", DefaultGroup::TeamNames},
        {"team-data", DefaultGroup::TeamData},
        {"driver-names", DefaultGroup::DriverNames},
        {"driver-data", DefaultGroup::DriverData},
        {"carshapes", DefaultGroup::Carshapes},
        {"ratio", DefaultGroup::Ratio},
        {"all", DefaultGroup::All},
    };
    for (const auto& [text, group] : kNames)
        if (name == text)
            return group;
    return std::nullopt;
}

// With no carshape list an empty one stands in, so no default is found, no entry 10 exists, and
// every team keeps its carshape.
int DefaultTeam(DefaultsContext& ctx) {
    static const std::vector<std::string> kNoCarshapes;
    const std::vector<std::string>& list = ctx.carshapeList ? *ctx.carshapeList : kNoCarshapes;
    int replaced = 0;
    bool unreplaceable = false;
    for (int t = 0; t < kTeamCount; ++t) {
        const char* wanted = Defaults::Carshapes[idx(t)];
        const std::string* found = nullptr;
        // Names compare without case, and the first match wins; found points into the list, so the
        // list must outlive this loop.
        for (const std::string& entry : list)
            if (equalsNoCase(entry, wanted)) {
                found = &entry;
                break;
            }
        if (!found) {
            ++replaced;
            // Entry 10 exists only with at least eleven carshapes; with ten or fewer the team is
            // skipped and keeps its Slot.
            if (list.size() <= kDefaultReplacementCarshape) {
                unreplaceable = true;
                continue;
            }
            found = &list[kDefaultReplacementCarshape];
        }
        ctx.set.teams[idx(t)].Slot = *found;
        // The slot text follows the chosen carshape so the slots view shows what the set now
        // holds.
        if (ctx.slots)
            ctx.slots->text[idx(t)] = *found;
    }
    // At most one message per call, and the "can't replace" message wins over the "replaced by"
    // one.
    if (unreplaceable)
        ctx.dialogs.showMessage("some of the original carshapes can't be found,\rand the cars wad "
                                "holds fewer than eleven carshapes to replace them; those teams "
                                "keep their carshape.");
    else if (replaced > 0)
        ctx.dialogs.showMessage(kMsgDefaultCarshapesHead + list[kDefaultReplacementCarshape] +
                                kMsgDefaultCarshapesTail);
    // F1Year is reset to 0 even when no carshape changed.
    ctx.set.F1Year = 0;
    ctx.dialogs.setStatus(kStatusDefaultCarshapes);
    return replaced;
}

// Every single group returns from the switch; only All goes on to the loop. Brands, TeamNames,
// TeamData, the driver groups, Ratio and TyrePositions set no status line here.
void applyDefaults(DefaultGroup group, DefaultsContext& ctx) {
    switch (group) {
    case DefaultGroup::Cameras:
        defaultCameras(ctx);
        return;
    case DefaultGroup::TCam:
        defaultTeamValue(ctx, group);
        ctx.dialogs.setStatus(kStatusDefaultTCam);
        return;
    case DefaultGroup::Helmets:
        defaultTeamValue(ctx, group);
        ctx.dialogs.setStatus(kStatusDefaultHelmets);
        return;
    case DefaultGroup::Wheel:
        defaultTeamValue(ctx, group);
        ctx.dialogs.setStatus(kStatusDefaultWheel);
        return;
    case DefaultGroup::Cockpit:
        ctx.set.cockpit = Defaults::cockpit();
        ctx.dialogs.setStatus(kStatusDefaultCockpit);
        return;
    case DefaultGroup::TyrePositions:
        // Without the callback, tyre positions are left as they are.
        if (ctx.defaultTyrePositions)
            ctx.defaultTyrePositions();
        return;
    case DefaultGroup::Rims:
        defaultTeamValue(ctx, group);
        ctx.dialogs.setStatus(kStatusDefaultRims);
        return;
    case DefaultGroup::Arms:
        defaultTeamValue(ctx, group);
        ctx.dialogs.setStatus(kStatusDefaultArms);
        return;
    case DefaultGroup::Brands:
        ApplyDefaultBrands(ctx.set, ctx.dialogs);
        return;
    case DefaultGroup::TeamNames:
        defaultTeamValue(ctx, group);
        return;
    case DefaultGroup::TeamData:
        defaultTeamData(ctx.set);
        return;
    case DefaultGroup::DriverNames:
        defaultDriverNames(ctx);
        return;
    case DefaultGroup::DriverData:
        defaultDriverData(ctx);
        return;
    case DefaultGroup::Carshapes:
        DefaultTeam(ctx);
        return;
    case DefaultGroup::Ratio:
        ctx.set.PerfRatio = settings_defaults::PerfRatio;
        return;
    case DefaultGroup::All:
        break;
    }
    // All runs each listed group by recursion; Carshapes is done after the picture swaps are
    // dropped, and Ratio is not part of All. The groups' own status lines are replaced by the
    // final one.
    for (DefaultGroup g :
         {DefaultGroup::Cameras, DefaultGroup::TyrePositions, DefaultGroup::Cockpit,
          DefaultGroup::TCam, DefaultGroup::Wheel, DefaultGroup::Helmets, DefaultGroup::Arms,
          DefaultGroup::Brands, DefaultGroup::Rims, DefaultGroup::DriverNames,
          DefaultGroup::TeamNames, DefaultGroup::TeamData, DefaultGroup::DriverData})
        applyDefaults(g, ctx);
    if (ctx.images)
        clearPendingImageSwaps(*ctx.images);
    DefaultTeam(ctx);
    ctx.dialogs.setStatus(kStatusDefaultAll);
}

DefaultsContext defaultsContext(Editor& editor) {
    DefaultsContext ctx(editor.set, editor.dialogs);
    // Both a known layout and a nonzero build are needed; otherwise camera 4 takes its pre-import
    // Z.
    ctx.exeLayoutRead = editor.layout.known() && editor.layout.build != 0;
    ctx.drivers = &editor.drivers;
    // Without an archive index the list is null, which DefaultTeam treats as an empty list.
    ctx.carshapeList = editor.archive.hasIndex() ? &editor.archive.CarshapeList() : nullptr;
    ctx.slots = &editor.slots;
    ctx.images = &editor.images;
    // The lambda holds the editor by reference, as the context's other members do, so the context
    // must not outlive the editor.
    ctx.defaultTyrePositions = [&editor] { DefaultTyrePositions(editor.set, editor.dialogs); };
    return ctx;
}

// A fresh context is built on each call, so it reflects the editor's current layout and archive.
void applyDefaults(DefaultGroup group, Editor& editor) {
    DefaultsContext ctx = defaultsContext(editor);
    applyDefaults(group, ctx);
}

} // namespace pitwright
