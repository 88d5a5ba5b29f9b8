/*
 * Reads and writes the wheel positions held in the car archive's collision mesh, the first entry
 * whose full name ends in ".ct". They are twelve floats, three for each record at
 * kWheelRecordOffsets. ReadTyrePositions fills both TyrePositions.records and the set's TP and
 * remembers the mesh offset. A write needs that offset, so a successful read must come first, and
 * the mesh is looked up again before patching. A missing archive gives the defaults and clears the
 * offset, which turns later writes off.
 */
#include "wad/tyre_positions.h"

#include "io/byte_reader.h"
#include "model/conversions.h"
#include "wad/car_archive.h"

#include <algorithm>

namespace pitwright {

const std::array<float, 12> kDefaultTyreRecords = {0.6991f,   -0.22925f, 1.1435f,  -0.7156f,
                                                   -0.22925f, 1.1435f,   0.6967f,  -0.2294f,
                                                   -1.8051f,  -0.7133f,  -0.2294f, -1.8051f};

namespace {

// The mesh entry found now, checked to be long enough for the four records.
std::optional<WadEntry> meshEntry(const fs::path& path, const WadDirectory& dir) {
    // An absent mesh gives nothing, but a mesh shorter than the records need throws FileError.
    auto index = findCollisionMesh(dir);
    if (!index)
        return std::nullopt;
    const WadEntry& e = dir.entries[*index];
    if (e.size < kCollisionMeshMinSize)
        throw FileError(displayName(path), e.offset,
                        "the collision mesh \"" + wadFullName(dir.rawNames[*index]) + "\" holds " +
                            std::to_string(e.size) + " bytes, too few for the wheel positions (" +
                            std::to_string(kCollisionMeshMinSize) + " needed)");
    return e;
}

} // namespace

std::optional<std::size_t> findCollisionMesh(const WadDirectory& dir) {
    for (std::size_t i = 0; i < dir.count(); ++i) {
        std::string name = wadFullName(dir.rawNames[i]);
        // The suffix test is case-sensitive, and the first match in directory order wins.
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, ".ct") == 0)
            return i;
    }
    return std::nullopt;
}

void DefaultTyrePositions(TeamSet& set, UserDialogs& dialogs) {
    float records[12];
    std::copy(kDefaultTyreRecords.begin(), kDefaultTyreRecords.end(), records);
    // Only set.TP is set here. ReadTyrePositions converts it back into the records itself.
    tyrePositionsFromStored(records, set.TP);
    dialogs.setStatus(kStatusDefaultTyres);
}

void ReadTyrePositions(const fs::path& path, TeamSet& set, TyrePositions& tyres,
                       UserDialogs& dialogs) {
    if (!archiveExists(path)) {
        dialogs.showMessage(kMsgTyreWadMissing);
        DefaultTyrePositions(set, dialogs);
        tyrePositionsToStored(set.TP, tyres.records);
        tyres.meshOffset.reset();
        return;
    }
    WadDirectory dir = readWadDirectory(path);
    auto mesh = meshEntry(path, dir);
    // Without a mesh, the records and TP keep their earlier values. Only the offset is cleared, so
    // the next write does nothing.
    if (!mesh) {
        tyres.meshOffset.reset();
        dialogs.showMessage(kMsgNoCollisionMesh);
        return;
    }
    // Only the first kCollisionMeshMinSize bytes of the mesh are read. Each record is found by
    // seeking to its offset within them.
    Bytes data = readFileRange(path, mesh->offset, kCollisionMeshMinSize, "collision mesh");
    ByteReader r(data, displayName(path), mesh->offset);
    float records[12];
    for (std::size_t w = 0; w < kWheelRecordOffsets.size(); ++w) {
        r.seek(kWheelRecordOffsets[w], "wheel position");
        for (std::size_t k = 0; k < 3; ++k)
            records[3 * w + k] = r.f32("wheel position");
    }
    std::copy(std::begin(records), std::end(records), tyres.records);
    tyres.meshOffset = mesh->offset;
    tyrePositionsFromStored(tyres.records, set.TP);
}

std::optional<std::vector<Patch>> tyrePositionPatches(const fs::path& path,
                                                      const TyrePositions& tyres) {
    // Without an earlier successful read there is nothing to write. WriteTyrePositions then
    // returns false without a message.
    if (!tyres.meshOffset)
        return std::nullopt;
    // Looked up again: a rewrite since the read may have moved the entry.
    WadDirectory dir = readWadDirectory(path);
    auto mesh = meshEntry(path, dir);
    if (!mesh)
        return std::nullopt;
    std::vector<Patch> patches;
    for (std::size_t w = 0; w < kWheelRecordOffsets.size(); ++w) {
        // The patch offset is absolute in the file: the mesh's offset plus the record's offset,
        // with three 4-byte floats appended after it.
        Patch p{std::uint64_t{mesh->offset} + kWheelRecordOffsets[w], {}};
        for (std::size_t k = 0; k < 3; ++k)
            putF32(p.bytes, tyres.records[3 * w + k]);
        patches.push_back(std::move(p));
    }
    return patches;
}

bool WriteTyrePositions(const fs::path& path, const TyrePositions& tyres, UserDialogs& dialogs) {
    if (!archiveExists(path)) {
        dialogs.showMessage(kMsgTyresNotExported);
        return false;
    }
    auto patches = tyrePositionPatches(path, tyres);
    if (!patches)
        return false;
    // The read-only flag is cleared before patchFile writes in place.
    clearReadOnly(path);
    patchFile(path, *patches);
    return true;
}

// Builds a zero-filled mesh of the minimum size in which only the wheel records are set. For
// example, records[4] (record 1, second value) lands at kWheelRecordOffsets[1] + 4.
Bytes collisionMeshBytes(const std::array<float, 12>& records) {
    Bytes out(kCollisionMeshMinSize, 0);
    for (std::size_t w = 0; w < kWheelRecordOffsets.size(); ++w)
        for (std::size_t k = 0; k < 3; ++k) {
            Bytes f;
            putF32(f, records[3 * w + k]);
            std::copy(f.begin(), f.end(), out.begin() + kWheelRecordOffsets[w] + 4 * k);
        }
    return out;
}

} // namespace pitwright
