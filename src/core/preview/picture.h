// Decoded pixels as the loaders hand them on: rows in the order the file
// stores them, each pixel red, green, blue (and alpha), ready for upload.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pitwright {

enum class PixelFormat { Rgb, Rgba };

inline constexpr int bytesPerPixel(PixelFormat format) {
    return format == PixelFormat::Rgba ? 4 : 3;
}

struct Picture {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgb;
    std::vector<std::uint8_t> bytes; // width * height * bytesPerPixel(format)

    friend bool operator==(const Picture&, const Picture&) = default;
};

// What a loader made of a file: the picture, or the message (and its
// caption) the user is shown instead.
struct PictureResult {
    std::optional<Picture> picture;
    std::string message;
    std::string caption;

    bool ok() const { return picture.has_value(); }
};

// Larger pictures are refused before anything is allocated: no texture of
// the preview comes near this, and a hostile header must not exhaust memory.
inline constexpr std::uint64_t kMaxPictureBytes = 256ull * 1024 * 1024;
// The largest picture file that can hold such a picture: run-length packets
// of one 3-byte pixel take 4 bytes each, and headers, palette and trailing
// areas get a generous megabyte. Larger files are refused unread.
inline constexpr std::uint64_t kMaxPictureFileSize = kMaxPictureBytes / 3 * 4 + 1024 * 1024;

} // namespace pitwright
