/*
 * Checks the 24-bit BMP decoder against pictures written by encodeBmp, then breaks those files by
 * overwriting single header fields at the offsets below. A refused file must give ok() false with
 * an exact message and the caption "BMP Unit". A file whose pixel data runs short still gives a
 * picture, plus the message "Error reading bitmap data". LoadBMPPicture is checked for how it
 * reports a missing file and a partial one through the dialogs, and the last test keeps the fuzz
 * seed files in step with the writer.
 */
#include "io/byte_reader.h"
#include "preview/bmp_decoder.h"
#include "preview/picture_writer.h"

#include "support/fake_dialogs.h"
#include "support/seed_corpus.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace pitwright;

namespace {

// Offsets of the fields the loader reads, from the file start.
constexpr std::size_t kWidth = 18, kHeight = 22, kBits = 28, kImageSize = 34, kColours = 46;

// Every pixel differs in a small picture: red is x * 40, green is y * 40 and blue is always 99, so
// pixel (3, 2) is {120, 80, 99}; sides up to 6 keep both products within a byte.
Picture pattern(int width, int height) {
    Picture p = makePicture(width, height, PixelFormat::Rgb, {0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(p, x, y,
                     {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 40), 99});
    return p;
}

// Takes the file by value and returns the copy with four bytes at offset replaced, so one good
// file yields many broken ones.
Bytes withU32(Bytes file, std::size_t offset, std::uint32_t value) {
    storeU32(&file[offset], value);
    return file;
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(BmpDecoder, ReadsOurPicturesWithAndWithoutRowFiller) {
    // At three bytes a pixel the rows are 9, 12 and 15 bytes long; BMP rows are padded to a
    // multiple of four, so widths 3 and 5 carry 3 and 1 filler bytes and width 4 carries none.
    for (int width : {3, 4, 5}) {
        SCOPED_TRACE(width);
        Picture picture = pattern(width, 3);
        PictureResult r = decodeBmp(encodeBmp(picture), "t.bmp");
        ASSERT_TRUE(r.ok()) << r.message;
        EXPECT_TRUE(r.message.empty());
        EXPECT_EQ(*r.picture, picture);
    }
    // Without an image size the rows are taken unpadded, width * 3 bytes each.
    Bytes tight = encodeBmp(pattern(4, 2));
    // Width 4 is used because its 12-byte rows need no filler, so reading them unpadded gives the
    // same picture.
    tight = withU32(tight, kImageSize, 0);
    EXPECT_EQ(*decodeBmp(tight, "t.bmp").picture, pattern(4, 2));
}

TEST(BmpDecoder, PaletteBytesArePassedOverByCount) {
    Bytes file = encodeBmp(pattern(4, 1));
    // Three colours are declared and three bytes inserted at 54, where the 54 bytes of headers
    // end; the data offset field is left as written, so the picture comes out right only if the
    // loader steps over exactly the counted bytes.
    file = withU32(file, kColours, 3);
    file.insert(file.begin() + 54, {7, 7, 7});
    PictureResult r = decodeBmp(file, "p.bmp");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r.picture, pattern(4, 1));
}

TEST(BmpDecoder, RefusesWhatCannotBeAPicture) {
    const Bytes good = encodeBmp(pattern(4, 4));
    Bytes big = withU32(good, kWidth, 0x7FFFFFFF);
    big = withU32(big, kHeight, 0x7FFFFFFF);
    struct Case {
        const char* label;
        Bytes file;
        std::string message;
    };
    // 53 bytes is one short of the headers; a colour count of 0xFFFFFFFF runs the palette past the
    // end, and that message alone carries no file name; 0xFFFFFFFC read as signed is a width of
    // -4.
    const std::vector<Case> cases = {
        {"headers cut short", Bytes(good.begin(), good.begin() + 53),
         "Couldn't load \"b.bmp\". The file is shorter than its headers."},
        {"palette beyond the file", withU32(good, kColours, 0xFFFFFFFF), "Error reading palette"},
        {"32 bits", withU32(good, kBits, 32),
         "Couldn't load \"b.bmp\". Only 24 bit BMP files supported."},
        {"no width", withU32(good, kWidth, 0),
         "Couldn't load \"b.bmp\". The picture has no pixels."},
        {"negative width", withU32(good, kWidth, 0xFFFFFFFC),
         "Couldn't load \"b.bmp\". The picture has no pixels."},
        {"size overflowing", big, "Couldn't load \"b.bmp\". The picture is too large."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PictureResult r = decodeBmp(c.file, "b.bmp");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.caption, "BMP Unit");
    }
}

// A picture whose data ends early keeps what was read, the rest black.
TEST(BmpDecoder, PixelDataCutShortKeepsWhatWasReadWithTheMessage) {
    const Bytes good = encodeBmp(pattern(4, 4));
    auto withPixel = [](Picture p, int x, int y, Colour c) {
        setPixel(p, x, y, c);
        return p;
    };
    // The header claims 5000 rows but only four are stored, so the expected picture holds the four
    // rows' bytes at the start of its buffer and black after them.
    Picture firstRows = makePicture(4, 5000, PixelFormat::Rgb, {0, 0, 0});
    const Picture rows = pattern(4, 4);
    std::copy(rows.bytes.begin(), rows.bytes.end(), firstRows.bytes.begin());
    // An image size of 10 lets only ten pixel bytes through: three whole pixels of the first row,
    // 9 bytes, and one byte of the fourth.
    Picture threeAndABit = makePicture(4, 4, PixelFormat::Rgb, {0, 0, 0});
    for (int x = 0; x < 3; ++x)
        setPixel(threeAndABit, x, 0, {static_cast<std::uint8_t>(x * 40), 0, 99});
    // BMP stores blue first, so of pixel (3, 0), which would be {120, 0, 99}, only its 99 arrives.
    setPixel(threeAndABit, 3, 0, {0, 0, 99}); // only its blue byte came
    struct Case {
        const char* label;
        Bytes file;
        Picture expected;
    };
    // Dropping the last byte loses the red of the last stored pixel, so (3, 3) goes from {120,
    // 120, 99} to {0, 120, 99}.
    const std::vector<Case> cases = {
        {"the last byte missing", Bytes(good.begin(), good.end() - 1),
         withPixel(pattern(4, 4), 3, 3, {0, 120, 99})},
        {"an image size below the pixels", withU32(good, kImageSize, 10), threeAndABit},
        {"a height beyond the data", withU32(good, kHeight, 5000), firstRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PictureResult r = decodeBmp(c.file, "b.bmp");
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.message, "Error reading bitmap data");
        EXPECT_EQ(r.caption, "BMP Unit");
        EXPECT_EQ(*r.picture, c.expected);
    }
}

TEST(BmpDecoder, AnImageSizeBeyondTheFileKeepsTheWholePictureWithTheMessage) {
    // An image size of 1000 claims more than the file holds; all rows are present, so the picture
    // is whole and only the message marks it.
    Bytes file = withU32(encodeBmp(pattern(4, 2)), kImageSize, 1000);
    PictureResult r = decodeBmp(file, "b.bmp");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.message, "Error reading bitmap data");
    EXPECT_EQ(*r.picture, pattern(4, 2));

    // A negative height (rows stored top first) keeps the rows as stored.
    r = decodeBmp(withU32(encodeBmp(pattern(4, 2)), kHeight, 0xFFFFFFFE), "b.bmp");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r.picture, pattern(4, 2));
}

