/*
 * Reads and writes three kinds of team-related file. Team files come in a versioned layout, which
 * has a version word, selection masks and then only the selected items, or in an older headerless
 * fixed layout. Camera sets carry records chosen by the file's size, and tyre sets hold one brand
 * per team. Every reader decodes into a copy of the TeamSet and assigns it back only after all
 * bytes have been read and checked, so a FileError leaves the set as it was. The public loaders
 * catch that error and show it through UserDialogs. Writers build a byte buffer, and saveBytes
 * stores it atomically.
 */
#include "teamfiles/team_file.h"

#include "app/text.h"
#include "game/exe_layout.h"
#include "game/tyre_brands.h"
#include "io/byte_reader.h"
#include "model/conversions.h"
#include "model/stored_records.h"

#include <algorithm>
#include <cmath>

namespace pitwright {

namespace {

constexpr int kCockpitYOffset = 5; // team files hold the Cockpit's Y as shown - 5

// Values a field cannot hold refuse the whole file: the reader throws at the
// value's place, before anything of the file has been applied.
constexpr float kLargestPosition = 1e6f;

// Checks the next count floats without consuming them: finite and of a size
// a shown field can hold.
void checkFloats(const ByteReader& r, int count, const char* what) {
    // Peeks on a copy of the reader, so the record reader that follows reads the same floats again
    // from an unchanged position. The bound is inclusive: 1e6 passes, while 2.5e6, an infinity or
    // NaN fails.
    ByteReader peek = r;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = peek.pos();
        float v = peek.f32(what);
        if (!std::isfinite(v) || std::fabs(v) > kLargestPosition) {
            ByteReader where = r;
            where.seek(at);
            where.fail(std::string("a ") + what + " that no field can hold (" + std::to_string(v) +
                       "); nothing of the file was applied");
        }
    }
}

// The fourth byte of a colour is ignored on reading, as the game's own
// tables are read: other editors write 0, 0xFF or anything there.
Rgb readColour(ByteReader& r, const char* what) {
    return colourFromStored(r.u32(what));
}

void applyBrand(ByteReader& r, TeamSet& set, int t) {
    // On an out-of-range index the reader is moved back to the index's start before failing, so
    // the error is placed at the brand value rather than after it.
    const std::size_t at = r.pos();
    std::int32_t index = r.i32("tyre brand");
    if (!brandInRange(t, index)) {
        r.seek(at);
        r.fail("the tyre brand of team " + std::to_string(t) + " is " + std::to_string(index) +
               ", outside 0.." + std::to_string(maxBrandIndex(t)) +
               "; nothing of the file was applied");
    }
    set.teams[static_cast<std::size_t>(t)].TT = index;
}

// Any code but the game's first is its second brand, as the state file's
// codes are read.
int brandOfCode(ByteReader& r) {
    return BrandFromCode(r.u32("tyre brand code"));
}

// Keeps the low 16 bits as a signed value: 40000 becomes -25536 and 70000 becomes 4464. putI16
// therefore writes out-of-range ints truncated, not clamped.
std::int16_t wrap16(int v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}
void putI16(Bytes& out, int v) {
    putU16(out, static_cast<std::uint16_t>(wrap16(v)));
}

TeamRecord& team(TeamSet& set, int t) {
    return set.teams[static_cast<std::size_t>(t)];
}
const TeamRecord& team(const TeamSet& set, int t) {
    return set.teams[static_cast<std::size_t>(t)];
}
CameraRecord& camera(TeamSet& set, int k) {
    return set.cameras.records[static_cast<std::size_t>(k)];
}

// --- Team-file camera form: positions as shown, angles x 182. ---

void readTeamCamera(ByteReader& r, TeamSet& set, int k) {
    // All values are read first, including the skipped T-Cam Y and Z. This way each record always
    // advances the reader by kCameraValueCount 16-bit words.
    std::array<std::int16_t, kCameraValueCount> raw{};
    for (auto& v : raw)
        v = r.i16("camera value");
    CameraRecord& rec = camera(set, k);
    for (int p = 0; p < kCameraValueCount; ++p) {
        // The T-Cam's Y and Z are team 0's T-cam position, never taken from here.
        if (k == kTCamRecord && (p == CamY || p == CamZ))
            continue;
        int v = raw[static_cast<std::size_t>(p)];
        if (p >= CamDir && p <= CamRoll)
            v = cameraAngleFromStored(raw[static_cast<std::size_t>(p)]);
        // Adding the offset here and subtracting it in writeTeamCamera lets a read followed by a
        // write give back the stored value.
        if (k == kCockpitRecord && p == CamY)
            v += kCockpitYOffset;
        rec.v[static_cast<std::size_t>(p)] = v;
    }
}

// Mirrors readTeamCamera. The Cockpit Y offset is taken off again, angles go through
// cameraAngleToStored and are written unsigned, and other values wrap to 16 bits.
void writeTeamCamera(Bytes& out, const TeamSet& set, int k) {
    const CameraRecord rec = cameraRecordAsWritten(set, k);
    for (int p = 0; p < kCameraValueCount; ++p) {
        int v = rec.v[static_cast<std::size_t>(p)];
        if (k == kCockpitRecord && p == CamY)
            v -= kCockpitYOffset;
        if (p >= CamDir && p <= CamRoll)
            putU16(out, static_cast<std::uint16_t>(cameraAngleToStored(v)));
        else
            putI16(out, v);
    }
}

// --- Per-team items in their stored forms. ---

void readTCam(ByteReader& r, TeamSet& set, int t) {
    team(set, t).TC = readTCamRecord(r);
}
void writeTCam(Bytes& out, const TeamSet& set, int t) {
    putTCamRecord(out, team(set, t).TC);
}
void readHelmet(ByteReader& r, TeamSet& set, int t) {
    // The two floats are checked in place; readHelmetRecord then consumes them.
    checkFloats(r, 2, "helmet position");
    team(set, t).HP = readHelmetRecord(r);
}
void writeHelmet(Bytes& out, const TeamSet& set, int t) {
    putHelmetRecord(out, team(set, t).HP);
}
void readWheel(ByteReader& r, TeamSet& set, int t) {
    checkFloats(r, 2, "steering wheel position");
    team(set, t).EW = readWheelRecord(r);
}
void writeWheel(Bytes& out, const TeamSet& set, int t) {
    putWheelRecord(out, team(set, t).EW);
}

void readArm(ByteReader& r, TeamSet& set, int t) {
    // Arm and rim colours are read through the same readColour but written through their own
    // stored forms.
    team(set, t).AC = readColour(r, "arm colour");
}
void writeArm(Bytes& out, const TeamSet& set, int t) {
    putU32(out, armColourToStored(team(set, t).AC));
}
void readRim(ByteReader& r, TeamSet& set, int t) {
    team(set, t).RC = readColour(r, "rim colour");
}
void writeRim(Bytes& out, const TeamSet& set, int t) {
    putU32(out, rimColourToStored(team(set, t).RC));
}

void readTyrePositions(ByteReader& r, TeamSet& set) {
    // Checks and reads the same 12 floats, 48 bytes, which versionedBodySize counts for the tyres.
    checkFloats(r, 12, "wheel position");
    float f[12];
    for (float& v : f)
        v = r.f32("wheel position");
    tyrePositionsFromStored(f, set.TP);
}
void writeTyrePositions(Bytes& out, const TeamSet& set) {
    float f[12];
    tyrePositionsToStored(set.TP, f);
    for (float v : f)
        putF32(out, v);
}

// Reads three cockpit floats (first = 0 for the dashboard, 3 for the steering
// wheel) and replaces only the shown values they carry.
void readCockpitPart(ByteReader& r, TeamSet& set, int first) {
    checkFloats(r, 3, "cockpit position");
    float c[6];
    // The current cockpit is encoded first, so the three floats the file does not carry keep their
    // present values when all six are decoded together. Only the half that first names is copied
    // back.
    cockpitToStored(set.cockpit, c);
    for (int i = first; i < first + 3; ++i)
        c[i] = r.f32("cockpit position");
    CockpitSet decoded;
    cockpitFromStored(c, decoded);
    if (first == 0)
        set.cockpit.DB = decoded.DB;
    else
        set.cockpit.SW = decoded.SW;
}
void writeCockpitPart(Bytes& out, const TeamSet& set, int first) {
    float c[6];
    cockpitToStored(set.cockpit, c);
    // Writes c[first] to c[first + 2], the 12 bytes counted per cockpit part.
    for (int i = first; i < first + 3; ++i)
        putF32(out, c[i]);
}

// --- Versioned layout. ---

template <typename Read> void forTeams(std::uint16_t mask, Read read) {
    // Teams are visited from the highest set bit down, as maskPositions returns them. Per-team
    // items are stored in the file in that order.
    for (int pos : maskPositions(mask, kTeamCount))
        read(pos - 1);
}

// The body's size the masks announce.
std::size_t versionedBodySize(int version, const SaveMasks& m) {
    auto teams = [](std::uint16_t mask) { return maskPositions(mask, kTeamCount).size(); };
    // Bytes per item: 20 per camera record, 4 for the chase values, 4 per T-Cam, 8 per helmet, 4
    // per arm, rim and brand, 48 for the tyres and 12 per cockpit part. Example: with version 4,
    // cameras mask 0b11 and only the tyres bit set, the body is 2 × 20 + 48 = 88 bytes, after the
    // 20-byte header.
    std::size_t size = 20 * maskPositions(m.cameras, kCameraCount).size();
    size += (m.global & kGlobalChase) ? 4 : 0;
    size += 4 * teams(m.tcam) + 8 * teams(m.helmets) + 4 * teams(m.arms) + 4 * teams(m.rims) +
            4 * teams(m.brands);
    size += (m.global & kGlobalTyres) ? 48 : 0;
    size += (m.global & kGlobalDashboard) ? 12 : 0;
    size += (m.global & kGlobalSteeringWheel) ? 12 : 0;
    // Wheels and carshapes are counted only from version 4, the only version whose header has
    // their masks.
    if (version >= 4)
        size += 8 * teams(m.wheels) + kCarshapeNameWidth * teams(m.carshapes);
    return size;
}

// This read order must match teamFileBytes exactly. Wheels follow helmets, although their mask
// comes after global in the header. Chase values are kept raw here, as teamFileBytes writes them.
void readVersionedBody(ByteReader& r, int version, const SaveMasks& m, TeamSet& set,
                       TeamFileLoad& result) {
    for (int pos : maskPositions(m.cameras, kCameraCount))
        readTeamCamera(r, set, pos - 1);
    if (m.global & kGlobalChase)
        for (int& chase : set.cameras.chase)
            chase = r.i16("chase camera");
    forTeams(m.tcam, [&](int t) { readTCam(r, set, t); });
    forTeams(m.helmets, [&](int t) { readHelmet(r, set, t); });
    if (version >= 4)
        forTeams(m.wheels, [&](int t) { readWheel(r, set, t); });
    forTeams(m.arms, [&](int t) { readArm(r, set, t); });
    forTeams(m.rims, [&](int t) { readRim(r, set, t); });
    forTeams(m.brands, [&](int t) { applyBrand(r, set, t); });
    if (m.global & kGlobalTyres)
        readTyrePositions(r, set);
    if (m.global & kGlobalDashboard)
        readCockpitPart(r, set, 0);
    if (m.global & kGlobalSteeringWheel)
        readCockpitPart(r, set, 3);
    if (version < 4)
        return;
    // Carshape names run from the lowest team up.
    for (int t = 0; t < kTeamCount; ++t) {
        // Carshape names, unlike the other per-team items, go in ascending team order;
        // teamFileBytes writes them the same way.
        if (!(m.carshapes & (1u << t)))
            continue;
        std::string name = carshapeFromField(r.fixedString(kCarshapeNameWidth, "carshape name"));
        // An empty name names no carshape: the team keeps its own.
        if (name.empty())
            continue;
        team(set, t).Slot = name;
        // Any carried name must reach the slots, or the next Apply All would
        // write the slot's old carshape back over the file's choice.
        result.selectCarshapes = true;
        // Team 0's carshape is also reported so the preview can show it.
        if (t == 0)
            result.previewCarshape = name;
    }
}

// --- Old headerless layout: everything at fixed places. ---

void readOldLayout(ByteReader& r, TeamSet& set) {
    // Read all of it before applying any of it, so a short file changes nothing.
    TeamSet read = set;
    // The fixed order is every camera record, then the chase values, then each per-team item for
    // all teams in turn, the tyre positions and the brand codes. The cockpit follows only in the
    // larger old size.
    for (int k = 0; k < kCameraCount; ++k)
        readTeamCamera(r, read, k);
    for (int& chase : read.cameras.chase)
        chase = r.i16("chase camera");
    for (int t = 0; t < kTeamCount; ++t)
        readTCam(r, read, t);
    for (int t = 0; t < kTeamCount; ++t)
        readHelmet(r, read, t);
    for (int t = 0; t < kTeamCount; ++t)
        readArm(r, read, t);
    for (int t = 0; t < kTeamCount; ++t)
        readRim(r, read, t);
    readTyrePositions(r, read);
    for (int t = 0; t < kTeamCount; ++t)
        team(read, t).TT = brandOfCode(r);
    // Only the larger of the two old sizes carries the dashboard and steering wheel. A smaller
    // file keeps the cockpit as it was, since read started as a copy of set.
    if (r.size() == kOldTeamFileWithCockpitSize) {
        readCockpitPart(r, read, 0);
        readCockpitPart(r, read, 3);
    }
    // Only what this layout carries is copied back. Other per-team fields, such as the carshape
    // slot, stay as they were.
    set.cameras.records = read.cameras.records;
    set.cameras.chase = read.cameras.chase;
    for (int t = 0; t < kTeamCount; ++t) {
        TeamRecord& to = team(set, t);
        const TeamRecord& from = team(read, t);
        to.TC = from.TC;
        to.HP = from.HP;
        to.AC = from.AC;
        to.RC = from.RC;
        to.TT = from.TT;
    }
    set.TP = read.TP;
    set.cockpit = read.cockpit;
}

} // namespace

