// Feeds arbitrary bytes to the team picture decoder: the first two bytes
// give a small width and height (so seeds stay small), the rest is the
// picture; the rest is also tried as a portrait and as a grid car.
#include "game/team_images.h"
#include "preview/picture_writer.h"

#include <cstdint>
#include <cstdlib>

using namespace pitwright;

namespace {

void decode(std::span<const std::uint8_t> bytes, int width, int height) {
    PictureResult r = decodeGpiPicture(bytes, width, height, "fuzz.gpi");
    const std::size_t needed = static_cast<std::size_t>(width < 0 ? 0 : width) *
                               static_cast<std::size_t>(height < 0 ? 0 : height) * 4;
    if (r.ok() != (width > 0 && height > 0 && bytes.size() >= needed))
        std::abort();
    if (!r.ok())
        return;
    if (r.picture->bytes.size() != needed / 4 * 3)
        std::abort();
    PictureResult again = decodeGpiPicture(encodeGpi(*r.picture), width, height, "again.gpi");
    if (!again.ok() || *again.picture != *r.picture)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    std::span<const std::uint8_t> rest(data + 2, size - 2);
    decode(rest, data[0] % 65, data[1] % 65);
    decode(rest, kPortraitWidth, kPortraitHeight);
    decode(rest, kGridCarWidth, kGridCarHeight);
    return 0;
}
