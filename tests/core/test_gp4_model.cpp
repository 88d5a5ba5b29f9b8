/*
 * Checks the GP4 model parser, the writer and the texture-name reader against each other, and
 * against a model built byte by byte for each version digit. Parsing that hand-built model must
 * give the model handModelContent describes. sampleModel adds a third object, and that model must
 * survive writing and parsing, with or without filler records. Truncated and spoiled models must
 * be refused with a FileError that names the source file and states the problem. The texture-name
 * reader needs only the bytes up to the last name. The same writer output also feeds the fuzz seed
 * corpus.
 */
#include "io/byte_reader.h"
#include "preview/gp4_material_rules.h"
#include "preview/gp4_model.h"
#include "preview/gp4_model_writer.h"
#include "support/seed_corpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

using namespace pitwright;

namespace {

// Passed as the file name to every parse. Each FileError is expected to report it back through
// file().
const std::string kSource = "cars\\car_test_car1_lod_0.gp4";

// Builds a model byte by byte straight from the format's table, without the
// writer, so that a layout fault shared by writer and parser shows up.
class HandModel {
public:
    // The model's bytes, which the helpers below append to in file order.
    Bytes b;
    void i32(std::int32_t v) { putU32(b, static_cast<std::uint32_t>(v)); }
    void f32(float v) { putF32(b, v); }
    // Filler is 0x3C, not zero, so a count or index read from a filler position does not come out
    // as zero.
    void pad(std::size_t n) { b.insert(b.end(), n, 0x3C); }
    // Strings sit between double quotes, with no length field and no terminator.
    void str(const std::string& s) {
        b.push_back('"');
        b.insert(b.end(), s.begin(), s.end());
        b.push_back('"');
    }
    // Each vertex is eight floats: position, a fixed normal (0, 1, 0) and u, v. They are followed
    // by extra filler bytes: 8 in object 0, 0 in object 1.
    void vertex(float x, float y, float z, float u, float v, std::size_t extra) {
        for (float f : {x, y, z, 0.0f, 1.0f, 0.0f, u, v})
            f32(f);
        pad(extra);
    }
};

// After the 13-character header, byte 13 holds the version digit. The blocks that follow differ by
// version: 4 more bytes after the name and 16 more per material for 7, 16 more per material above
// 4, an 80-byte-per-entry block for 7, and later records of 76 bytes for 4 but 80 otherwise.
Bytes handBuiltModel(int v) {
    HandModel h;
    const std::string header = "HANDMADEMODEL";
    h.b.assign(header.begin(), header.end());
    h.b.push_back(static_cast<std::uint8_t>('0' + v));
    h.str("hand model");
    if (v == 7)
        h.pad(4);
    h.i32(2); // objects
    h.pad(12);
    h.i32(2); // materials
    for (const char* name : {"Body", "WheelRear_Tyre"}) {
        h.i32(7);
        h.str(name);
        h.pad(24 + 64);
        if (v > 4)
            h.pad(16);
        h.pad(16 + 8 + 28 + 16);
        h.pad(v == 7 ? 16 : 8);
    }
    if (v == 7) {
        h.pad(12);
        h.i32(2);
        h.pad(2 * 80);
    }
    if (v > 4) {
        h.pad(12);
        h.i32(1);
        h.i32(5);
        h.str("named");
        h.pad(72);
    }
    h.pad(12);
    h.i32(3);
    for (const char* name : {"a.tex", "b.tex", "hand_c.tga"})
        h.str(name);
    h.pad(12);
    h.i32(2);
    for (int i = 0; i < 2; ++i) {
        h.str("later");
        h.pad(64 + (v == 4 ? 76 : 80));
    }

    // Object 0: 8-byte preamble, 24-byte groups (format 39), one extra unit.
    h.pad(8);
    // Object header words in order: 2 faces, 4 vertices, group format 39 and 1 extra unit.
    for (std::int32_t x : {2, 4, 39, 1})
        h.i32(x);
    h.pad(8);
    h.vertex(0, 0, 0, 0, 0, 8);
    h.vertex(1, 0, 0, 1, 0, 8);
    h.vertex(1, 1, 0, 1, 1, 8);
    h.vertex(0, 1, 0, 0, 1, 8);
    h.pad(8);
    // Faces are three vertex indices each, followed by a filler word, here 99.
    for (std::int32_t x : {0, 1, 2, 99, 0, 2, 3, 99})
        h.i32(x);
    h.pad(12);
    // Each format-39 group is five words plus 4 filler bytes, 24 in all. The words {0, 1, 0, 99,
    // 2} become first face 0, count 1, material 0 and texture 2.
    h.i32(2);
    for (std::int32_t x : {0, 1, 0, 99, 2})
        h.i32(x);
    h.pad(4);
    for (std::int32_t x : {1, 1, 1, 99, 0})
        h.i32(x);
    h.pad(4);
    h.pad(12);
    // A count of 2 followed by six words. None of these words appear in the parsed model.
    h.i32(2);
    for (std::int32_t x : {99, 2, 11, 12, 99, 0})
        h.i32(x);

    // Object 1: 12-byte preamble, 20-byte groups (format 23).
    h.pad(12);
    // Object 1 has no extra units. Its format-23 groups are five words with no filler, 20 bytes
    // each.
    for (std::int32_t x : {1, 3, 23, 0})
        h.i32(x);
    h.pad(8);
    h.vertex(5, 5, 5, 0.5f, 0.25f, 0);
    h.vertex(6, 5, 5, 0.5f, 0.25f, 0);
    h.vertex(5, 6, 5, 0.5f, 0.25f, 0);
    h.pad(8);
    for (std::int32_t x : {2, 1, 0, 99})
        h.i32(x);
    h.pad(12);
    h.i32(1);
    for (std::int32_t x : {0, 1, 1, 99, 1})
        h.i32(x);
    h.pad(12);
    h.i32(0);
    return h.b;
}

// Uses the same fixed normal that HandModel::vertex writes, so parsed vertices compare equal.
Gp4Vertex vert(float x, float y, float z, float u, float v) {
    return {{x, y, z}, {0, 1, 0}, {u, v}};
}

// The model handBuiltModel describes.
Gp4Model handModelContent(int v) {
    Gp4Model m;
    m.version = v;
    m.name = "hand model";
    m.materialNames = {"Body", "WheelRear_Tyre"};
    m.textureNames = {"a.tex", "b.tex", "hand_c.tga"};
    Gp4Object first;
    first.groupFormat = 39;
    first.extraUnits = 1;
    first.vertices = {vert(0, 0, 0, 0, 0), vert(1, 0, 0, 1, 0), vert(1, 1, 0, 1, 1),
                      vert(0, 1, 0, 0, 1)};
    first.faces = {{0, 1, 2}, {0, 2, 3}};
    first.groups = {{0, 1, 0, 2}, {1, 1, 1, 0}};
    Gp4Object second;
    second.groupFormat = 23;
    second.vertices = {vert(5, 5, 5, 0.5f, 0.25f), vert(6, 5, 5, 0.5f, 0.25f),
                       vert(5, 6, 5, 0.5f, 0.25f)};
    second.faces = {{2, 1, 0}};
    second.groups = {{0, 1, 1, 1}};
    m.objects = {first, second};
    return m;
}

// A small valid model with every kind of group and some filler records.
Gp4Model sampleModel(int version) {
    Gp4Model m = handModelContent(version);
    Gp4Object third = m.objects[0];
    third.groupFormat = 0; // 28-byte groups
    third.extraUnits = 0;
    m.objects.push_back(third);
    return m;
}

// Filler records for the writer to emit. With them the bytes differ from a plain write, yet must
// parse to the same model.
const Gp4Filler kAllFiller{2, 2, 2, 3};

// Returns the FileError thrown by f, or nullopt if f returns normally. This lets a test inspect
// file(), problem() and offset(). Other exception types pass through.
template <typename F> std::optional<FileError> errorOf(F&& f) {
    try {
        f();
    } catch (const FileError& e) {
        return e;
    }
    return std::nullopt;
}

// Overwrites one 32-bit count in place, for example to place an impossible value in otherwise
// valid bytes.
void patchI32(Bytes& bytes, std::size_t offset, std::int32_t value) {
    storeU32(bytes.data() + offset, static_cast<std::uint32_t>(value));
}

} // namespace

