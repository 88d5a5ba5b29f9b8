// The preview's textures: pictures of the CamTextures folder decoded and
// uploaded through Gl, TGA files as mipmapped textures, the tread BMP as one
// level, each file uploaded once per version of it.
#pragma once

#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "preview/gl.h"
#include "preview/picture.h"

#include <cstdint>
#include <map>
#include <string>

namespace pitwright {

// The upload of a decoded picture into texture name `texture`.
void uploadTgaTexture(Gl& gl, std::uint32_t texture, const Picture& picture);
void uploadBmpTexture(Gl& gl, std::uint32_t texture, const Picture& picture);

// Texture names by file. A model is compiled again at every team refresh;
// its pictures are uploaded once and their messages shown once, until the
// file changes (size or time), when it is read again into the same name.
class TextureCache {
public:
    TextureCache(Gl& gl, UserDialogs& dialogs) : m_gl(gl), m_dialogs(dialogs) {}

    // The texture name of a TGA file, 0 when it was refused or unreadable.
    std::uint32_t tga(const fs::path& file);
    // The same for a BMP file; a picture cut short keeps what was read.
    std::uint32_t bmp(const fs::path& file);

private:
    struct Entry {
        bool seen = false;
        std::uintmax_t size = 0;
        fs::file_time_type time{};
        std::uint32_t texture = 0; // 0 until a picture was uploaded
        bool ok = false;
    };
    std::uint32_t load(const fs::path& file, bool isBmp);

    Gl& m_gl;
    UserDialogs& m_dialogs;
    std::map<std::string, Entry> m_entries;
};

// The program's own textures, in the order the scene loads them.
struct TextureSet {
    std::uint32_t shadow = 0, arm = 0, glove = 0, steeringWheel = 0;
    std::uint32_t michelin = 0, mclaren = 0, bridgestone = 0;
    std::uint32_t tread = 0, dashboardDisplay = 0;

    // The sidewall of a tyre brand index: 0 Bridgestone, 1 Michelin,
    // 2 McLaren; any other index takes Bridgestone's.
    std::uint32_t sidewall(int brand) const;
};

// Loads the set from the CamTextures folder. Files missing from the folder
// are named together in one message; a file the loaders refuse shows their
// message. Every surface without its picture is drawn in its colours only.
TextureSet loadTextureSet(TextureCache& cache, const fs::path& camTexturesDir,
                          UserDialogs& dialogs);

} // namespace pitwright