// Compares only the last three characters, case-insensitively and without the dot: "TEAM.CAR" is a
// team file, and so is any name ending in "car".
TeamFileKind teamFileKind(std::string_view name) {
    if (endsWithNoCase(name, "car"))
        return TeamFileKind::Team;
    if (endsWithNoCase(name, "cam"))
        return TeamFileKind::CameraSet;
    if (endsWithNoCase(name, "tyr"))
        return TeamFileKind::TyreSet;
    return TeamFileKind::Other;
}

namespace {

// Reads the versioned header; empty when the first word is not 3 or 4.
std::optional<SaveMasks> readHeader(ByteReader& r, int& version) {
    // The version word plus seven masks make a 16-byte version 3 header. Version 4 adds two masks,
    // for 20 bytes.
    version = r.u16("version");
    if (version != 3 && version != 4)
        return std::nullopt;
    SaveMasks m;
    for (std::uint16_t* mask :
         {&m.cameras, &m.tcam, &m.helmets, &m.arms, &m.rims, &m.brands, &m.global})
        *mask = r.u16("selection mask");
    if (version == 4) {
        m.wheels = r.u16("selection mask");
        m.carshapes = r.u16("selection mask");
    }
    return m;
}

bool isOldLayoutSize(std::size_t size) {
    return size == kOldTeamFileSize || size == kOldTeamFileWithCockpitSize;
}

// Applies the file to set, or throws FileError having applied nothing.
void readTeamFile(std::span<const std::uint8_t> bytes, const std::string& fileName, TeamSet& set,
                  TeamFileLoad& result) {
    ByteReader r(bytes, fileName);
    int version = 0;
    std::optional<SaveMasks> m = readHeader(r, version);
    if (m) {
        const std::size_t header = version == 4 ? 20 : 16;
        const std::size_t expected = header + versionedBodySize(version, m->limited());
        // A header counts as versioned only if no mask names a nonexistent item and the announced
        // size matches the file exactly. When a test fails, an old-layout size takes precedence.
        // Failing that, the mask error is reported before the size error.
        if (*m != m->limited() || expected != bytes.size()) {
            // An old-layout file whose first camera value is 3 or 4.
            if (isOldLayoutSize(bytes.size()))
                m.reset();
            else if (*m != m->limited())
                throw FileError(fileName, "a selection mask names items that do not exist; "
                                          "nothing of the file was applied");
            else
                throw FileError(fileName, "the file holds " + std::to_string(bytes.size()) +
                                              " bytes where its header announces " +
                                              std::to_string(expected) +
                                              "; nothing of the file was applied");
        }
    }
    // All reading goes into a copy; set is replaced only after every read and check has passed.
    TeamSet read = set;
    if (m) {
        result.version = version;
        readVersionedBody(r, version, *m, read, result);
    } else {
        if (!isOldLayoutSize(bytes.size()))
            throw FileError(fileName, "the file holds " + std::to_string(bytes.size()) +
                                          " bytes, which is the size of no team file layout; "
                                          "nothing of the file was applied");
        // The old layout has no header, and readHeader has already consumed the first word, so
        // reading restarts at byte 0.
        r.seek(0);
        readOldLayout(r, read);
    }
    set = std::move(read);
}

} // namespace

