/*
 * Decodes picture files into texture names through Gl, keeping one entry per path so that a file
 * is decoded and uploaded again only when its size or modification time changes.
 * TextureCache::load compares that stamp, decodes with the BMP or TGA loader, then reuses or
 * creates the entry's texture name before uploading into it. loadTextureSet finds each of the
 * program's pictures in the folder by name, gathers the absent ones into one message, and returns
 * their texture names as a TextureSet, with 0 for each one that failed.
 */
#include "preview/textures.h"

#include "io/platform.h"
#include "preview/bmp_decoder.h"
#include "preview/camtextures.h"
#include "preview/tga_decoder.h"

namespace pitwright {

// Builds a full mipmap chain with linear filtering, and the modulate environment multiplies the
// texture by the surface colour. The component count, 4 or 3, follows the picture's format, so
// picture.bytes must hold width × height pixels of that many bytes each.
void uploadTgaTexture(Gl& gl, std::uint32_t texture, const Picture& picture) {
    const bool rgba = picture.format == PixelFormat::Rgba;
    gl.bindTexture(gl::kTexture2D, texture);
    gl.texEnvi(gl::kTextureEnv, gl::kTextureEnvMode, gl::kModulate);
    gl.texParameteri(gl::kTexture2D, gl::kTextureMagFilter, gl::kLinear);
    gl.texParameteri(gl::kTexture2D, gl::kTextureMinFilter, gl::kLinear);
    gl.build2DMipmaps(gl::kTexture2D, rgba ? 4 : 3, picture.width, picture.height,
                      rgba ? gl::kRgba : gl::kRgb, gl::kUnsignedByte, picture.bytes.data());
}

// Uploads one level only, always as 3-component RGB. The minification filter must be set to
// linear, because the GL default needs mipmaps this texture lacks. Magnification keeps the GL
// default.
void uploadBmpTexture(Gl& gl, std::uint32_t texture, const Picture& picture) {
    gl.bindTexture(gl::kTexture2D, texture);
    gl.texParameteri(gl::kTexture2D, gl::kTextureMinFilter, gl::kLinear);
    gl.texImage2D(gl::kTexture2D, 0, 3, picture.width, picture.height, 0, gl::kRgb,
                  gl::kUnsignedByte, picture.bytes.data());
}

std::uint32_t TextureCache::tga(const fs::path& file) {
    return load(file, false);
}

std::uint32_t TextureCache::bmp(const fs::path& file) {
    return load(file, true);
}

// An entry is reused only when both size and time match the last look. A file rewritten with the
// same size but a new time is decoded again into the same texture name. An unchanged file that
// failed before returns 0 again without repeating its message.
std::uint32_t TextureCache::load(const fs::path& file, bool isBmp) {
    // A file that cannot be looked at has the stamp (0, zero time).
    std::error_code ec;
    std::uintmax_t size = fs::file_size(file, ec);
    fs::file_time_type time{};
    if (ec)
        size = 0;
    else
        time = fs::last_write_time(file, ec);
    // The key is the UTF-8 form of the path as given, so two spellings of one file get two
    // separate entries.
    Entry& entry = m_entries[pathToUtf8(file)];
    if (entry.seen && entry.size == size && entry.time == time)
        return entry.ok ? entry.texture : 0;
    // The stamp is stored before decoding, so a file that fails is neither decoded nor reported
    // again until its stamp changes; ok stays false until an upload succeeds.
    entry.seen = true;
    entry.size = size;
    entry.time = time;
    entry.ok = false;

    std::optional<Picture> picture;
    if (isBmp) {
        picture = LoadBMPPicture(file, m_dialogs);
    } else {
        // Only the TGA branch catches FileError here. Its text is shown under the TGA caption, and
        // picture stays empty, so 0 is returned.
        try {
            picture = LoadTGAPicture(file, m_dialogs);
        } catch (const FileError& e) {
            m_dialogs.showMessage(e.what(), kTgaCaption);
        }
    }
    if (!picture)
        return 0;
    // A reloaded file keeps its earlier texture name, so anything holding that name draws the new
    // picture.
    if (entry.texture == 0)
        entry.texture = m_gl.genTexture();
    if (isBmp)
        uploadBmpTexture(m_gl, entry.texture, *picture);
    else
        uploadTgaTexture(m_gl, entry.texture, *picture);
    entry.ok = true;
    return entry.texture;
}

std::uint32_t TextureSet::sidewall(int brand) const {
    switch (brand) {
    case 1:
        return michelin;
    case 2:
        return mclaren;
    default:
        return bridgestone;
    }
}

TextureSet loadTextureSet(TextureCache& cache, const fs::path& camTexturesDir,
                          UserDialogs& dialogs) {
    std::string missing;
    // A name counts as missing when no match is found or when the match is not a regular file, for
    // example a folder. The error code only turns a failed check into false.
    auto tga = [&](const char* name) -> std::uint32_t {
        auto file = findNoCase(camTexturesDir, name);
        std::error_code ec;
        if (!file || !fs::is_regular_file(*file, ec)) {
            missing += std::string(missing.empty() ? "" : ", ") + name;
            return 0;
        }
        return cache.tga(*file);
    };
    TextureSet set;
    set.shadow = tga(kShadowTexture);
    set.arm = tga(kArmTexture);
    set.glove = tga(kGloveTexture);
    set.steeringWheel = tga(kSteeringWheelTexture);
    set.michelin = tga(kMichelinSidewallTexture);
    set.mclaren = tga(kMclarenSidewallTexture);
    set.bridgestone = tga(kBridgestoneSidewallTexture);
    // The tread's own messages tell when it is missing; the tyres then go
    // without it.
    auto tread = findNoCase(camTexturesDir, kTreadTexture);
    // When no case-insensitive match exists, the name joined to the folder is still passed on, so
    // the BMP loader reports the failure itself instead of this list.
    set.tread = cache.bmp(tread ? *tread : camTexturesDir / kTreadTexture);
    set.dashboardDisplay = tga(kDashboardDisplayTexture);
    // Absent files are listed comma-separated in the order they were asked for. Two absent
    // pictures thus give one message naming both.
    if (!missing.empty())
        dialogs.showMessage("Couldn't find " + missing + " in \"" + displayName(camTexturesDir) +
                                "\". The preview is drawn without these pictures.",
                            kTgaCaption);
    return set;
}

} // namespace pitwright