class Gp4Versions : public ::testing::TestWithParam<int> {};

// Versions 3 and 8 stand for unknown digits: they follow the "above 4",
// "4" and "7" rules as written.
INSTANTIATE_TEST_SUITE_P(Model, Gp4Versions, ::testing::Values(3, 4, 5, 6, 7, 8));

// Runs for every version, including 3 and 8, and compares both the full parse and the names-only
// read.
TEST_P(Gp4Versions, ParsesTheLayoutOfItsVersion) {
    const int v = GetParam();
    const Bytes bytes = handBuiltModel(v);
    EXPECT_EQ(parseGp4Model(bytes, kSource), handModelContent(v));
    EXPECT_EQ(readGp4TextureNames(bytes, kSource), handModelContent(v).textureNames);
}

// Two round trips: a write with filler must parse back to the model, and a plain write must
// reproduce its own bytes after a parse.
TEST_P(Gp4Versions, WriterAndParserRoundTrip) {
    const Gp4Model model = sampleModel(GetParam());
    const Bytes bytes = writeGp4Model(model, kAllFiller);
    EXPECT_EQ(parseGp4Model(bytes, kSource), model);
    // Without filler records the writer reproduces the exact bytes it parsed.
    const Bytes plain = writeGp4Model(model);
    EXPECT_EQ(writeGp4Model(parseGp4Model(plain, kSource)), plain);
}

