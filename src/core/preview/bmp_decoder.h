// The BMP loader of the preview (the tyre tread): 24-bit Windows bitmaps
// decoded into RGB pixels, with the loader's messages.
#pragma once

#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "preview/picture.h"

#include <cstdint>
#include <span>
#include <string>

namespace pitwright {

inline constexpr const char* kBmpCaption = "BMP Unit";
inline constexpr const char* kBmpLoadCaption = "Loading Textures";
inline constexpr const char* kBmpPaletteMessage = "Error reading palette";
inline constexpr const char* kBmpDataMessage = "Error reading bitmap data";

std::string bmpOpenMessage(const std::string& name);         // "Error opening \"name"
std::string bmpUnableToLoadMessage(const std::string& name); // "Unable to load name"

// Decodes a whole BMP file. The pixel data is taken to follow the two
// headers and the palette bytes (the colours-used count, in bytes); rows
// stay in file order, filler bytes at row ends are dropped when the image
// size field shows them. Only as many bytes as the image size field says are
// read. When they are fewer than the picture needs, or the file holds fewer,
// what was read is kept as the picture, the rest black, with the "Error
// reading bitmap data" message; a picture with an
// impossible size or another depth is refused.
PictureResult decodeBmp(std::span<const std::uint8_t> file, const std::string& name);

// Reads and decodes a file, showing any message with the caption
// "BMP Unit"; nothing is returned when no picture could be made.
std::optional<Picture> ReadBMP(const fs::path& file, UserDialogs& dialogs);

// ReadBMP, then on failure the "Unable to load " message with the caption
// "Loading Textures". The caller ends the program when nothing is returned.
std::optional<Picture> LoadBMPPicture(const fs::path& file, UserDialogs& dialogs);

} // namespace pitwright