// On failure this returns a default TeamFileLoad. Anything readVersionedBody had put into result
// before the throw, such as selectCarshapes, is dropped.
TeamFileLoad loadTeamFile(std::span<const std::uint8_t> bytes, const std::string& fileName,
                          TeamSet& set, UserDialogs& dialogs) {
    TeamFileLoad result;
    try {
        readTeamFile(bytes, fileName, set, result);
    } catch (const FileError& e) {
        dialogs.showMessage(e.what());
        return TeamFileLoad{};
    }
    result.loaded = true;
    dialogs.setStatus(kStatusTeamLoaded);
    return result;
}

Bytes teamFileBytes(const TeamSet& set, const SaveMasks& masks) {
    // The masks are limited first, so the body written matches what versionedBodySize announces
    // for them.
    SaveMasks m = masks.limited();
    Bytes out;
    putU16(out, kTeamFileVersion);
    // All nine masks are always written, so the header is 20 bytes even when no wheels or
    // carshapes are selected.
    for (std::uint16_t mask :
         {m.cameras, m.tcam, m.helmets, m.arms, m.rims, m.brands, m.global, m.wheels, m.carshapes})
        putU16(out, mask);
    for (int pos : maskPositions(m.cameras, kCameraCount))
        writeTeamCamera(out, set, pos - 1);
    if (m.global & kGlobalChase)
        for (int chase : set.cameras.chase)
            putI16(out, chase);
    forTeams(m.tcam, [&](int t) { writeTCam(out, set, t); });
    forTeams(m.helmets, [&](int t) { writeHelmet(out, set, t); });
    forTeams(m.wheels, [&](int t) { writeWheel(out, set, t); });
    forTeams(m.arms, [&](int t) { writeArm(out, set, t); });
    forTeams(m.rims, [&](int t) { writeRim(out, set, t); });
    // Brands are written as their index in four bytes, the form applyBrand reads. The old layout's
    // brand codes are not used when writing.
    forTeams(m.brands, [&](int t) { putU32(out, static_cast<std::uint32_t>(team(set, t).TT)); });
    if (m.global & kGlobalTyres)
        writeTyrePositions(out, set);
    if (m.global & kGlobalDashboard)
        writeCockpitPart(out, set, 0);
    if (m.global & kGlobalSteeringWheel)
        writeCockpitPart(out, set, 3);
    // Names go lowest team first, one nameToField field each, as readVersionedBody reads them.
    for (int t = 0; t < kTeamCount; ++t) {
        if (!(m.carshapes & (1u << t)))
            continue;
        std::string field = nameToField(team(set, t).Slot, kCarshapeNameWidth);
        out.insert(out.end(), field.begin(), field.end());
    }
    return out;
}