TEST(BmpLoader, AMissingFileIsReportedThenUnableToLoad) {
    test::TempDir dir;
    test::FakeDialogs dialogs;
    const fs::path missing = dir / "PW-Tread.bmp";
    // A missing file gives two messages in order, the open error and then the unable-to-load line,
    // both with the full path.
    EXPECT_FALSE(LoadBMPPicture(missing, dialogs));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], "Error opening \"" + missing.string());
    EXPECT_EQ(dialogs.messages[1], "Unable to load " + missing.string());

    // A picture delivered with the data message is shown and kept.
    dialogs.messages.clear();
    writeFile(missing, withU32(encodeBmp(pattern(2, 2)), kImageSize, 1000));
    EXPECT_TRUE(LoadBMPPicture(missing, dialogs));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Error reading bitmap data"});
}

// Seeds for the BMP fuzz target: our pictures and broken ones made from them.
TEST(BmpDecoder, FuzzSeedsMatchTheWriter) {
    // The 3x3 picture is the base for most seeds because its 9-byte rows carry filler; the
    // truncated seed drops its last four bytes, and the rest repeat the broken forms tested above.
    const Bytes padded = encodeBmp(pattern(3, 3));
    Bytes palette = withU32(encodeBmp(pattern(4, 1)), kColours, 3);
    palette.insert(palette.begin() + 54, {7, 7, 7});
    Bytes huge = withU32(padded, kWidth, 0x7FFFFFFF);
    huge = withU32(huge, kHeight, 0x7FFFFFFF);
    test::checkOrWriteSeeds(
        "bmp", {
                   {"padded_3x3.bmp", padded},
                   {"plain_4x2.bmp", encodeBmp(pattern(4, 2))},
                   {"palette_bytes.bmp", palette},
                   {"top_down.bmp", withU32(encodeBmp(pattern(4, 2)), kHeight, 0xFFFFFFFE)},
                   {"image_size_beyond.bmp", withU32(padded, kImageSize, 1000)},
                   {"headers_short.bmp", Bytes(padded.begin(), padded.begin() + 53)},
                   {"truncated.bmp", Bytes(padded.begin(), padded.end() - 4)},
                   {"palette_beyond.bmp", withU32(padded, kColours, 0xFFFFFFFF)},
                   {"depth32.bmp", withU32(padded, kBits, 32)},
                   {"huge.bmp", huge},
               });
}