// Every strict prefix must fail to parse, and each error must name the source. The catch asserts
// that no shorter prefix already yielded the names. The prefixes that can be read therefore start
// at one length and run to the end.
TEST_P(Gp4Versions, EveryTruncationIsRefused) {
    const Bytes bytes = writeGp4Model(sampleModel(GetParam()), kAllFiller);
    const auto names = sampleModel(GetParam()).textureNames;
    std::size_t namesFrom = bytes.size();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::span<const std::uint8_t> part(bytes.data(), n);
        const auto error = errorOf([&] { parseGp4Model(part, kSource); });
        ASSERT_TRUE(error) << "prefix of " << n << " bytes parsed";
        EXPECT_EQ(error->file(), kSource);
        try {
            EXPECT_EQ(readGp4TextureNames(part, kSource), names);
            namesFrom = std::min(namesFrom, n);
        } catch (const FileError&) {
            ASSERT_EQ(namesFrom, bytes.size())
                << "names read from " << namesFrom << " bytes but not from " << n;
        }
    }
    // The names need the bytes up to the end of the last name, no more.
    const std::string last = "\"hand_c.tga\"";
    const auto at = std::search(bytes.begin(), bytes.end(), last.begin(), last.end());
    ASSERT_NE(at, bytes.end());
    EXPECT_EQ(namesFrom, static_cast<std::size_t>(at - bytes.begin()) + last.size());
}

// A face that uses vertex 1000 breaks the full parse but not the names-only read. That read also
// succeeds on 60 objects cut off right after the last name.
TEST(Gp4Model, TextureNamesDoNotDependOnTheGeometry) {
    Gp4Model model = sampleModel(6);
    model.objects[0].faces[0][1] = 1000;
    const Bytes bytes = writeGp4Model(model);
    EXPECT_TRUE(errorOf([&] { parseGp4Model(bytes, kSource); }));
    EXPECT_EQ(readGp4TextureNames(bytes, kSource), model.textureNames);

    // Many objects, cut off right after the names.
    model = sampleModel(6);
    model.objects.resize(60, model.objects[0]);
    Bytes cut = writeGp4Model(model);
    const std::string last = "\"hand_c.tga\"";
    cut.erase(std::search(cut.begin(), cut.end(), last.begin(), last.end()) +
                  static_cast<std::ptrdiff_t>(last.size()),
              cut.end());
    EXPECT_EQ(readGp4TextureNames(cut, kSource), model.textureNames);
}

// The largest allowed values must be accepted: 99-character names, 60000 faces, and groups
// covering faces 0 to 60000 and an empty group at 60000.
TEST(Gp4Model, LimitsAreInclusive) {
    Gp4Model model = sampleModel(6);
    model.name = std::string(99, 'n');
    model.textureNames[0] = std::string(99, 't');
    auto& object = model.objects[0];
    object.faces.assign(60000, Gp4Face{0, 1, 3});
    object.groups = {{0, 60000, 0, 0}, {60000, 0, 1, 1}};
    EXPECT_EQ(parseGp4Model(writeGp4Model(model), kSource), model);
}