namespace {
// Records and chase values of a camera set, by the file's size.
struct CameraSetShape {
    // An inclusive range of record indexes, read in file order, followed by the chase values when
    // chase is true.
    int firstRecord, lastRecord;
    bool chase;
};

// The sizes that camera sets written by us and by earlier tools have.
bool isCameraSetSize(std::size_t size) {
    return size == 244 || size == 224 || size == 204 || size == 200;
}

// Each record takes 20 bytes and the chase values 4. So 244 = records 0..11 + chase, 224 = records
// 0..10 + chase, 204 = records 1..10 + chase, and 200 = records 1..10 alone.
CameraSetShape cameraSetShape(std::size_t size) {
    switch (size) {
    case 244:
        return {0, 11, true};
    case 224:
        return {0, 10, true};
    case 204:
        return {1, 10, true};
    case 200:
        return {1, 10, false};
    default:
        break;
    }
    if (size < 224)
        return {1, 9, size > 203};
    return {0, 9, true};
}
} // namespace

bool loadCameraSetFile(std::span<const std::uint8_t> bytes, const std::string& fileName,
                       TeamSet& set, UserDialogs& dialogs) {
    if (!isCameraSetSize(bytes.size())) {
        dialogs.showMessage(fileName + ": the file holds " + std::to_string(bytes.size()) +
                            " bytes; a camera set holds 244, 224, 204 or 200. Nothing of it "
                            "was applied.");
        return false;
    }
    CameraSetShape shape = cameraSetShape(bytes.size());
    // Records outside the shape's range keep their current values.
    CameraSet read = set.cameras;
    try {
        ByteReader r(bytes, fileName);
        for (int k = shape.firstRecord; k <= shape.lastRecord; ++k) {
            auto& rec = read.records[static_cast<std::size_t>(k)];
            for (int p = 0; p < kCameraValueCount; ++p) {
                // Unlike the team file, every value, chase values included, goes through the
                // stored-form conversions here, and no Cockpit offset is applied.
                int v = cameraValueFromStored(p, r.i16("camera value"));
                if (k == kTCamRecord && (p == CamY || p == CamZ))
                    continue; // team 0's T-cam position, never shown from here
                rec.v[static_cast<std::size_t>(p)] = v;
            }
        }
        if (shape.chase)
            for (int& chase : read.chase)
                chase = cameraPosFromStored(r.i16("chase camera"));
    } catch (const FileError& e) {
        dialogs.showMessage(e.what());
        return false;
    }
    set.cameras.records = read.records;
    set.cameras.chase = read.chase;
    dialogs.setStatus(kStatusCamsetLoaded);
    return true;
}

