/*
 * Tests the TGA reader and writer. decodeTga must turn uncompressed and run-length true-colour
 * files of 24 or 32 bits into RGB or RGBA pictures. It must refuse every other kind, and any file
 * too short, with the exact message and caption the loader shows, and it clips packets that run
 * past the picture. Every encodeTga variant must decode back to the same picture. LoadTGAPicture
 * must send a refusal to the dialogs but throw for an unreadable file, and the fuzz seeds are
 * checked against the writer's output.
 */
#include "io/byte_reader.h"
#include "preview/picture_writer.h"
#include "preview/tga_decoder.h"

#include "support/fake_dialogs.h"
#include "support/seed_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pitwright;

namespace {

// Builds the 18-byte TGA header with every other field left at zero. Byte 0 is the ID length, 1
// the colour-map type and 2 the image type. Width and height are 16-bit values stored at 12 and
// 14, and byte 16 is the pixel depth.
Bytes header(int type, int width, int height, int depth, int colourMap = 0, int idLength = 0) {
    Bytes h(18, 0);
    h[0] = static_cast<std::uint8_t>(idLength);
    h[1] = static_cast<std::uint8_t>(colourMap);
    h[2] = static_cast<std::uint8_t>(type);
    storeU16(&h[12], static_cast<std::uint16_t>(width));
    storeU16(&h[14], static_cast<std::uint16_t>(height));
    h[16] = static_cast<std::uint8_t>(depth);
    return h;
}

// Appends b to a copy of a, so a header and its pixel bytes join in one expression.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Picture pattern(int width, int height, PixelFormat format) {
    // Checks in two colours, one of them half transparent, plus a uniform stretch give the
    // run-length writer both repeated and varied pixels. The differing alpha values show whether
    // 32-bit output keeps them.
    Picture p = makePicture(width, height, format, {10, 20, 30, 40});
    drawChecks(p, 2, {200, 0, 0, 255}, {0, 0, 200, 128});
    fillRect(p, 1, 0, 3, 1, {1, 2, 3, 4}); // a run inside a row
    return p;
}

} // namespace

struct TgaRefusal {
    const char* label;
    Bytes file;
    std::string message;
};

TEST(TgaDecoder, RefusesWithTheLoadersMessages) {
    const std::string n = "CamTextures/x.tga";
    const std::string t1 = "Couldn't load \"" + n + "\". Colormapped TGA files not supported.";
    const std::string t2 = "Couldn't load \"" + n + "\". Only 24 and 32 bit TGA files supported.";
    const std::string t3 = "Couldn't read file \"" + n + "\".";
    const std::string t4 = "Couldn't load \"" + n + "\". Only 24 and 32bit TGA supported.";
    // Image types used here are 1 colour-mapped, 2 uncompressed true-colour, 3 grey and 10
    // run-length true-colour. A packet byte of 0x80 or more is a run of (byte & 0x7F) + 1 copies
    // of one pixel; a lower one is followed by that many raw pixels.
    const std::vector<TgaRefusal> cases = {
        {"colour-mapped, depth 8", header(1, 2, 2, 8, 1) + Bytes(64, 0), t1},
        {"16 bit", header(2, 2, 2, 16) + Bytes(64, 0), t2},
        {"40 bit", header(2, 2, 2, 40) + Bytes(64, 0), t2},
        {"grey, depth 24", header(3, 2, 2, 24) + Bytes(64, 0), t4},
        {"header cut short", Bytes(17, 0), t3},
        {"plain, one byte short", header(2, 2, 2, 24) + Bytes(11, 0), t3},
        {"run-length packet cut inside its pixel", header(10, 2, 2, 32) + Bytes{0x83, 1, 2}, t3},
        {"run-length data ends before the picture", header(10, 4, 1, 24) + Bytes{0x81, 1, 2, 3},
         t3},
        {"raw packet longer than its data", header(10, 4, 1, 24) + Bytes{0x03, 1, 2, 3, 4, 5, 6},
         t3},
        {"run-length size beyond what the data can hold",
         header(10, 4000, 4000, 32) + Bytes(100, 0), t3},
        {"no pixels", header(2, 0, 5, 24),
         "Couldn't load \"" + n + "\". The picture has no pixels."},
        {"largest header", header(10, 65535, 65535, 32) + Bytes{0xFF, 0, 0, 0, 0},
         "Couldn't load \"" + n + "\". The picture is too large."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The 65535 by 65535 header with five data bytes gets the size message, not the short-file
        // one, so the size limit is checked before the data. The 4000 by 4000 case passes that
        // limit and fails only for lack of data.
        PictureResult r = decodeTga(c.file, n);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.caption, "TGA File Error");
    }
}

TEST(TgaDecoder, PlainPixelsComeOutRedFirstWithAlphaKept) {
    Bytes file =
        header(2, 2, 2, 32) + Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xEE};
    PictureResult r = decodeTga(file, "a.tga");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture->format, PixelFormat::Rgba);
    // Each pixel is stored blue, green, red, alpha, so 1, 2, 3, 4 comes out as 3, 2, 1, 4.
    EXPECT_EQ(r.picture->bytes, (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));

    // The image ID length is not consulted: pixels start at byte 18.
    Bytes withId = header(2, 1, 1, 24, 0, 2) + Bytes{7, 8, 9, 1, 2};
    r = decodeTga(withId, "b.tga");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture->format, PixelFormat::Rgb);
    EXPECT_EQ(r.picture->bytes, (Bytes{9, 8, 7}));
}

