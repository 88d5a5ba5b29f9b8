/*
 * Finds the camera textures folder, chooses texture files in it, and writes a set of drawn
 * textures. CamTextureFolder lists the directory once when built. choose() then refuses names with
 * separators or a leading "..", prefers a "hi_" file over the plain one, and reads the flip flag
 * from the chosen file's last two bytes. writeCamTextures draws each picture in memory and flips
 * its rows to bottom-first. It encodes every picture as TGA except the tread, which goes as BMP,
 * and replaces each file atomically.
 */
#include "preview/camtextures.h"

#include "preview/gp4_material_rules.h"

#include "model/defaults.h"
#include "preview/picture_writer.h"

#include "app/text.h"

namespace pitwright {

namespace {

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kBlack{16, 16, 18, 255};
constexpr Colour kWhite{235, 235, 235, 255};
constexpr Colour kGrey{90, 90, 96, 255};

Picture shadowPicture() {
    // Only the alpha test cuts the shape out, so alpha is either well
    // above or well below the 0.4 threshold.
    Picture p = makePicture(64, 128, PixelFormat::Rgba, kClear);
    // The two overlapping rectangles, 48x120 at (8,4) and 56x96 at (4,16), give a rounded outline
    // with alpha 200 inside and 0 outside.
    fillRect(p, 8, 4, 48, 120, {20, 20, 20, 200});
    fillRect(p, 4, 16, 56, 96, {20, 20, 20, 200});
    return p;
}

Picture armPicture() {
    Picture p = makePicture(64, 64, PixelFormat::Rgb, kWhite);
    drawVerticalGradient(p, {250, 250, 250, 255}, {170, 170, 170, 255});
    // Light stripes 4 pixels wide every 16 columns, at x 0, 16, 32 and 48.
    for (int x = 0; x < 64; x += 16)
        fillRect(p, x, 0, 4, 64, {200, 200, 200, 255});
    return p;
}

Picture glovePicture() {
    Picture p = makePicture(64, 64, PixelFormat::Rgba, kBlack);
    drawChecks(p, 8, {40, 40, 44, 255}, {70, 70, 76, 255});
    fillRect(p, 0, 0, 64, 10, {200, 30, 30, 255}); // cuff
    return p;
}

Picture steeringWheelPicture() {
    Picture p = makePicture(128, 128, PixelFormat::Rgba, kClear);
    fillRect(p, 0, 24, 24, 96, kBlack);   // left grip
    fillRect(p, 104, 24, 24, 96, kBlack); // right grip
    fillRect(p, 16, 32, 96, 64, kGrey);   // centre plate
    fillRect(p, 40, 40, 48, 24, {20, 60, 20, 255});
    // The text is centred by taking half its drawn width at scale 4 off the middle column 64.
    drawBlockText(p, 64 - blockTextWidth("PW", 4) / 2, 42, "PW", 4, {80, 240, 80, 255});
    // Six lamps 14 apart from x 26, three yellow then three red; the last ends at 26 + 70 + 8 =
    // 104, inside the right grip.
    for (int i = 0; i < 6; ++i)
        fillRect(p, 26 + i * 14, 76, 8, 8,
                 i < 3 ? Colour{240, 200, 0, 255} : Colour{230, 0, 0, 255});
    return p;
}

Picture sidewallPicture(std::string_view brand, Colour lettering) {
    Picture p = makePicture(256, 64, PixelFormat::Rgb, kBlack);
    fillRect(p, 0, 0, 256, 4, {40, 40, 40, 255});
    fillRect(p, 0, 60, 256, 4, {40, 40, 40, 255});
    // Scale 4 is kept only while the brand fits in 248 of the 256 columns; longer names drop to
    // scale 3.
    const int scale = blockTextWidth(brand, 4) <= 248 ? 4 : 3;
    // With scale 4 the text starts at row 32 - 10 = 22, and with scale 3 at row 32 - 7 = 25 under
    // integer division.
    drawBlockText(p, 128 - blockTextWidth(brand, scale) / 2, 32 - 5 * scale / 2, brand, scale,
                  lettering);
    return p;
}

Picture treadPicture() {
    Picture p = makePicture(64, 64, PixelFormat::Rgb, {34, 34, 36, 255});
    for (int y = 0; y < 64; y += 8)
        fillRect(p, 0, y, 64, 2, {12, 12, 12, 255});
    fillRect(p, 30, 0, 4, 64, {12, 12, 12, 255});
    return p;
}

Picture dashboardDisplayPicture() {
    Picture p = makePicture(128, 64, PixelFormat::Rgba, {10, 14, 10, 255});
    drawBlockText(p, 8, 8, "188", 6, {90, 250, 90, 255});
    // Ten segments 11 pixels apart, the first six green and the last four red.
    for (int i = 0; i < 10; ++i)
        fillRect(p, 8 + i * 11, 50, 8, 8,
                 i < 6 ? Colour{60, 220, 60, 255} : Colour{230, 30, 30, 255});
    return p;
}

// The colour of the default team whose carshape starts the name; other
// names get one picked from the name itself.
Rgb textureColour(const std::string& base) {
    const std::string lower = toLowerAscii(base);
    for (std::size_t t = 0; t < Defaults::Carshapes.size(); ++t)
        if (lower.starts_with(toLowerAscii(Defaults::Carshapes[t]) + "_"))
            return Defaults::AC[t];
    // Other names are hashed over their lowercased bytes, so one name gets the same colour
    // whatever its case.
    std::uint32_t hash = 2166136261u;
    for (char c : lower)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return Defaults::AC[hash % Defaults::AC.size()];
}

// A car texture: a check pattern in its team's colour, with the first
// letters of the name in blocks, so a texture is known on the car.
Picture carTexturePicture(const std::string& base) {
    const Rgb team = textureColour(base);
    const Colour main{team.r, team.g, team.b, 255};
    // The check's second colour halves each channel, so 200 becomes 100.
    const Colour dim{static_cast<std::uint8_t>(team.r / 2), static_cast<std::uint8_t>(team.g / 2),
                     static_cast<std::uint8_t>(team.b / 2), 255};
    Picture p = makePicture(64, 64, PixelFormat::Rgba, main);
    drawChecks(p, 16, main, dim);
    // The label is the name up to its first dot or underscore, cut to three characters:
    // "abcdef_1.tga" gives "abc".
    std::string label = base.substr(0, base.find_first_of("._"));
    if (label.size() > 3)
        label.resize(3);
    fillRect(p, 2, 22, 60, 22, kBlack);
    drawBlockText(p, 32 - blockTextWidth(label, 3) / 2, 26, label, 3, kWhite);
    return p;
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
    saveFileAtomically(path, bytes);
}

// Our pictures are drawn top row first; the files keep the bottom row first.
Bytes tgaFile(const Picture& picture, TgaWriteOptions options = {}) {
    return encodeTga(flippedRows(picture), options);
}

} // namespace

fs::path camTexturesFolder(const fs::path& programFolder) {
    auto found = findNoCase(programFolder, kCamTexturesFolder);
    // A case-insensitive match of the folder name is used when there is one; otherwise the exact
    // name under the program folder, which may not exist.
    return found ? *found : programFolder / kCamTexturesFolder;
}

// Any brand value other than 1 and 2 gives the default case's texture.
const char* sidewallTexture(int brand) {
    switch (brand) {
    case 1:
        return kMichelinSidewallTexture;
    case 2:
        return kMclarenSidewallTexture;
    default:
        return kBridgestoneSidewallTexture;
    }
}

std::string camTextureBaseName(std::string_view textureName) {
    return textureFileName(textureName, "tga");
}

bool hasFlipSignature(std::span<const std::uint8_t> fileEnd) {
    // A file counts as flipped only when its last two bytes are "." followed by a zero byte; fewer
    // than two bytes never count.
    return fileEnd.size() >= 2 && fileEnd[fileEnd.size() - 2] == '.' && fileEnd.back() == 0;
}

bool readFlipFlag(const fs::path& file) {
    const std::uint64_t size = fileSizeOf(file);
    if (size < 2)
        return false;
    // Only the last two bytes are read, so deciding does not load the whole texture.
    return hasFlipSignature(readFileRange(file, size - 2, 2, "last two bytes"));
}

CamTextureFolder::CamTextureFolder(fs::path dir) : m_dir(std::move(dir)) {
    std::error_code ec;
    // Listing stops quietly at the first error, so a missing or unreadable folder simply has no
    // entries.
    for (fs::directory_iterator it(m_dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A failed type check leaves the entry marked as not a regular file.
        std::error_code typeError;
        // By UTF-8 name: the system's 8-bit text cannot hold every name on Windows.
        m_entries.push_back({pathToUtf8(it->path().filename()), it->path().filename(),
                             it->is_regular_file(typeError)});
    }
}

std::optional<fs::path> CamTextureFolder::findFile(const std::string& name) const {
    const Entry* found = nullptr;
    // An exact match wins at once; otherwise the first case-insensitive match in listing order is
    // kept.
    for (const Entry& e : m_entries) {
        if (e.name == name) {
            found = &e;
            break;
        }
        if (!found && equalsNoCase(e.name, name))
            found = &e;
    }
    // A match that is a folder or another non-regular entry gives nothing, even if a differently
    // cased regular file exists.
    if (!found || !found->regular)
        return std::nullopt;
    return m_dir / found->file;
}

CamTextureChoice CamTextureFolder::choose(std::string_view textureName) const {
    const std::string base = camTextureBaseName(textureName);
    CamTextureChoice choice;
    // A name from a model file must not lead out of the folder.
    if (base.find_first_of("/\\") != std::string::npos || base.starts_with(".."))
        return choice;
    auto plain = findFile(base);
    // plainExists records the plain file even when the "hi_" file is chosen over it: with both
    // "a.tga" and "hi_a.tga", file is the latter and plainExists is true.
    choice.plainExists = plain.has_value();
    choice.file = findFile("hi_" + base);
    if (!choice.file)
        choice.file = plain;
    if (choice.file)
        choice.flip = readFlipFlag(*choice.file);
    return choice;
}

CamTextureChoice chooseCamTexture(const fs::path& camTexturesDir, std::string_view textureName) {
    // The folder is listed afresh on every call; keep one CamTextureFolder to choose many names
    // from a single listing.
    return CamTextureFolder(camTexturesDir).choose(textureName);
}

void writeCamTextures(const fs::path& dir, const std::vector<std::string>& carTextureNames) {
    // create_directories without an error code throws filesystem_error when the folder cannot be
    // made, before any file is written.
    fs::create_directories(dir);
    writeBytes(dir / kShadowTexture, tgaFile(shadowPicture()));
    writeBytes(dir / kArmTexture, tgaFile(armPicture()));
    writeBytes(dir / kGloveTexture, tgaFile(glovePicture()));
    writeBytes(dir / kSteeringWheelTexture, tgaFile(steeringWheelPicture()));
    writeBytes(dir / kMichelinSidewallTexture,
               tgaFile(sidewallPicture("MICHELIN", {240, 240, 240, 255})));
    writeBytes(dir / kMclarenSidewallTexture,
               tgaFile(sidewallPicture("MCLAREN", {250, 120, 0, 255})));
    writeBytes(dir / kBridgestoneSidewallTexture,
               tgaFile(sidewallPicture("BRIDGESTONE", {230, 20, 20, 255})));
    // The tread alone is written as BMP, the format the preview's BMP loader reads.
    writeBytes(dir / kTreadTexture, encodeBmp(flippedRows(treadPicture())));
    writeBytes(dir / kDashboardDisplayTexture, tgaFile(dashboardDisplayPicture()));
    // Car textures go run-length encoded with the footer, so both decoder
    // paths and the flip rule meet real files.
    for (const std::string& name : carTextureNames) {
        const std::string base = camTextureBaseName(name);
        // Each texture is written under its base name, so two names that convert to the same base
        // leave only the last one written.
        writeBytes(dir / base, tgaFile(carTexturePicture(base), {true, true}));
    }
}

} // namespace pitwright
