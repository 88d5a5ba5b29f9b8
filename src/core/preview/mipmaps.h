// The smaller levels of a mipmapped texture, made as GLU makes them for a
// picture whose sides are powers of two, so that a texture can be uploaded
// with its levels ready instead of having GLU build them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pitwright {

struct MipLevel {
    int width = 0, height = 0;
    std::size_t offset = 0; // of its first byte in MipChain::bytes
};

// Levels 1, 2, ... down to 1 x 1, each tightly packed, one after another.
struct MipChain {
    std::vector<MipLevel> levels;
    std::vector<std::uint8_t> bytes;

    const std::uint8_t* pixels(const MipLevel& level) const { return bytes.data() + level.offset; }
};

constexpr bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

// The levels below a picture of width x height pixels of `channels` bytes,
// rows tightly packed; both sides must be powers of two. Each level halves
// the one above: a pixel is the mean of the 2 x 2 pixels it covers, rounded
// half up, or once a side is 1, of the 2 pixels, rounded down.
MipChain halvedLevels(std::span<const std::uint8_t> pixels, int width, int height, int channels);

} // namespace pitwright