// Hostile models built with the writer: each names what is wrong.
TEST(Gp4Model, RefusesInconsistentModels) {
    struct Case {
        const char* label;
        void (*spoil)(Gp4Model&);
        const char* message;
    };
    const Case cases[] = {
        {"model name of 100 characters", [](Gp4Model& m) { m.name = std::string(100, 'x'); },
         "model name is longer than 99 characters"},
        {"texture name of 100 characters",
         [](Gp4Model& m) { m.textureNames[2] = std::string(100, 'x'); },
         "texture name is longer than 99 characters"},
        {"material name of 100 characters",
         [](Gp4Model& m) { m.materialNames[1] = std::string(100, 'x'); },
         "material name is longer than 99 characters"},
        {"60001 faces",
         [](Gp4Model& m) {
             m.objects[1].faces.assign(60001, Gp4Face{0, 1, 2});
         },
         "object 1 has 60001 faces; at most 60000 are allowed"},
        {"vertex index past the vertices", [](Gp4Model& m) { m.objects[0].faces[1][2] = 4; },
         "face 1 of object 0 uses vertex 4, but the object has 4 vertices"},
        {"negative vertex index", [](Gp4Model& m) { m.objects[2].faces[0][0] = -1; },
         "face 0 of object 2 uses vertex -1"},
        {"group range past the faces", [](Gp4Model& m) { m.objects[0].groups[1].faceCount = 2; },
         "group 1 of object 0 covers faces 1 to 2, but the object has 2 faces"},
        {"group starting before the faces",
         [](Gp4Model& m) { m.objects[1].groups[0].firstFace = -1; }, "group 0 of object 1"},
        {"group range overflowing",
         [](Gp4Model& m) {
             // Start plus count exceeds the 32-bit range. The parser must still report the group
             // rather than let the sum wrap to a small value.
             m.objects[0].groups[0] = {0x7fffffff, 0x7fffffff, 0, 0};
         },
         "group 0 of object 0 covers faces 2147483647"},
        {"negative extra units", [](Gp4Model& m) { m.objects[2].extraUnits = -1; },
         "object 2 has a negative extra unit count"},
    };
    // The writer emits each spoiled model as it is. The parser must refuse it, and the problem
    // text must contain the case's fragment.
    for (const auto& c : cases) {
        Gp4Model model = sampleModel(7);
        c.spoil(model);
        const Bytes bytes = writeGp4Model(model, kAllFiller);
        const auto error = errorOf([&] { parseGp4Model(bytes, kSource); });
        ASSERT_TRUE(error) << c.label;
        EXPECT_EQ(error->file(), kSource) << c.label;
        EXPECT_NE(error->problem().find(c.message), std::string::npos)
            << c.label << ": " << error->what();
    }
}

