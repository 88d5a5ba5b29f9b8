// Feeds arbitrary bytes to the TGA decoder. A picture it accepts must hold
// exactly its pixels and survive our writer and a second decode.
#include "preview/picture_writer.h"
#include "preview/tga_decoder.h"

#include <cstdint>
#include <cstdlib>

using namespace pitwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PictureResult r = decodeTga({data, size}, "fuzz.tga");
    if (!r.ok()) {
        if (r.message.empty())
            std::abort();
        return 0;
    }
    const Picture& p = *r.picture;
    if (p.width <= 0 || p.height <= 0 ||
        p.bytes.size() != static_cast<std::size_t>(p.width) * p.height * bytesPerPixel(p.format))
        std::abort();
    for (bool runLength : {false, true}) {
        PictureResult again = decodeTga(encodeTga(p, {runLength, false}), "again.tga");
        if (!again.ok() || *again.picture != p)
            std::abort();
    }
    return 0;
}
