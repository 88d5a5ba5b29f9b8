/*
 * Decodes 24-bit BMP files into RGB pictures and wraps the decoder in loaders that report problems
 * through the user dialogs. decodeBmp reads the 40-byte info header after the 14-byte file header
 * and skips the palette bytes. It then copies each row while swapping every pixel's byte order
 * from BGR to RGB, and short data yields a picture plus a message rather than a refusal. ReadBMP
 * adds reading the file and showing any message, and LoadBMPPicture adds the final "Unable to
 * load" message when no picture came back.
 */
#include "preview/bmp_decoder.h"

#include "io/byte_reader.h"

#include <algorithm>

namespace pitwright {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

PictureResult refuse(std::string message) {
    return PictureResult{std::nullopt, std::move(message), kBmpCaption};
}

std::string couldNotLoad(const std::string& name, const char* why) {
    return "Couldn't load \"" + name + "\". " + why;
}

} // namespace

std::string bmpOpenMessage(const std::string& name) {
    return "Error opening \"" + name;
}

std::string bmpUnableToLoadMessage(const std::string& name) {
    return "Unable to load " + name;
}

PictureResult decodeBmp(std::span<const std::uint8_t> file, const std::string& name) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize)
        return refuse(couldNotLoad(name, "The file is shorter than its headers."));
    // The reader sees only the 40 info-header bytes, so every field below is read from that slice.
    ByteReader info(file.subspan(kFileHeaderSize, kInfoHeaderSize), name, kFileHeaderSize);
    info.skip(4, "header size");
    const std::int64_t width = info.i32("width");
    const std::int64_t height = info.i32("height");
    info.skip(2, "planes");
    const std::uint16_t bitsPerPixel = info.u16("bits per pixel");
    info.skip(4, "compression");
    const std::uint64_t imageSize = info.u32("image size");
    info.skip(8, "resolution");
    const std::uint64_t coloursUsed = info.u32("colours used");

    std::span<const std::uint8_t> rest = file.subspan(kFileHeaderSize + kInfoHeaderSize);
    // A remainder shorter than the palette count is refused before the depth is even checked.
    if (rest.size() < coloursUsed)
        return refuse(kBmpPaletteMessage);
    rest = rest.subspan(static_cast<std::size_t>(coloursUsed));

    if (bitsPerPixel != 24)
        return refuse(couldNotLoad(name, "Only 24 bit BMP files supported."));
    // A negative height marks rows stored top first; they are kept as stored.
    const std::uint64_t w = width > 0 ? static_cast<std::uint64_t>(width) : 0;
    // The height comes from a 32-bit field widened to 64 bits, so negating the most negative value
    // cannot overflow.
    const std::uint64_t h = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (w == 0 || h == 0)
        return refuse(couldNotLoad(name, "The picture has no pixels."));
    if (w * h > kMaxPictureBytes / 3) // both below 2^32: the product fits
        return refuse(couldNotLoad(name, "The picture is too large."));

    const std::uint64_t rowBytes = w * 3;
    // Rows are rounded up to a multiple of four bytes: width 5 gives 15 bytes, padded to 16.
    const std::uint64_t paddedRow = (rowBytes + 3) & ~std::uint64_t{3};
    const std::uint64_t promised = imageSize != 0 ? imageSize : w * h * 3;
    // The padded stride is used only when the promised size covers h padded rows. For example, w=5
    // and h=2 with imageSize 32 (at least 16*2) gives stride 16, while imageSize 30 gives 15 and
    // the rows are read packed.
    const std::uint64_t stride =
        paddedRow != rowBytes && promised >= paddedRow * h ? paddedRow : rowBytes;
    // Only the bytes the image size promises are read; a file that ends
    // sooner keeps what it holds, and the pixels never read stay black.
    const std::uint64_t available = std::min<std::uint64_t>(rest.size(), promised);

    Picture picture;
    picture.width = static_cast<int>(w);
    picture.height = static_cast<int>(h);
    picture.format = PixelFormat::Rgb;
    picture.bytes.assign(static_cast<std::size_t>(rowBytes * h), 0);
    // The loop stops at the first row that starts at or past the available bytes; later rows keep
    // their zero fill.
    for (std::uint64_t y = 0; y < h && y * stride < available; ++y) {
        // The last row read may be partial: with 40 bytes available and stride 16, row 2 starts at
        // 32 and gets min(15, 8) = 8 bytes.
        const std::uint64_t inRow = std::min(rowBytes, available - y * stride);
        const std::uint8_t* in = rest.data() + y * stride;
        std::uint8_t* out = picture.bytes.data() + y * rowBytes;
        for (std::uint64_t x = 0; x + 3 <= inRow; x += 3) {
            out[x] = in[x + 2];
            out[x + 1] = in[x + 1];
            out[x + 2] = in[x];
        }
        // A pixel cut in its middle keeps the bytes that arrived.
        const std::uint64_t whole = inRow / 3 * 3;
        // Leftover bytes land where a whole pixel would put them: with 8 bytes, whole is 6, so
        // byte 6 goes to out[8] and byte 7 to out[7].
        for (std::uint64_t i = whole; i < inRow; ++i)
            out[whole + 2 - (i - whole)] = in[i];
    }
    PictureResult result{std::move(picture), {}, {}};
    // The message appears when the file holds less than promised, or when the available bytes stop
    // before the last row ends. With w=5, h=2 and stride 16, that end is 16 + 15 = 31 bytes.
    if (rest.size() < promised || available < stride * (h - 1) + rowBytes) {
        result.message = kBmpDataMessage;
        result.caption = kBmpCaption;
    }
    return result;
}

std::optional<Picture> ReadBMP(const fs::path& file, UserDialogs& dialogs) {
    Bytes bytes;
    try {
        bytes = readWholeFile(file, kMaxPictureFileSize, "a picture");
    } catch (const FileError& e) {
        // A file too large to be a picture says so; any other failure is
        // reported as the file not opening.
        std::error_code ec;
        // The size is asked for only to pick the message; if it cannot be read, the opening
        // message is shown.
        const std::uintmax_t size = fs::file_size(file, ec);
        const bool tooLarge = !ec && size > kMaxPictureFileSize;
        dialogs.showMessage(tooLarge ? std::string(e.what()) : bmpOpenMessage(displayName(file)),
                            kBmpCaption);
        return std::nullopt;
    }
    PictureResult result = decodeBmp(bytes, displayName(file));
    if (!result.message.empty())
        dialogs.showMessage(result.message, result.caption);
    // A picture is returned even when a message was shown, so short data still gives a partly
    // black picture.
    return std::move(result.picture);
}

std::optional<Picture> LoadBMPPicture(const fs::path& file, UserDialogs& dialogs) {
    auto picture = ReadBMP(file, dialogs);
    if (!picture)
        dialogs.showMessage(bmpUnableToLoadMessage(displayName(file)), kBmpLoadCaption);
    return picture;
}

} // namespace pitwright
