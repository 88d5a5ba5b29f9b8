/*
 * Checks the demo models bundled for tests and previews. Every GP4 entry must parse, write back
 * byte for byte and have well-formed geometry, and the carshape bodies, wheels and texture list
 * must meet the rules the editor relies on. A suite-wide map is built once from
 * demo::demoModelEntries, keyed by each name without its "cars\\" prefix, and every test reaches
 * it through has and model. A separate test checks the full-size car used by the preview bench and
 * decodes each of its pictures.
 */
#include "demo/demo_full_car.h"
#include "demo/demo_models.h"
#include "preview/gp4_material_rules.h"
#include "preview/gp4_model.h"
#include "preview/gp4_model_writer.h"
#include "preview/tga_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace pitwright;

namespace {

class DemoModels : public ::testing::Test {
protected:
    // This runs once per suite, so every test shares s_entries. Each name must start with
    // "cars\\", and those five characters are cut off; a failing emplace means two entries
    // shortened to the same name.
    static void SetUpTestSuite() {
        for (auto& [name, bytes] : demo::demoModelEntries()) {
            ASSERT_EQ(name.rfind("cars\\", 0), 0u) << name;
            ASSERT_TRUE(s_entries.emplace(name.substr(5), bytes).second) << "twice: " << name;
        }
    }
    static bool has(const std::string& shortName) { return s_entries.count(shortName) > 0; }
    static Gp4Model model(const std::string& shortName) {
        // at throws for an unknown name, so a test should call has first when a file may be
        // absent.
        return parseGp4Model(s_entries.at(shortName), shortName);
    }
    static std::map<std::string, Bytes> s_entries;
};

std::map<std::string, Bytes> DemoModels::s_entries;

float length(const std::array<float, 3>& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Groups follow each other and cover every face once; faces are real
// triangles with unit normals.
void expectSoundGeometry(const Gp4Model& m, const std::string& name) {
    for (const auto& object : m.objects) {
        // next holds the face where the following group must start, so groups must run
        // contiguously from face 0 with no gap or overlap, and their counts must sum to the face
        // count.
        std::int32_t next = 0;
        for (const auto& g : object.groups) {
            EXPECT_EQ(g.firstFace, next) << name;
            EXPECT_GT(g.faceCount, 0) << name;
            EXPECT_NE(m.textureName(g), "") << name;
            EXPECT_NE(m.materialName(g), "") << name;
            next += g.faceCount;
        }
        EXPECT_EQ(next, static_cast<std::int32_t>(object.faces.size())) << name;
        for (const auto& v : object.vertices)
            EXPECT_NEAR(length(v.normal), 1.0f, 1e-4) << name;
        for (const auto& f : object.faces) {
            const auto& a = object.vertices[f[0]].position;
            const auto& b = object.vertices[f[1]].position;
            const auto& c = object.vertices[f[2]].position;
            const std::array<float, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const std::array<float, 3> w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            // n is the cross product of two edges, and its length is twice the triangle's area; a
            // length near zero means the three corners are collinear or repeated.
            const std::array<float, 3> n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                         u[0] * w[1] - u[1] * w[0]};
            EXPECT_GT(length(n), 1e-7f) << name;
        }
    }
}

} // namespace

TEST_F(DemoModels, EveryModelParsesAndWritesBackUnchanged) {
    int models = 0;
    for (const auto& [name, bytes] : s_entries) {
        if (!name.ends_with(".gp4"))
            continue;
        ++models;
        const Gp4Model m = model(name);
        // Writing the parsed model must reproduce the stored bytes exactly, so any field the
        // parser drops or reorders shows up here.
        EXPECT_EQ(writeGp4Model(m), bytes) << name;
        EXPECT_EQ(demo::demoModelTextureNames(name), m.textureNames) << name;
        expectSoundGeometry(m, name);
    }
    // 13 matches the number of carshapes the next test requires, which leaves 5 other GP4 models.
    EXPECT_EQ(models, 13 + 5);
}

