// Feeds the list of changes' diff: the input, laid over a state file or
// executable image, is the file as changed; the image is the file as it was.
// Every row must come out of two reads that succeed, or the reader's one
// error; hostile bytes must never make it read outside either version.
#include "editor/file_diff.h"

#include "game/state_file.h"
#include "wad/tyre_positions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace pitwright;

namespace {

void diffOver(GameFileKind kind, std::size_t imageSize, std::uint64_t at,
              std::span<const std::uint8_t> input) {
    Bytes before(imageSize, 0);
    if (kind == GameFileKind::Executable)
        before[kBuildByteOffset] = 102;
    Bytes after = before;
    const std::size_t n = std::min<std::size_t>(input.size(), imageSize - at);
    std::copy(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(n),
              after.begin() + static_cast<std::ptrdiff_t>(at));
    try {
        const auto rows = diffGameFile(kind, "fuzz", before, after, ExeLayout::fromBuildByte(102));
        if (n > 0 && std::equal(before.begin(), before.end(), after.begin()) && !rows.empty())
            std::abort(); // equal versions list nothing
    } catch (const FileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        diffOver(GameFileKind::StateFile, state_offsets::MinimumSize + 64,
                 state_offsets::DriverNumbers, input);
        break;
    case 1:
        diffOver(GameFileKind::Executable, kLayoutA.cameraRecords + 12 * kCameraRecordSize + 16,
                 kLayoutA.perfTable, input);
        break;
    case 2: {
        // The raw input as both a short state file and a changed one.
        try {
            Bytes other(input.begin(), input.end());
            if (!other.empty())
                other.back() ^= 1;
            diffGameFile(GameFileKind::StateFile, "fuzz", input, other, ExeLayout{});
        } catch (const FileError&) {
        }
        break;
    }
    default: {
        Bytes mesh = collisionMeshBytes();
        try {
            diffCollisionMesh("fuzz", mesh, input);
        } catch (const FileError&) {
        }
    }
    }
    return 0;
}
