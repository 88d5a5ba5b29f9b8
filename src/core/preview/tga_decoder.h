// The TGA loader of the preview: true-colour pictures, plain or run-length
// encoded, 24 or 32 bits, decoded into pixels with the loader's messages.
#pragma once

#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "preview/picture.h"

#include <cstdint>
#include <span>
#include <string>

namespace pitwright {

inline constexpr const char* kTgaCaption = "TGA File Error";

// The loader's messages; name is the file name as passed in.
std::string tgaColormappedMessage(const std::string& name); // a colour map is present
std::string tgaDepthMessage(const std::string& name);       // not 24 or 32 bits a pixel
std::string tgaReadMessage(const std::string& name);        // the file ends early
std::string tgaImageTypeMessage(const std::string& name);   // neither plain nor RLE true colour

// Decodes a whole TGA file. Pixel data is taken to start at byte 18 (the
// image ID length is not consulted); rows stay in file order; blue and red
// are exchanged so the result is RGB or RGBA.
PictureResult decodeTga(std::span<const std::uint8_t> file, const std::string& name);

// Reads and decodes a file; on a refusal the message is shown with the
// caption "TGA File Error" and nothing is returned. A file that cannot be
// opened throws FileError, as any other unreadable file does.
std::optional<Picture> LoadTGAPicture(const fs::path& file, UserDialogs& dialogs);

} // namespace pitwright