TEST_F(DemoModels, CarshapesHaveBodiesAndTexturesButOneCockpitTextureIsMissing) {
    const auto shapes = demo::demoCarshapeNames();
    ASSERT_EQ(shapes.size(), 13u);
    std::vector<std::string> missing;
    for (const auto& shape : shapes) {
        // Each carshape's body is found by this name pattern, so a carshape without one fails at
        // once.
        const std::string file = "car_" + shape + "_car1_lod_0.gp4";
        ASSERT_TRUE(has(file)) << file;
        const Gp4Model m = model(file);
        std::size_t faces = 0, groups = 0;
        for (const auto& object : m.objects) {
            faces += object.faces.size();
            groups += object.groups.size();
            for (const auto& v : object.vertices) {
                // Every vertex must stay inside a fixed box: x within 1, z within 2.6, and y no
                // lower than -0.55.
                EXPECT_LE(std::abs(v.position[0]), 1.0f);
                EXPECT_GE(v.position[1], -0.55f); // never below the track
                EXPECT_LE(std::abs(v.position[2]), 2.6f);
            }
        }
        EXPECT_GE(faces, 200u) << file;
        EXPECT_LE(faces, 1000u) << file;
        EXPECT_GE(groups, 4u) << file;
        for (const auto& texture : readGp4TextureNames(s_entries.at(file), file)) {
            // Each texture the body uses must exist both as a .tex entry and as its hi_ variant.
            const auto tex = textureFileName(texture, "tex");
            EXPECT_TRUE(has(tex) && has("hi_" + tex)) << tex;
            // Deleting a carshape removes the entries that hold its name and "_".
            EXPECT_NE(tex.find(shape + "_"), std::string::npos) << tex;
        }
        if (!has("cp_" + shape + ".tex"))
            missing.push_back(shape);
    }
    // Exactly one carshape lacks its cp_ cockpit texture, and it must be the one the demo names; a
    // second gap or a different one fails.
    EXPECT_EQ(missing, std::vector<std::string>{demo::demoCarshapeWithoutCockpitTexture()});
    // No carshape's name followed by "_" turns up in another carshape's entries.
    for (const auto& shape : shapes) {
        for (const auto& [name, bytes] : s_entries) {
            if (name.find(shape + "_") == std::string::npos)
                continue;
            for (const auto& other : shapes) {
                if (other != shape) {
                    EXPECT_EQ(name.find(other + "_"), std::string::npos) << name;
                }
            }
        }
    }
}

TEST_F(DemoModels, WheelMaterialsAreRecognised) {
    for (const char* file : {"car_wheel_rear_lod_0.gp4", "car_wheel_front_lod_0.gp4"}) {
        const Gp4Model m = model(file);
        int tyre = 0, rim = 0, tread = 0;
        for (const auto& object : m.objects)
            for (const auto& g : object.groups) {
                // The counts add booleans, so each group counts once per rule, and the group with
                // the tread texture must not carry the tyre material.
                tyre += isTyreMaterial(m.materialName(g));
                rim += isRimMaterial(m.materialName(g));
                if (isTreadTexture(m.textureName(g))) {
                    ++tread;
                    EXPECT_FALSE(isTyreMaterial(m.materialName(g))) << file;
                }
            }
        EXPECT_EQ(tyre, 1) << file;
        EXPECT_EQ(rim, 2) << file; // the rim and the brakes
        EXPECT_EQ(tread, 1) << file;
    }
    // These shared models only need to exist.
    for (const char* file : {"car_helmet_00.gp4", "cockpit_dash.gp4", "car_cockpit_00.gp4"})
        EXPECT_TRUE(has(file)) << file;
}

TEST_F(DemoModels, TextureNamesListEveryPictureOnce) {
    const auto names = demo::demoTextureNames();
    // Comparing the set's size with the list's size catches any duplicate. Comparing the set with
    // every texture the models use, named as .tga, catches both missing and extra pictures.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    std::set<std::string> expected;
    for (const auto& [name, bytes] : s_entries)
        if (name.ends_with(".gp4"))
            for (const auto& texture : model(name).textureNames)
                expected.insert(textureFileName(texture, "tga"));
    EXPECT_EQ(unique, expected);
}

// The car the preview's bench draws at full size: sound models of a real
// car's detail, and sixteen 512 x 512 pictures at 32 bits for its body.
TEST(DemoFullSizeCar, HasARealCarsDetailAndPictures) {
    const demo::FullSizeCar car = demo::fullSizeCar("ferrari");
    ASSERT_EQ(car.models.size(), 5u);
    // The first of the five models must be the main model named for the carshape.
    EXPECT_EQ(car.models.front().first, mainModelName("ferrari"));
    for (const auto& [name, bytes] : car.models) {
        const Gp4Model m = parseGp4Model(bytes, name);
        expectSoundGeometry(m, name);
    }
    EXPECT_GE(car.bodyTriangles, 18000u);
    EXPECT_LE(car.bodyTriangles, 22000u);
    ASSERT_EQ(car.pictures.size(), 16u);
    for (const auto& [name, bytes] : car.pictures) {
        // The ASSERT stops at the first picture that fails to decode and shows its message before
        // picture is read.
        const PictureResult r = decodeTga(bytes, name);
        ASSERT_TRUE(r.ok()) << name << ": " << r.message;
        EXPECT_EQ(r.picture->width, 512);
        EXPECT_EQ(r.picture->height, 512);
        EXPECT_EQ(r.picture->format, PixelFormat::Rgba);
    }
}