Bytes cameraSetBytes(const TeamSet& set) {
    Bytes out;
    // Always writes every record and then the chase values, whichever shape the set was loaded
    // from.
    for (int k = 0; k < kCameraCount; ++k) {
        const CameraRecord rec = cameraRecordAsWritten(set, k);
        for (int p = 0; p < kCameraValueCount; ++p)
            putU16(out, static_cast<std::uint16_t>(
                            cameraValueToStored(p, rec.v[static_cast<std::size_t>(p)])));
    }
    for (int chase : set.cameras.chase)
        putU16(out, static_cast<std::uint16_t>(cameraPosToStored(chase)));
    return out;
}

std::optional<std::array<std::int16_t, kTeamCount>>
readTyreSetFile(std::span<const std::uint8_t> bytes, const std::string& fileName,
                UserDialogs& dialogs) {
    try {
        // The size is checked before the reader is made, so the brand reads below cannot run
        // short.
        if (bytes.size() != kTyreSetFileSize)
            throw FileError(fileName, "the file holds " + std::to_string(bytes.size()) +
                                          " bytes; a tyre set holds " +
                                          std::to_string(kTyreSetFileSize) +
                                          ". Nothing of it was applied.");
        ByteReader r(bytes, fileName);
        std::array<std::int16_t, kTeamCount> brands{};
        std::vector<int> outOfRange;
        // Every team is checked before refusing, so one message lists all out-of-range teams
        // together.
        for (int t = 0; t < kTeamCount; ++t) {
            brands[static_cast<std::size_t>(t)] = r.i16("tyre brand");
            if (!brandInRange(t, brands[static_cast<std::size_t>(t)]))
                outOfRange.push_back(t);
        }
        if (!outOfRange.empty())
            throw FileError(fileName, "the tyre brand of team(s) " + indexList(outOfRange) +
                                          " is out of range. Nothing of it was applied.");
        return brands;
    } catch (const FileError& e) {
        dialogs.showMessage(e.what());
        return std::nullopt;
    }
}

