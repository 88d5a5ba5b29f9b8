/*
 * Reads the executable's fixed tables into a TeamSet and turns a TeamSet back into patches at the
 * same offsets, both through the layout the build byte selects. Reading seeks to each table and
 * takes its records in team order. Writing collects one Patch per table or value in PatchBuilder.
 * INCams reads into a copy so that a failure leaves the set untouched. GetNames reads the carshape
 * names apart from the other tables, and only for the two recognised builds.
 */
#include "game/exe_tables.h"

#include "model/conversions.h"
#include "model/stored_records.h"

#include <algorithm>

namespace pitwright {

namespace {

// Reads a float at an absolute offset.
float floatAt(ByteReader& r, std::uint32_t offset, const char* what) {
    r.seek(offset, what);
    return r.f32(what);
}

struct PatchBuilder {
    std::vector<Patch> patches;

    // Each call starts a new patch and returns its empty buffer; the reference holds only until
    // the next at(), as push_back may move the patches.
    Bytes& at(std::uint32_t offset) {
        patches.push_back({offset, {}});
        return patches.back().bytes;
    }
    void u16(std::uint32_t offset, std::uint16_t v) { putU16(at(offset), v); }
    void u32(std::uint32_t offset, std::uint32_t v) { putU32(at(offset), v); }
    void f32(std::uint32_t offset, float v) { putF32(at(offset), v); }
};

} // namespace

ExeLayout readExeTables(ByteReader& r, TeamSet& set, UserDialogs& dialogs) {
    r.seek(kBuildByteOffset, "build byte");
    // The build byte is read first because its layout gives every other offset.
    ExeLayout layout = ExeLayout::fromBuildByte(r.u8("build byte"));
    const ExeOffsets& o = layout.offsets();

    float c[6];
    for (int i = 0; i < 6; ++i)
        c[i] = floatAt(r, o.cockpit[i], "cockpit positions");
    cockpitFromStored(c, set.cockpit);

    r.seek(o.rimTeam4, "rim colours");
    // Team 4's rim colour has its own offset; the other ten follow from rimOthers.
    set.teams[4].RC = colourFromStored(r.u32("rim colours"));
    r.seek(o.rimOthers, "rim colours");
    for (int team : kRimOrder) {
        // Each of the ten entries is 8 bytes, a colour word and 4 skipped bytes, in kRimOrder, so
        // the fifth entry belongs to team 5.
        set.teams[team].RC = colourFromStored(r.u32("rim colours"));
        r.skip(4, "rim colours");
    }

    r.seek(o.helmetPositions, "helmet positions");
    for (auto& t : set.teams)
        t.HP = readHelmetRecord(r);
    r.seek(o.tcamPositions, "T-cam positions");
    for (auto& t : set.teams)
        t.TC = readTCamRecord(r);
    r.seek(o.armColours, "arm colours");
    for (auto& t : set.teams)
        t.AC = colourFromStored(r.u32("arm colours"));
    r.seek(o.wheelReference, "wheel reference");
    set.wheelReference[0] = r.f32("wheel reference");
    set.wheelReference[1] = r.f32("wheel reference");
    r.seek(o.wheelPositions, "steering wheel positions");
    for (auto& t : set.teams)
        t.EW = readWheelRecord(r);

    r.seek(o.chase1, "chase cameras");
    set.cameras.chase[0] = cameraPosFromStored(r.i16("chase cameras"));
    r.seek(o.chase2, "chase cameras");
    set.cameras.chase[1] = cameraPosFromStored(r.i16("chase cameras"));
    r.seek(o.cameraRecords, "camera records");
    for (auto& record : set.cameras.records)
        for (int p = 0; p < kCameraValueCount; ++p)
            record.v[p] = cameraValueFromStored(p, r.i16("camera records"));

    r.seek(o.switchFrontTyres, "quality switches");
    std::uint16_t front = r.u16("quality switches");
    // The front tyre word decides: only one of the two known words lets the other three switches
    // be read. Anything else marks the switches unavailable, shows kMsgUnknownExe, and leaves
    // exeTablePatches writing no switch words.
    if (front == kSwitchOn16 || front == kSwitchOff16) {
        auto& sw = set.switches;
        sw.available = true;
        sw.SWFtyre = front == kSwitchOn16;
        r.seek(o.switchRearTyres, "quality switches");
        sw.SWRtyre = r.u16("quality switches") == kSwitchOn16;
        r.seek(o.switchHelmets, "quality switches");
        // The helmet switch is a 32-bit word, unlike the other three.
        sw.SWHelmet = r.u32("quality switches") == kSwitchOn32;
        r.seek(o.switchCarshapes, "quality switches");
        sw.SWlod = r.u16("quality switches") == kSwitchOn16;
    } else {
        set.switches.available = false;
        dialogs.showMessage(kMsgUnknownExe);
    }
    return layout;
}

std::vector<Patch> exeTablePatches(const TeamSet& set, const ExeLayout& layout,
                                   const CarshapeFields& fieldsRead) {
    const ExeOffsets& o = layout.offsets();
    PatchBuilder w;

    float c[6];
    cockpitToStored(set.cockpit, c);
    for (int i = 0; i < 6; ++i)
        w.f32(o.cockpit[i], c[i]);

    if (set.switches.available) {
        auto word = [](bool on) { return on ? kSwitchOn16 : kSwitchOff16; };
        w.u16(o.switchFrontTyres, word(set.switches.SWFtyre));
        w.u16(o.switchRearTyres, word(set.switches.SWRtyre));
        w.u32(o.switchHelmets, set.switches.SWHelmet ? kSwitchOn32 : kSwitchOff32);
        w.u16(o.switchCarshapes, word(set.switches.SWlod));
    }

    w.u16(o.chase1, static_cast<std::uint16_t>(cameraPosToStored(set.cameras.chase[0])));
    w.u16(o.chase2, static_cast<std::uint16_t>(cameraPosToStored(set.cameras.chase[1])));
    // All camera records go into one patch, 2 bytes per value, with each value converted by its
    // position p.
    Bytes& records = w.at(o.cameraRecords);
    for (int i = 0; i < kCameraCount; ++i) {
        const CameraRecord record = cameraRecordAsWritten(set, i);
        for (int p = 0; p < kCameraValueCount; ++p)
            putU16(records, static_cast<std::uint16_t>(cameraValueToStored(p, record.v[p])));
    }

    Bytes& wheels = w.at(o.wheelPositions);
    for (const auto& t : set.teams)
        putWheelRecord(wheels, t.EW);

    // Only the known builds have their carshape names where we look for them.
    for (int t = 0; layout.recognisedBuild() && t < kTeamCount; ++t) {
        const std::string& name = set.teams[t].Slot;
        // The build check sits in the loop condition, so an unknown build writes no names. A team
        // is skipped when its name is empty or when its imported field still converts to the same
        // name, which keeps those bytes exactly.
        if (name.empty() || (!fieldsRead[t].empty() && carshapeFromField(fieldsRead[t]) == name))
            continue;
        std::string field = nameToField(name, kCarshapeNameWidth);
        // Team t's field starts at carshapeNames + t × 32; team 3's starts 96 bytes in.
        w.at(o.carshapeNames + t * kCarshapeNameWidth).assign(field.begin(), field.end());
    }

    Bytes& tcam = w.at(o.tcamPositions);
    for (const auto& t : set.teams)
        putTCamRecord(tcam, t.TC);
    Bytes& helmets = w.at(o.helmetPositions);
    for (const auto& t : set.teams)
        putHelmetRecord(helmets, t.HP);
    Bytes& arms = w.at(o.armColours);
    for (const auto& t : set.teams)
        putU32(arms, armColourToStored(t.AC));

    w.u32(o.rimTeam4, rimColourToStored(set.teams[4].RC));
    // The companion word is rimCompanionK plus team 4's rim colour value.
    w.u32(o.rimTeam4Companion, o.rimCompanionK + colourValue(set.teams[4].RC));
    for (int i = 0; i < 10; ++i)
        w.u32(o.rimOthers + 8 * i, rimColourToStored(set.teams[kRimOrder[i]].RC));
    return w.patches;
}

std::string unknownBuildProblem(const ExeLayout& layout) {
    return "the build byte at offset " + std::to_string(kBuildByteOffset) + " holds " +
           std::to_string(layout.build) + ", a build we do not know";
}

std::uint64_t patchesEnd(const std::vector<Patch>& patches) {
    std::uint64_t end = 0;
    // An empty list gives 0; a 4-byte patch at offset 100 gives 104.
    for (const Patch& p : patches)
        end = std::max<std::uint64_t>(end, p.offset + p.bytes.size());
    return end;
}

void INCams(const fs::path& exe, TeamSet& set, ExeLayout& layout, UserDialogs& dialogs) {
    Bytes data = readWholeFile(exe);
    ByteReader r(data, displayName(exe));
    // Fill a copy so that an executable too short for its tables changes nothing.
    TeamSet next = set;
    // If the reading throws, neither the set nor the layout changes.
    layout = readExeTables(r, next, dialogs);
    set = std::move(next);
}

bool GetNames(const fs::path& exe, const ExeLayout& layout, TeamSet& set, UserDialogs& dialogs,
              CarshapeFields* fieldsRead) {
    // The build is checked before the file is opened.
    if (!layout.recognisedBuild()) {
        dialogs.showMessage(kMsgUnknownVersion);
        return false;
    }
    const std::uint32_t offset = layout.offsets().carshapeNames;
    // Only the name range is read: kTeamCount fields of 32 bytes.
    Bytes data = readFileRange(exe, offset, kTeamCount * kCarshapeNameWidth, "carshape names");
    ByteReader r(data, displayName(exe), offset);
    CarshapeFields fields;
    for (auto& field : fields)
        field = r.fixedString(kCarshapeNameWidth, "carshape names");
    for (int t = 0; t < kTeamCount; ++t)
        set.teams[t].Slot = carshapeFromField(fields[t]);
    // The raw fields are handed out only when a pointer was given.
    if (fieldsRead)
        *fieldsRead = fields;
    return true;
}

} // namespace pitwright
