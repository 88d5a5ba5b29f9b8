/*
 * Encodes Picture values as TGA, BMP and raw .gpi bytes, and draws simple generated pictures. Each
 * encoder turns pixels into file order (blue, green, red, then alpha) through putFilePixel,
 * reading rows in the picture's own order. TGA can run-length encode row by row and can append the
 * footer. The drawing helpers all end in setPixel, which ignores coordinates outside the picture,
 * so none of them clips on its own.
 */
#include "preview/picture_writer.h"

#include "io/byte_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pitwright {

namespace {

// TGA image type codes: uncompressed true colour and its run-length variant.
constexpr std::uint8_t kTgaTrueColour = 2;
constexpr std::uint8_t kTgaRunLength = 10;

const std::uint8_t* pixelAt(const Picture& picture, std::size_t index) {
    return picture.bytes.data() + index * bytesPerPixel(picture.format);
}

// Alpha is written only when p is 4; BMP and GPI pass 3, which drops the alpha of an RGBA picture
// while pixelAt still steps 4 bytes per pixel.
void putFilePixel(Bytes& out, const std::uint8_t* rgb, std::size_t p) {
    out.push_back(rgb[2]);
    out.push_back(rgb[1]);
    out.push_back(rgb[0]);
    if (p == 4)
        out.push_back(rgb[3]);
}

bool samePixel(const std::uint8_t* a, const std::uint8_t* b, std::size_t p) {
    return std::memcmp(a, b, p) == 0;
}

// Packets never cross a row end, as the format asks of writers.
void encodeRunLengthRow(Bytes& out, const Picture& picture, std::size_t first, std::size_t count) {
    // A packet header is 127 + n for n copies of one pixel, or n - 1 for n literal pixels, with n
    // at most 128.
    const std::size_t p = bytesPerPixel(picture.format);
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        // A run grows while the next pixel equals the run's first pixel, up to 128.
        while (i + run < count && run < 128 &&
               samePixel(pixelAt(picture, first + i), pixelAt(picture, first + i + run), p))
            ++run;
        // Two equal pixels already make a repeat packet; e.g. a row A A A B gives header 130 with
        // A, then header 0 with B.
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(127 + run));
            putFilePixel(out, pixelAt(picture, first + i), p);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // A literal packet stops before a pixel that opens a pair of equal ones, so that pair can
        // start the next repeat packet; e.g. A B C C gives header 1 with A B, then 129 with C.
        while (i + raw < count && raw < 128 &&
               !(i + raw + 1 < count && samePixel(pixelAt(picture, first + i + raw),
                                                  pixelAt(picture, first + i + raw + 1), p)))
            ++raw;
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k)
            putFilePixel(out, pixelAt(picture, first + i + k), p);
        i += raw;
    }
}

// 3 x 5 glyphs, one row per entry, bit 2 the left block.
using Glyph = std::array<std::uint8_t, 5>;

const Glyph* glyphFor(char c) {
    static const Glyph digits[10] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
    static const Glyph letters[26] = {
        {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {7, 4, 4, 4, 7}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7},
        {7, 4, 6, 4, 4}, {7, 4, 5, 5, 7}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 7},
        {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7}, {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {7, 5, 5, 5, 7},
        {7, 5, 7, 4, 4}, {7, 5, 5, 7, 1}, {6, 5, 6, 5, 5}, {7, 4, 7, 1, 7}, {7, 2, 2, 2, 2},
        {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5}, {5, 5, 2, 2, 2},
        {7, 1, 2, 4, 7}};
    // Lower case uses the upper-case glyphs; any other character, space included, has no glyph and
    // stays blank.
    if (c >= '0' && c <= '9')
        return &digits[c - '0'];
    if (c >= 'A' && c <= 'Z')
        return &letters[c - 'A'];
    if (c >= 'a' && c <= 'z')
        return &letters[c - 'a'];
    return nullptr;
}

// Linear mix from a at step 0 to b at step `steps`, truncated; e.g. a = 0, b = 255, step 1 of 3
// gives 85. A `steps` of 0 or less returns a, so a one-row gradient does not divide by zero.
std::uint8_t blend(std::uint8_t a, std::uint8_t b, int step, int steps) {
    if (steps <= 0)
        return a;
    return static_cast<std::uint8_t>((a * (steps - step) + b * step) / steps);
}

} // namespace

Bytes encodeTga(const Picture& picture, TgaWriteOptions options) {
    const std::size_t p = bytesPerPixel(picture.format);
    Bytes out;
    // Room for the 18-byte header, the pixels and the 26-byte footer; run-length output can still
    // grow past this.
    out.reserve(18 + picture.bytes.size() + 26);
    out.push_back(0); // no image ID
    out.push_back(0); // no colour map
    out.push_back(options.runLength ? kTgaRunLength : kTgaTrueColour);
    out.insert(out.end(), 9, 0); // colour map fields and origin
    putU16(out, static_cast<std::uint16_t>(picture.width));
    putU16(out, static_cast<std::uint16_t>(picture.height));
    // 24 or 32 bits per pixel. The descriptor byte that follows holds only the alpha bit count, so
    // its origin bits stay 0.
    out.push_back(static_cast<std::uint8_t>(p * 8));
    out.push_back(p == 4 ? 8 : 0); // alpha bits
    const std::size_t width = static_cast<std::size_t>(picture.width);
    const std::size_t count = width * static_cast<std::size_t>(picture.height);
    if (options.runLength) {
        for (std::size_t row = 0; row < count; row += width)
            encodeRunLengthRow(out, picture, row, width);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            putFilePixel(out, pixelAt(picture, i), p);
    }
    if (options.footer) {
        putU32(out, 0); // no extension area
        putU32(out, 0); // no developer area
        const char signature[] = "TRUEVISION-XFILE.";
        // sizeof counts the terminator, so the 17 signature characters and the zero byte, together
        // with the two 4-byte offsets, make 26 bytes.
        out.insert(out.end(), signature, signature + sizeof signature); // with its zero byte
    }
    return out;
}

