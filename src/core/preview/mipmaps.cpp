/*
 * Builds every smaller mip level of a power-of-two picture into one packed buffer. halvedLevels
 * first walks the sizes down to 1 x 1 to record each level's size, its byte offset and the total,
 * allocates once, then calls halve level by level, each call reading the level the previous one
 * wrote. The 2 x 2 average adds 2 before dividing by 4, so it rounds half up. A single row or
 * column averages pairs and truncates.
 */
#include "preview/mipmaps.h"

#include <algorithm>
#include <stdexcept>

namespace pitwright {

namespace {

// One level from the one above; `to` holds (width / 2) x (height / 2) pixels,
// a side of 1 staying 1.
void halve(const std::uint8_t* from, int width, int height, int channels, std::uint8_t* to) {
    const auto c = static_cast<std::size_t>(channels);
    // Once either side is 1, pixels pair up along the longer side; e.g. a 4 x 1 level of values
    // 10, 11, 20, 25 gives 10 and 22.
    if (width == 1 || height == 1) {
        // A single row or column: pairs of neighbours.
        for (int i = 0; i < std::max(width, height) / 2; ++i, from += 2 * c, to += c)
            for (std::size_t k = 0; k < c; ++k)
                to[k] = static_cast<std::uint8_t>((from[k] + from[k + c]) / 2);
        return;
    }
    const auto rowBytes = static_cast<std::size_t>(width) * c;
    // Rows 2y and 2y + 1 feed output row y; with both sides powers of two above 1 the halving is
    // exact, so no source pixel is left over.
    for (int y = 0; y < height / 2; ++y) {
        const std::uint8_t* top = from + static_cast<std::size_t>(2 * y) * rowBytes;
        const std::uint8_t* bottom = top + rowBytes;
        for (int x = 0; x < width / 2; ++x, top += 2 * c, bottom += 2 * c, to += c)
            for (std::size_t k = 0; k < c; ++k)
                to[k] = static_cast<std::uint8_t>(
                    (top[k] + top[k + c] + bottom[k] + bottom[k + c] + 2) / 4);
    }
}

} // namespace

MipChain halvedLevels(std::span<const std::uint8_t> pixels, int width, int height, int channels) {
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height) || channels < 1 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                            static_cast<std::size_t>(channels))
        throw std::invalid_argument("halvedLevels: sides of powers of two, every pixel given");
    MipChain chain;
    std::size_t total = 0;
    // Halving stops once both sides reach 1, and a side of 1 stays 1 while the other keeps
    // halving: 8 x 2 gives 4 x 1, 2 x 1, 1 x 1. A 1 x 1 picture yields no levels and no bytes.
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        chain.levels.push_back({w, h, total});
        total += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                 static_cast<std::size_t>(channels);
    }
    // Every offset is known before this single resize, so the pointers taken below are not moved
    // by any later growth.
    chain.bytes.resize(total);
    const std::uint8_t* from = pixels.data();
    int w = width, h = height;
    for (const MipLevel& level : chain.levels) {
        std::uint8_t* to = chain.bytes.data() + level.offset;
        halve(from, w, h, channels, to);
        // Each level is halved from the level just written, not from the original, so rounding
        // compounds down the chain.
        from = to;
        w = level.width;
        h = level.height;
    }
    return chain;
}

} // namespace pitwright
