// Our own picture writers: TGA (plain or run-length, with or without the
// version 2 footer), 24-bit BMP and the game's raw .gpi pictures, plus the
// few drawing helpers the generated pictures are made with.
#pragma once

#include "io/file_io.h"
#include "preview/picture.h"

#include <cstdint>
#include <string_view>

namespace pitwright {

struct TgaWriteOptions {
    bool runLength = false;
    // The 26-byte version 2 footer ends the file with "." and a zero byte,
    // which marks a texture whose v coordinates are flipped when drawn.
    bool footer = false;
};

// Rows are written in the picture's order (the TGA origin bit stays 0).
Bytes encodeTga(const Picture& picture, TgaWriteOptions options = {});
// 24-bit, rows padded to four bytes, image size filled in; alpha is dropped.
Bytes encodeBmp(const Picture& picture);
// Raw blue, green, red, zero per pixel, rows as in the picture.
Bytes encodeGpi(const Picture& picture);

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The rows in reverse order. TGA and BMP files store the bottom row first,
// so a picture drawn top row first is flipped before it is written.
Picture flippedRows(Picture picture);

Picture makePicture(int width, int height, PixelFormat format, Colour fill);
void setPixel(Picture& picture, int x, int y, Colour colour);
// Clipped to the picture.
void fillRect(Picture& picture, int x, int y, int width, int height, Colour colour);
void drawChecks(Picture& picture, int cell, Colour a, Colour b);
// From top (row 0) to bottom, blended per row.
void drawVerticalGradient(Picture& picture, Colour top, Colour bottom);
// Digits, A-Z and space in a 3 x 5 block font, each block scale pixels
// square, one block between letters. Other characters are left blank.
void drawBlockText(Picture& picture, int x, int y, std::string_view text, int scale, Colour colour);
int blockTextWidth(std::string_view text, int scale);

} // namespace pitwright
