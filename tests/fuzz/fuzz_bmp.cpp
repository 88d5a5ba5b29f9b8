// Feeds arbitrary bytes to the BMP decoder. A picture it accepts must hold
// exactly its pixels and survive our writer and a second decode.
#include "preview/bmp_decoder.h"
#include "preview/picture_writer.h"

#include <cstdint>
#include <cstdlib>

using namespace pitwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PictureResult r = decodeBmp({data, size}, "fuzz.bmp");
    if (!r.ok()) {
        if (r.message.empty())
            std::abort();
        return 0;
    }
    const Picture& p = *r.picture;
    if (p.format != PixelFormat::Rgb || p.width <= 0 || p.height <= 0 ||
        p.bytes.size() != static_cast<std::size_t>(p.width) * p.height * 3)
        std::abort();
    PictureResult again = decodeBmp(encodeBmp(p), "again.bmp");
    if (!again.ok() || !again.message.empty() || *again.picture != p)
        std::abort();
    return 0;
}