bool loadTyreSetFile(std::span<const std::uint8_t> bytes, const std::string& fileName, TeamSet& set,
                     UserDialogs& dialogs) {
    auto brands = readTyreSetFile(bytes, fileName, dialogs);
    if (!brands)
        return false;
    // ApplyTyreSet receives the brands only after all of them passed the range check.
    ApplyTyreSet(set, *brands, dialogs, fileName);
    return true;
}

TeamFileLoad loadTeamFileAt(const fs::path& path, TeamSet& set, UserDialogs& dialogs) {
    TeamFileLoad result;
    // The kind comes from the name's ending. A name of no known kind is ignored without a message,
    // with loaded left false.
    TeamFileKind kind = teamFileKind(path.filename().string());
    if (kind == TeamFileKind::Other)
        return result;
    Bytes bytes;
    try {
        switch (kind) {
        case TeamFileKind::Team:
            // Each kind has its own size cap. Team files allow the larger of the versioned maximum
            // and the old layout with cockpit, so both layouts fit.
            bytes = readWholeFile(path, std::max(kMaxTeamFileSize, kOldTeamFileWithCockpitSize),
                                  "a team file");
            break;
        case TeamFileKind::CameraSet:
            bytes = readWholeFile(path, kCameraSetFileSize, "a camera set");
            break;
        default:
            bytes = readWholeFile(path, kTyreSetFileSize, "a tyre set");
            break;
        }
    } catch (const FileError& e) {
        dialogs.showMessage(e.what());
        return result;
    }
    std::string name = displayName(path);
    switch (kind) {
    case TeamFileKind::Team:
        // A team file returns loadTeamFile's result directly, which keeps its version and carshape
        // fields.
        return loadTeamFile(bytes, name, set, dialogs);
    case TeamFileKind::CameraSet:
        result.loaded = loadCameraSetFile(bytes, name, set, dialogs);
        break;
    case TeamFileKind::TyreSet:
        result.loaded = loadTyreSetFile(bytes, name, set, dialogs);
        break;
    case TeamFileKind::Other:
        break;
    }
    return result;
}

