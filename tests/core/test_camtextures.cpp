/*
 * Checks how a texture name is turned into a picture file in a CamTextures folder.
 * camTextureBaseName swaps the name's last three characters for "tga", and chooseCamTexture looks
 * for the hi_ form first, then the plain one, ignoring letter case, and reports the file, whether
 * the plain name exists and whether to flip. The last test writes the demo folder and checks that
 * each preview picture decodes and each demo texture resolves to a flipped TGA.
 */
#include "demo/demo_game.h"
#include "demo/demo_models.h"
#include "preview/bmp_decoder.h"
#include "preview/camtextures.h"
#include "preview/picture_writer.h"
#include "preview/tga_decoder.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pitwright;

namespace {

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A 2x2 TGA; the second option decides whether a footer is written, and in the cases below a
// chosen file with one gives flip true and one without gives false.
Bytes tga(bool footer) {
    return encodeTga(makePicture(2, 2, PixelFormat::Rgb, {1, 2, 3}), {false, footer});
}

} // namespace

TEST(CamTextures, BaseNameReplacesTheLastThreeCharacters) {
    EXPECT_EQ(camTextureBaseName("ferrari_body.tex"), "ferrari_body.tga");
    EXPECT_EQ(camTextureBaseName("x.TEX"), "x.tga");
    // A name of fewer than three characters is replaced whole.
    EXPECT_EQ(camTextureBaseName("ab"), "tga");
}

TEST(CamTextures, TheHiPictureComesFirstAndItsEndDecidesTheFlip) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, Bytes>> files;
        const char* texture;
        std::string chosen; // empty: none
        bool plainExists;
        bool flip;
    };
    // In "both" the hi_ file is chosen and its footer, not the plain file's, decides the flip;
    // plainExists only reports whether the plain name is present.
    const std::vector<Case> cases = {
        {"both",
         {{"hi_body.tga", tga(true)}, {"body.tga", tga(false)}},
         "body.tex",
         "hi_body.tga",
         true,
         true},
        {"only hi_", {{"hi_body.tga", tga(false)}}, "body.tex", "hi_body.tga", false, false},
        {"only plain", {{"body.tga", tga(true)}}, "body.tex", "body.tga", true, true},
        {"none", {{"other.tga", tga(true)}}, "body.tex", "", false, false},
        {"letter case ignored", {{"Body.TGA", tga(false)}}, "BODY.tex", "Body.TGA", true, false},
#ifndef _WIN32 // names differing only in case are one file there
        {"exact spelling first",
         {{"BODY.tga", tga(false)}, {"body.tga", tga(true)}, {"Body.tga", tga(false)}},
         "body.tex",
         "body.tga",
         true,
         true},
#endif
        {"one-byte file", {{"body.tga", Bytes{'.'}}}, "body.tex", "body.tga", true, false},
        {"dot without zero", {{"body.tga", Bytes{'.', 1}}}, "body.tex", "body.tga", true, false},
        {"leads out of the folder",
         {{"body.tga", tga(true)}},
         "../CamTextures/body.tex",
         "",
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir root;
        const fs::path dir = root / "CamTextures";
        fs::create_directories(dir);
        for (const auto& [name, bytes] : c.files)
            writeFile(dir / name, bytes);
        // A texture name with a parent step gives no choice, even though "../CamTextures/body.tex"
        // leads back into this folder, where body.tga exists.
        CamTextureChoice choice = chooseCamTexture(dir, c.texture);
        EXPECT_EQ(choice.file ? choice.file->filename().string() : "", c.chosen);
        EXPECT_EQ(choice.plainExists, c.plainExists);
        EXPECT_EQ(choice.flip, c.flip);
    }
}

TEST(CamTextures, OurFolderHoldsEveryPreviewPictureAndTheCarTextures) {
    test::TempDir root;
    const fs::path dir = root / "CamTextures";
    demo::writeDemoCamTextures(dir);
    for (const char* name : kPreviewTextures) {
        SCOPED_TRACE(name);
        Bytes bytes = readWholeFile(dir / name);
        PictureResult r =
            std::string(name).ends_with(".bmp") ? decodeBmp(bytes, name) : decodeTga(bytes, name);
        ASSERT_TRUE(r.ok()) << r.message;
        EXPECT_TRUE(r.message.empty());
    }
    // The tread is uploaded as one level, so its sides are powers of two.
    Picture tread = *decodeBmp(readWholeFile(dir / kTreadTexture), "t").picture;
    // x & (x - 1) clears the lowest set bit, so it is zero for a power of two: 64 & 63 is 0, while
    // 48 & 47 is 32.
    EXPECT_EQ(tread.width & (tread.width - 1), 0);
    EXPECT_EQ(tread.height & (tread.height - 1), 0);

    const auto textures = demo::demoTextureNames();
    ASSERT_FALSE(textures.empty());
    for (const std::string& texture : textures) {
        SCOPED_TRACE(texture);
        CamTextureChoice choice = chooseCamTexture(dir, texture);
        ASSERT_TRUE(choice.file);
        EXPECT_TRUE(choice.plainExists);
        EXPECT_TRUE(choice.flip);
        EXPECT_TRUE(decodeTga(readWholeFile(*choice.file), texture).ok());
    }
}