// Counts patched into a plain version 6 model without materials or
// textures, whose offsets follow from the layout: counts at 17, the texture
// block's count at 65, the first object's header at 93.
TEST(Gp4Model, RefusesCountsThatCannotFit) {
    // One format-0 object and no materials or textures. The header words start at offset 93: face
    // count, vertex count at 97, format at 101 and extra units at 105.
    Gp4Model base;
    base.version = 6;
    base.name = "m";
    base.objects.push_back(sampleModel(6).objects[2]);
    const Bytes plain = writeGp4Model(base);
    ASSERT_EQ(parseGp4Model(plain, kSource), base);

    struct Case {
        std::size_t offset;
        std::int32_t value;
        const char* message;
    };
    const Case cases[] = {
        {17, 0x7fffffff, "object count 2147483647 is too large"},
        {17, -1, "object count is negative"},
        {33, 1000000, "material count 1000000 is too large"},
        {65, 0x10000000, "texture count 268435456 is too large"},
        {69 + 12, 5, "record count 5 is too large"},
        {93, -5, "face count is negative"},
        {93, 60001, "object 0 has 60001 faces"},
        {97, 0x7fffffff, "vertex count 2147483647 is too large"},
        {105, 0x20000000, "vertex count 4 is too large"},
        {plain.size() - 4, 0x40000000, "object record count 1073741824 is too large"},
    };
    for (const auto& c : cases) {
        Bytes bytes = plain;
        patchI32(bytes, c.offset, c.value);
        const auto error = errorOf([&] { parseGp4Model(bytes, kSource); });
        ASSERT_TRUE(error) << c.message;
        EXPECT_NE(error->problem().find(c.message), std::string::npos) << error->what();
    }

    // Counts whose product wraps to zero in 64 bits: still too large.
    Bytes wrapping = plain;
    patchI32(wrapping, 97, 0x40000000);
    patchI32(wrapping, 105, 0x7ffffffc);
    const auto wrapped = errorOf([&] { parseGp4Model(wrapping, kSource); });
    ASSERT_TRUE(wrapped);
    EXPECT_NE(wrapped->problem().find("vertex count 1073741824 is too large"), std::string::npos)
        << wrapped->what();

    Bytes bytes = plain;
    // Byte 13 is the version digit. The letter 'x' is 120, and the error must report both that
    // value and offset 13.
    bytes[13] = 'x';
    const auto error = errorOf([&] { readGp4TextureNames(bytes, kSource); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->offset(), 13u);
    EXPECT_EQ(error->problem(), "model header byte 13 is not a version digit (it is 120)");
}

// A material or texture index past the end of its list, or a negative one, gives an empty name
// instead of an error.
TEST(Gp4Model, LooksUpNamesOfGroupsWithStrayIndices) {
    const Gp4Model model = sampleModel(5);
    EXPECT_EQ(model.materialName({0, 1, 1, 2}), "WheelRear_Tyre");
    EXPECT_EQ(model.textureName({0, 1, 1, 2}), "hand_c.tga");
    EXPECT_EQ(model.materialName({0, 1, 2, 3}), "");
    EXPECT_EQ(model.textureName({0, 1, -1, -1}), "");
}

// textureFileName swaps the last three characters for the extension, and a name shorter than that
// gives the extension alone. The tyre, rim and tread checks are case-sensitive, and short or
// differently spelled names fail them.
TEST(Gp4MaterialRules, NamesOfWheelParts) {
    EXPECT_EQ(textureFileName("car_body.tex", "tga"), "car_body.tga");
    EXPECT_EQ(textureFileName("ab", "tex"), "tex");

    EXPECT_TRUE(isTyreMaterial("WheelRear_Tyre"));
    EXPECT_TRUE(isTyreMaterial("WheelFrontTyreSide"));
    EXPECT_FALSE(isTyreMaterial("Wheel_Tyre"));     // shorter than 14
    EXPECT_FALSE(isTyreMaterial("WheelRear_tyre")); // letter case counts
    EXPECT_FALSE(isTyreMaterial("WheelFront_Tyre"));

    EXPECT_TRUE(isRimMaterial("WheelRearRim"));
    EXPECT_TRUE(isRimMaterial("WheelRearBrakes"));
    EXPECT_FALSE(isRimMaterial("WheelRearrim"));
    EXPECT_FALSE(isRimMaterial("Ri"));

    EXPECT_TRUE(isTreadTexture("wheel_michelin_tread_0_right_0.tga"));
    EXPECT_FALSE(isTreadTexture("michelin_tread_0_left_0.tga"));
}

namespace {

// The fuzz target's seeds: valid models of each version and broken ones,
// all made by the writer.
std::vector<std::pair<std::string, Bytes>> seedModels() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (int v : {4, 5, 6, 7})
        seeds.emplace_back("valid_v" + std::to_string(v) + ".gp4",
                           writeGp4Model(sampleModel(v), kAllFiller));
    seeds.emplace_back("hand_built_v7.gp4", handBuiltModel(7));

    Bytes truncated = writeGp4Model(sampleModel(7), kAllFiller);
    truncated.resize(truncated.size() / 2);
    seeds.emplace_back("truncated_v7.gp4", truncated);

    Gp4Model longName = sampleModel(6);
    longName.textureNames[1] = std::string(100, 'x');
    seeds.emplace_back("texture_name_too_long.gp4", writeGp4Model(longName));

    Gp4Model badIndex = sampleModel(5);
    badIndex.objects[1].faces[0][2] = 3;
    seeds.emplace_back("vertex_index_out_of_range.gp4", writeGp4Model(badIndex, kAllFiller));

    Gp4Model badGroup = sampleModel(4);
    badGroup.objects[2].groups[1].faceCount = 5;
    seeds.emplace_back("group_past_the_faces.gp4", writeGp4Model(badGroup));

    Bytes badVersion = writeGp4Model(sampleModel(6));
    badVersion[13] = 'v';
    seeds.emplace_back("version_not_a_digit.gp4", badVersion);
    return seeds;
}

} // namespace

// Hands the seeds to checkOrWriteSeeds under the corpus name gp4_model, so the corpus follows what
// the writer produces.
TEST(Gp4Model, FuzzSeedsMatchTheWriter) {
    test::checkOrWriteSeeds("gp4_model", seedModels());
}
