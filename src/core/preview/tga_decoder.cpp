#include "preview/tga_decoder.h"

#include "io/byte_reader.h"

#include <algorithm>

namespace pitwright {

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::uint8_t kTypeTrueColour = 2;
constexpr std::uint8_t kTypeRunLength = 10;

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

PictureResult refuse(std::string message) {
    return PictureResult{std::nullopt, std::move(message), kTgaCaption};
}

// Writes one file pixel (blue, green, red, alpha) as red, green, blue, alpha.
void putSwapped(std::uint8_t* out, const std::uint8_t* in, std::size_t p) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    for (std::size_t i = 3; i < p; ++i)
        out[i] = in[i];
}

// Decodes packets until n pixels exist. Runs are clipped at the end of the
// picture and every read is checked against the data; false when the data
// ends before the picture is complete.
bool decodeRunLength(std::span<const std::uint8_t> data, std::size_t p, std::size_t n,
                     std::uint8_t* out) {
    std::size_t in = 0;
    std::size_t done = 0;
    while (done < n) {
        if (in >= data.size())
            return false;
        std::uint8_t c = data[in++];
        if (c >= 128) {
            if (data.size() - in < p)
                return false;
            std::size_t count = std::min<std::size_t>(c - 127u, n - done);
            for (std::size_t i = 0; i < count; ++i, ++done)
                putSwapped(out + done * p, data.data() + in, p);
            in += p;
        } else {
            std::size_t count = std::min<std::size_t>(c + 1u, n - done);
            if ((data.size() - in) / p < count)
                return false;
            for (std::size_t i = 0; i < count; ++i, ++done, in += p)
                putSwapped(out + done * p, data.data() + in, p);
        }
    }
    return true;
}

} // namespace

std::string tgaColormappedMessage(const std::string& name) {
    return "Couldn't load " + quoted(name) + ". Colormapped TGA files not supported.";
}

std::string tgaDepthMessage(const std::string& name) {
    return "Couldn't load " + quoted(name) + ". Only 24 and 32 bit TGA files supported.";
}

std::string tgaReadMessage(const std::string& name) {
    return "Couldn't read file " + quoted(name) + ".";
}

std::string tgaImageTypeMessage(const std::string& name) {
    return "Couldn't load " + quoted(name) + ". Only 24 and 32bit TGA supported.";
}

PictureResult decodeTga(std::span<const std::uint8_t> file, const std::string& name) {
    if (file.size() < kHeaderSize)
        return refuse(tgaReadMessage(name));
    ByteReader header(file.first(kHeaderSize), name);
    header.skip(1, "image ID length");
    const std::uint8_t colourMapType = header.u8("colour map type");
    const std::uint8_t imageType = header.u8("image type");
    header.skip(9, "colour map and origin");
    const std::size_t width = header.u16("width");
    const std::size_t height = header.u16("height");
    const std::uint8_t depth = header.u8("pixel depth");

    if (colourMapType != 0)
        return refuse(tgaColormappedMessage(name));
    // Depths between and above the two we draw would be taken apart with
    // the wrong pixel size; they get the same answer as the shallow ones.
    if (depth != 24 && depth != 32)
        return refuse(tgaDepthMessage(name));
    if (imageType != kTypeTrueColour && imageType != kTypeRunLength)
        return refuse(tgaImageTypeMessage(name));

    const std::size_t p = depth / 8;
    const std::uint64_t n = std::uint64_t{width} * height;
    const std::uint64_t needed = n * p; // at most 65535 * 65535 * 4: fits in 64 bits
    if (n == 0)
        return refuse("Couldn't load " + quoted(name) + ". The picture has no pixels.");
    if (needed > kMaxPictureBytes)
        return refuse("Couldn't load " + quoted(name) + ". The picture is too large.");

    std::span<const std::uint8_t> data = file.subspan(kHeaderSize);
    Picture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.format = p == 4 ? PixelFormat::Rgba : PixelFormat::Rgb;

    if (imageType == kTypeTrueColour) {
        if (data.size() < needed)
            return refuse(tgaReadMessage(name));
        picture.bytes.resize(static_cast<std::size_t>(needed));
        for (std::size_t i = 0; i < n; ++i)
            putSwapped(picture.bytes.data() + i * p, data.data() + i * p, p);
    } else {
        // A packet of 1 + p bytes yields at most 128 pixels: a header that
        // promises more than the data can hold is refused before allocating.
        if (n > std::uint64_t{128} * (data.size() / (1 + p)))
            return refuse(tgaReadMessage(name));
        picture.bytes.resize(static_cast<std::size_t>(needed));
        if (!decodeRunLength(data, p, static_cast<std::size_t>(n), picture.bytes.data()))
            return refuse(tgaReadMessage(name));
    }
    return PictureResult{std::move(picture), {}, {}};
}

std::optional<Picture> LoadTGAPicture(const fs::path& file, UserDialogs& dialogs) {
    Bytes bytes = readWholeFile(file, kMaxPictureFileSize, "a picture");
    PictureResult result = decodeTga(bytes, displayName(file));
    if (!result.ok())
        dialogs.showMessage(result.message, result.caption);
    return std::move(result.picture);
}

} // namespace pitwright