Bytes encodeBmp(const Picture& picture) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    // Each row is padded to a multiple of 4 bytes; e.g. width 5 gives 15 bytes of pixels and a
    // stride of 16.
    const std::size_t stride = (rowBytes + 3) & ~std::size_t{3};
    const std::size_t imageSize = stride * static_cast<std::size_t>(picture.height);
    Bytes out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    // File size: the 14-byte file header and the 40-byte information header make the 54 bytes
    // before the pixels.
    putU32(out, static_cast<std::uint32_t>(54 + imageSize));
    putU32(out, 0);  // reserved
    putU32(out, 54); // pixel data offset
    putU32(out, 40); // information header size
    putU32(out, static_cast<std::uint32_t>(picture.width));
    putU32(out, static_cast<std::uint32_t>(picture.height));
    putU16(out, 1);  // planes
    putU16(out, 24); // bits per pixel
    putU32(out, 0);  // no compression
    putU32(out, static_cast<std::uint32_t>(imageSize));
    putU32(out, 2835); // 72 dots per inch
    putU32(out, 2835);
    putU32(out, 0); // colours used
    putU32(out, 0); // important colours
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            putFilePixel(out, pixelAt(picture, static_cast<std::size_t>(y) * picture.width + x), 3);
        out.insert(out.end(), stride - rowBytes, 0);
    }
    return out;
}

Bytes encodeGpi(const Picture& picture) {
    // No header is written, so width and height are not stored in the bytes.
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    Bytes out;
    out.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        putFilePixel(out, pixelAt(picture, i), 3);
        out.push_back(0);
    }
    return out;
}

Picture flippedRows(Picture picture) {
    const std::size_t row = static_cast<std::size_t>(picture.width) * bytesPerPixel(picture.format);
    // Rows swap in pairs from both ends inward, and an odd middle row stays put. The picture is
    // taken by value, so the caller's picture is unchanged.
    for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(picture.bytes.begin() + static_cast<std::ptrdiff_t>(top * row),
                         picture.bytes.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         picture.bytes.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return picture;
}

Picture makePicture(int width, int height, PixelFormat format, Colour fill) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.format = format;
    // The bytes are sized before fillRect, whose setPixel calls write every pixel.
    picture.bytes.resize(static_cast<std::size_t>(width) * height * bytesPerPixel(format));
    fillRect(picture, 0, 0, width, height, fill);
    return picture;
}

void setPixel(Picture& picture, int x, int y, Colour colour) {
    // Ignoring out-of-range coordinates is what gives every drawing helper its clipping.
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return;
    const std::size_t p = bytesPerPixel(picture.format);
    std::uint8_t* out =
        picture.bytes.data() + (static_cast<std::size_t>(y) * picture.width + x) * p;
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    if (p == 4)
        out[3] = colour.a;
}

void fillRect(Picture& picture, int x, int y, int width, int height, Colour colour) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // After clipping, an empty rectangle or one fully outside the picture has x0 >= x1 or y0 >= y1
    // and draws nothing.
    const int x1 = std::min(x + width, picture.width), y1 = std::min(y + height, picture.height);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            setPixel(picture, xx, yy, colour);
}

void drawChecks(Picture& picture, int cell, Colour a, Colour b) {
    // A cell below 1 is raised to 1 so the divisions below cannot be by zero. The parity of x /
    // cell + y / cell picks the colour, so the top-left cell is a.
    cell = std::max(cell, 1);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            setPixel(picture, x, y, ((x / cell + y / cell) % 2) ? b : a);
}

void drawVerticalGradient(Picture& picture, Colour top, Colour bottom) {
    // With steps = height - 1 the last row is exactly bottom; e.g. height 3 gives top, the
    // truncated midpoint, then bottom.
    const int steps = picture.height - 1;
    for (int y = 0; y < picture.height; ++y) {
        Colour c{blend(top.r, bottom.r, y, steps), blend(top.g, bottom.g, y, steps),
                 blend(top.b, bottom.b, y, steps), blend(top.a, bottom.a, y, steps)};
        fillRect(picture, 0, y, picture.width, 1, c);
    }
}

int blockTextWidth(std::string_view text, int scale) {
    if (text.empty())
        return 0;
    // Four blocks per character less the final gap; e.g. "AB" at scale 2 is 2 * 4 * 2 - 2 = 14
    // pixels.
    return static_cast<int>(text.size()) * 4 * scale - scale;
}

void drawBlockText(Picture& picture, int x, int y, std::string_view text, int scale,
                   Colour colour) {
    for (char c : text) {
        if (const Glyph* glyph = glyphFor(c)) {
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if ((*glyph)[row] & (4 >> col))
                        fillRect(picture, x + col * scale, y + row * scale, scale, scale, colour);
        }
        // The pen moves on even for characters without a glyph, so each of them leaves a blank of
        // one character's width.
        x += 4 * scale;
    }
}

} // namespace pitwright