TEST(TgaDecoder, RunLengthPacketsAreClippedAtThePictureEnd) {
    // 0x83: one pixel written four times.
    PictureResult r = decodeTga(header(10, 2, 2, 24) + Bytes{0x83, 1, 2, 3}, "r.tga");
    ASSERT_TRUE(r.ok());
    // The pixel 1, 2, 3 is reordered to 3, 2, 1 and repeated four times to fill the 2 by 2
    // picture.
    EXPECT_EQ(r.picture->bytes, (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}));

    // A run of 128 and a raw packet of 4 into a picture of 3 pixels.
    r = decodeTga(header(10, 3, 1, 24) + Bytes{0xFF, 1, 2, 3}, "r.tga");
    ASSERT_TRUE(r.ok());
    // The run of 128 is cut to the 3 pixels the picture holds, 9 bytes in all.
    EXPECT_EQ(r.picture->bytes.size(), 9u);
    // A raw packet of one pixel comes first, then a raw packet of four whose data holds only two
    // pixels. Only the two pixels still needed are read. The refusal case with a 4-pixel picture
    // needs all four, so it fails.
    r = decodeTga(header(10, 3, 1, 32) + Bytes{0x00, 9, 9, 9, 9, 0x03, 1, 2, 3, 4, 5, 6, 7, 8},
                  "r.tga");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.picture->bytes, (Bytes{9, 9, 9, 9, 3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(TgaWriter, EveryVariantDecodesToThePictureWritten) {
    for (PixelFormat format : {PixelFormat::Rgb, PixelFormat::Rgba}) {
        for (bool runLength : {false, true}) {
            for (bool footer : {false, true}) {
                SCOPED_TRACE(testing::Message() << int(format) << runLength << footer);
                Picture picture = pattern(7, 5, format);
                // Eight files in all: each pixel format, with and without run-length packing, and
                // with and without the footer.
                Bytes file = encodeTga(picture, {runLength, footer});
                PictureResult r = decodeTga(file, "w.tga");
                ASSERT_TRUE(r.ok()) << r.message;
                EXPECT_EQ(*r.picture, picture);
                // A file ends in a period and a zero byte exactly when the footer was asked for,
                // as the TGA 2.0 signature ends.
                EXPECT_EQ(footer, file[file.size() - 2] == '.' && file.back() == 0);
            }
        }
    }
}

TEST(TgaLoader, ShowsTheMessageForTheNameAsPassed) {
    test::TempDir dir;
    fs::path file = dir / "bad.tga";
    Bytes bytes = header(2, 2, 2, 16);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    test::FakeDialogs dialogs;
    EXPECT_FALSE(LoadTGAPicture(file, dialogs));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The single message must equal tgaDepthMessage for the path exactly as it was passed.
    EXPECT_EQ(dialogs.messages[0], tgaDepthMessage(file.string()));

    // A file that cannot be opened throws FileError instead of adding a second message.
    EXPECT_THROW(LoadTGAPicture(dir / "missing.tga", dialogs), FileError);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Seeds for the TGA fuzz target: valid pictures of each kind from our
// writer and broken ones made from them.
TEST(TgaDecoder, FuzzSeedsMatchTheWriter) {
    const Picture rgb = pattern(4, 3, PixelFormat::Rgb);
    const Picture rgba = pattern(4, 3, PixelFormat::Rgba);
    const Bytes rle = encodeTga(rgba, {true, true});
    const Bytes plain = encodeTga(rgb);
    // The broken seeds mirror the refusal cases. They are the header cut to 17 bytes, the plain
    // file minus its last byte, and the run-length file kept to 30 bytes (the header plus 12 data
    // bytes), plus a run past the picture end and the oversized header.
    test::checkOrWriteSeeds(
        "tga", {
                   {"plain24.tga", plain},
                   {"plain32_footer.tga", encodeTga(rgba, {false, true})},
                   {"rle24.tga", encodeTga(rgb, {true, false})},
                   {"rle32_footer.tga", rle},
                   {"image_id.tga", header(2, 1, 1, 24, 0, 2) + Bytes{7, 8, 9, 1, 2}},
                   {"colormapped.tga", header(1, 2, 2, 8, 1) + Bytes(8, 0)},
                   {"depth16.tga", header(2, 2, 2, 16) + Bytes(8, 0)},
                   {"grey24.tga", header(3, 2, 2, 24) + Bytes(12, 0)},
                   {"header_short.tga", Bytes(plain.begin(), plain.begin() + 17)},
                   {"plain_truncated.tga", Bytes(plain.begin(), plain.end() - 1)},
                   {"rle_truncated.tga", Bytes(rle.begin(), rle.begin() + 30)},
                   {"rle_run_past_end.tga", header(10, 3, 1, 24) + Bytes{0xFF, 1, 2, 3}},
                   {"rle_huge.tga", header(10, 65535, 65535, 32) + Bytes{0xFF, 1, 2, 3, 4}},
               });
}