namespace {
// The status is set only after the atomic save has returned without an error.
bool saveBytes(const fs::path& path, const Bytes& bytes, const char* status, UserDialogs& dialogs) {
    try {
        saveFileAtomically(path, bytes);
    } catch (const FileError& e) {
        dialogs.showMessage(e.what());
        return false;
    }
    dialogs.setStatus(status);
    return true;
}
} // namespace

bool saveTeamFile(const fs::path& path, const TeamSet& set, const SaveMasks& masks,
                  UserDialogs& dialogs) {
    return saveBytes(path, teamFileBytes(set, masks), kStatusTeamSaved, dialogs);
}

bool saveCameraSetFile(const fs::path& path, const TeamSet& set, UserDialogs& dialogs) {
    return saveBytes(path, cameraSetBytes(set), kStatusCamerasSaved, dialogs);
}

TeamFileLoad LoadTeamFile(SettingsStore& settings, UserDialogs& dialogs, TeamSet& set,
                          const std::string& workingFolder) {
    std::string last = settings.string(SettingsPlace::Program, "LoadTeamPath", workingFolder);
    FileDialogRequest request;
    request.title = "Load CamSet";
    request.filter = "All readable files|*.car;*.cam;*.tyr|Car datas file (*.car)|*.car|"
                     "Camset file (*.cam)|*.cam|Tyreset file (*.tyr)|*.tyr|All (*.*)|*.*";
    request.startFolder = folderPart(last);
    request.proposedName = fileNamePart(last);
    auto choice = dialogs.chooseOpenFile(request);
    // A cancelled dialog or an empty path returns a default result and changes no setting.
    if (!choice || choice->path.empty())
        return {};
    // The chosen path is remembered before loading, so it is kept even if the load then fails.
    settings.writeString(SettingsPlace::Program, "LoadTeamPath", choice->path);
    return loadTeamFileAt(choice->path, set, dialogs);
}

bool SaveTeamFile(SettingsStore& settings, UserDialogs& dialogs, const TeamSet& set,
                  const SaveMasks& masks, const std::string& workingFolder) {
    std::string loadPath = settings.string(SettingsPlace::Program, "LoadTeamPath", workingFolder);
    std::string savePath = settings.string(SettingsPlace::Program, "SaveTeamPath", workingFolder);
    FileDialogRequest request;
    request.title = "Save CamSet";
    request.filter = "Car data File (*.car)|*.car|CamSet File (*.cam)|*.cam";
    request.startFolder = folderPart(savePath);
    // The proposed name comes from the last load path, but the folder comes from the last save
    // path. Index 2 preselects the camera-set type when the last loaded file was a camera set.
    request.proposedName = fileNamePart(loadPath);
    request.filterIndex = teamFileKind(loadPath) == TeamFileKind::CameraSet ? 2 : 1;
    auto choice = dialogs.chooseSaveFile(request);
    if (!choice || choice->path.empty())
        return false;
    const std::string path = withChosenExtension(choice->path, request.filter, choice->filterIndex);
    settings.writeString(SettingsPlace::Program, "SaveTeamPath", path);
    // The chosen file type decides the layout, whatever the typed extension.
    if (choice->filterIndex == 2)
        return saveCameraSetFile(path, set, dialogs);
    return saveTeamFile(path, set, masks, dialogs);
}

} // namespace pitwright
