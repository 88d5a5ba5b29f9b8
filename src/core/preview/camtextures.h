// The CamTextures folder beside the program: which picture stands for a
// model's texture (the hi_ one first), whether its v coordinates flip, and
// the generator of our own pictures for the folder.
#pragma once

#include "io/file_io.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pitwright {

inline constexpr const char* kCamTexturesFolder = "CamTextures";

// The CamTextures folder in programFolder, its name matched without regard
// to letter case.
fs::path camTexturesFolder(const fs::path& programFolder);

// The preview's own pictures, in the order the scene set-up loads them.
inline constexpr const char* kShadowTexture = "PW-Shadow.tga";
inline constexpr const char* kArmTexture = "PW-Arm.tga";
inline constexpr const char* kGloveTexture = "PW-Glove.tga";
inline constexpr const char* kSteeringWheelTexture = "stwheel.tga";
inline constexpr const char* kMichelinSidewallTexture = "wheel_michelin_0.tga";
inline constexpr const char* kMclarenSidewallTexture = "wheel_mclaren_0.tga";
inline constexpr const char* kBridgestoneSidewallTexture = "wheel_bridgestone_0.tga";
inline constexpr const char* kTreadTexture = "PW-Tread.bmp";
inline constexpr const char* kDashboardDisplayTexture = "new_steering_wheel_displays.tga";

inline constexpr std::array<const char*, 9> kPreviewTextures = {kShadowTexture,
                                                                kArmTexture,
                                                                kGloveTexture,
                                                                kSteeringWheelTexture,
                                                                kMichelinSidewallTexture,
                                                                kMclarenSidewallTexture,
                                                                kBridgestoneSidewallTexture,
                                                                kTreadTexture,
                                                                kDashboardDisplayTexture};

// The sidewall picture of a tyre brand index: 0 Bridgestone, 1 Michelin,
// 2 McLaren; other indices take brand 0's.
const char* sidewallTexture(int brand);

// A model's texture name with its last three characters (the extension)
// replaced by "tga".
std::string camTextureBaseName(std::string_view textureName);

// True when the file ends with "." and a zero byte, the signature of a TGA
// version 2 footer: such textures are drawn with v flipped.
bool hasFlipSignature(std::span<const std::uint8_t> fileEnd);
bool readFlipFlag(const fs::path& file);

struct CamTextureChoice {
    std::optional<fs::path> file; // "hi_" + base when it exists, else base, else none
    bool flip = false;            // from the chosen file's last two bytes
    bool plainExists = false;     // base itself exists: the group is drawn white
};

// The folder's file names, read once, for choosing the textures of one
// model: a model names many textures, most of which have no "hi_" file, and a
// name missing from the folder would otherwise cost a scan of it each time.
// File names are matched without regard to letter case; a name spelled
// exactly as asked wins over one that differs in case.
class CamTextureFolder {
public:
    explicit CamTextureFolder(fs::path dir);
    CamTextureChoice choose(std::string_view textureName) const;

private:
    std::optional<fs::path> findFile(const std::string& name) const;

    struct Entry {
        std::string name; // UTF-8, to compare
        fs::path file;
        bool regular = false;
    };
    fs::path m_dir;
    std::vector<Entry> m_entries; // in the folder's order
};

// The same for one texture.
CamTextureChoice chooseCamTexture(const fs::path& camTexturesDir, std::string_view textureName);

// Writes the preview's own pictures and one TGA picture per car texture
// name (written under its base name) into dir, the CamTextures folder
// itself, created when missing. The pictures are simple generated patterns.
void writeCamTextures(const fs::path& dir, const std::vector<std::string>& carTextureNames);
} // namespace pitwright
