// Feeds the executable's table reader. The first byte is the build byte; the
// rest is laid over every table of an executable-sized image, so the reader
// sees hostile values where it looks. The raw input is read too (mostly too
// short, which must be refused cleanly). Whatever was read must give patches
// that stay inside the image.
#include "game/exe_tables.h"

#include "quiet_dialogs.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace pitwright;
using pitwright::fuzz::QuietDialogs;

namespace {

constexpr std::size_t kImageSize = kLayoutA.cameraRecords + 12 * kCameraRecordSize + 16;

void overlay(Bytes& image, std::uint32_t offset, std::span<const std::uint8_t>& input,
             std::size_t width) {
    const std::size_t n = std::min(width, input.size());
    std::copy(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(n),
              image.begin() + offset);
    input = input.subspan(n);
}

void readAndPatch(std::span<const std::uint8_t> bytes) {
    QuietDialogs dialogs;
    TeamSet set;
    try {
        ByteReader r(bytes, "fuzz.exe");
        ExeLayout layout = readExeTables(r, set, dialogs);
        if (patchesEnd(exeTablePatches(set, layout)) > bytes.size())
            std::abort(); // every table just read must fit where it is written
    } catch (const FileError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    readAndPatch(input);
    if (input.empty())
        return 0;
    static const Bytes blank(kImageSize, 0);
    Bytes image = blank;
    image[kBuildByteOffset] = input[0];
    input = input.subspan(1);
    const ExeOffsets& o = ExeLayout::fromBuildByte(image[kBuildByteOffset]).offsets();
    for (std::uint32_t c : o.cockpit)
        overlay(image, c, input, 4);
    overlay(image, o.rimTeam4, input, 4);
    overlay(image, o.rimOthers, input, 80);
    overlay(image, o.switchFrontTyres, input, 2);
    overlay(image, o.switchRearTyres, input, 2);
    overlay(image, o.switchHelmets, input, 4);
    overlay(image, o.switchCarshapes, input, 2);
    overlay(image, o.wheelPositions, input, 88);
    overlay(image, o.helmetPositions, input, 88);
    overlay(image, o.tcamPositions, input, 44);
    overlay(image, o.armColours, input, 44);
    overlay(image, o.chase1, input, 2);
    overlay(image, o.chase2, input, 2);
    overlay(image, o.cameraRecords, input, 240);
    readAndPatch(image);
    return 0;
}
