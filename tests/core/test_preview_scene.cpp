// The preview's set-up and pictures, checked call by call through the
// recording Gl: lenses and camera codes, the chase and T-cam views, where the
// wheels, helmet and plates go, which models a picture compiles, and the
// faults of missing or damaged pictures and models.
#include "app/text.h"
#include "preview/camera_codes.h"
#include "preview/camtextures.h"
#include "preview/gp4_material_rules.h"
#include "preview/gp4_model_writer.h"
#include "preview/picture_writer.h"
#include "preview/recording_gl.h"
#include "preview/scene.h"
#include "wad/car_archive.h"

#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <fstream>
#include <map>

using namespace pitwright;
using namespace pitwright::test;

namespace {

// The recorder's first list is 1, so the list of a place is 1 + place.
constexpr int L(int listPlace) {
    // glGenLists in the recorder returns 1 ("glGenLists(20) = 1"), so place p is list p + 1.
    return 1 + listPlace;
}
// The text the recorder logs for a call of that list.
std::string call(int list) {
    return "glCallList(" + std::to_string(list) + ")";
}

// Texture names of the set when every picture of it is there, in load order.
enum SetTexture { kShadow = 1, kArm, kGlove, kStWheel, kMichelin, kMclaren, kBridgestone, kTread };

// The temporary stream closes at the end of the statement, so the file is complete before the next
// line reads it.
void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The material and texture names of one group of the model.
struct GroupSpec {
    std::string material;
    std::string texture;
};

// One object, one triangle per group, every vertex at v = 0.25.
Bytes modelBytes(const std::vector<GroupSpec>& groups) {
    // Group g's three vertices lie at x = g, y = 0, 1, 2, and its one face uses the vertex indexes
    // 3g to 3g + 2. Every vertex has uv (0.5, 0.25), which lets a test see whether v was flipped.
    Gp4Model m;
    Gp4Object o;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        m.materialNames.push_back(groups[g].material);
        m.textureNames.push_back(groups[g].texture);
        for (int k = 0; k < 3; ++k)
            o.vertices.push_back({{float(g), float(k), 0}, {0, 1, 0}, {0.5f, 0.25f}});
        const auto first = static_cast<std::int32_t>(3 * g);
        o.faces.push_back({first, first + 1, first + 2});
        o.groups.push_back({static_cast<std::int32_t>(g), 1, static_cast<std::int32_t>(g),
                            static_cast<std::int32_t>(g)});
    }
    m.objects.push_back(o);
    return writeGp4Model(m);
}

std::size_t indexOf(const std::vector<std::string>& calls, const std::string& line,
                    std::size_t from = 0) {
    // Returns calls.size() when the line is absent. from must not be past the end.
    auto it = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), line);
    return static_cast<std::size_t>(it - calls.begin());
}

bool has(const std::vector<std::string>& calls, const std::string& line) {
    return indexOf(calls, line) < calls.size();
}

// The calls from the one matching `first` on, `count` of them.
std::vector<std::string> run(const std::vector<std::string>& calls, const std::string& first,
                             std::size_t count) {
    // Empty when first is absent. Shorter than count when the calls end first.
    const std::size_t i = indexOf(calls, first);
    if (i >= calls.size())
        return {};
    return {calls.begin() + static_cast<std::ptrdiff_t>(i),
            calls.begin() + static_cast<std::ptrdiff_t>(std::min(calls.size(), i + count))};
}

// Each test writes the picture set and keeps in-memory models. The scene reads models through
// readModel, which logs every name. setup() runs GLControlSetup with settled at 1 and then sets it
// to 0, so the first picture() renders with 1 and each later one with the next number.
class PreviewScene_ : public ::testing::Test {
protected:
    void SetUp() override {
        // The full set of pictures, so the texture names follow the SetTexture order.
        writeCamTextures(cam, {});
        models[kHelmetModel] = modelBytes({{"Helmet", "helmet.tex"}});
        models[kRearWheelModel] = modelBytes({{"WheelRear", "rear.tex"}});
        models[kFrontWheelModel] = modelBytes({{"WheelFront", "front.tex"}});
        models[kDashboardModel] = modelBytes({{"Dash", "dash.tex"}});
        models[kCockpitModel] = modelBytes({{"Cockpit", "cockpit.tex"}});
        models[mainModelName("Ferrari")] = modelBytes({{"Body", "ferrari.tex"}});
        state.carshape = "Ferrari";
    }

    // A missing archive returns NoArchive with kMsgCarsWadMissing, whatever the name. Otherwise
    // the name is looked up in lower case, so a key with capitals would never be found and would
    // give NoEntry.
    ModelEntry readModel(const std::string& name) {
        reads.push_back(name);
        if (archiveMissing)
            return {ModelEntry::Status::NoArchive, {}, kMsgCarsWadMissing};
        auto it = models.find(toLowerAscii(name));
        if (it == models.end())
            return {ModelEntry::Status::NoEntry, {}, {}};
        return {ModelEntry::Status::Found, it->second, {}};
    }

    void setup() {
        scene.GLControlSetup(state, settled);
        settled = 0;
    }

    // One picture's calls.
    std::vector<std::string> picture() {
        // Only the calls made from here on belong to this picture. The reads are cleared so that
        // reads shows what this render compiled.
        const std::size_t from = gl.calls.size();
        reads.clear();
        beginPicture(gl);
        scene.GLControlRender(state, ++settled);
        return {gl.calls.begin() + static_cast<std::ptrdiff_t>(from), gl.calls.end()};
    }

    TempDir tmp;
    // Members are built in the order they are declared: tmp before cam, and gl, dialogs and cam
    // before scene, which takes them at construction.
    fs::path cam = tmp / "CamTextures";
    std::map<std::string, Bytes> models;
    bool archiveMissing = false;
    std::vector<std::string> reads;
    RecordingGl gl;
    FakeDialogs dialogs;
    // The scene fetches every model through this lambda, so archiveMissing and models can be
    // changed between pictures.
    PreviewScene scene{gl, dialogs, cam, [this](const std::string& n) { return readModel(n); }};
    PreviewState state;
    int settled = 1;
};

} // namespace

TEST(CameraCodes, FieldNumbersReduceToTheirRowsAndLenses) {
    const std::vector<std::pair<int, int>> codes = {
        {105, 105}, {155, 105}, {106, 106}, {136, 106}, {156, 106}, {2, 2},     {52, 2},
        {10, 10},   {60, 10},   {1, 1},     {51, 1},    {101, 101}, {102, 101}, {104, 104},
        {154, 104}, {9, 9},     {39, 9},    {116, 6},   {103, 3}};
    for (auto [n, code] : codes)
        EXPECT_EQ(cameraCodeOf(n), code) << n;
    struct Lens {
        int code;
        double fov, zNear;
    };
    // 105 and 145 use a 58° lens, 106 and 156 use 64°, both with a near plane of 80. The other
    // codes use 35° with a near plane of 30.
    for (const Lens& l :
         {Lens{105, 58, 80}, Lens{145, 58, 80}, Lens{106, 64, 80}, Lens{156, 64, 80},
          Lens{116, 35, 30}, Lens{3, 35, 30}, Lens{101, 35, 30}}) {
        EXPECT_EQ(cameraLens(l.code).fovY, l.fov) << l.code;
        EXPECT_EQ(cameraLens(l.code).zNear, l.zNear) << l.code;
    }
}

TEST(ChaseAngle, AChaseYOfZeroTakesTheLimit) {
    // The numerator is 6/7 |h| - |g| / 7 + 70: with g = 0 always positive.
    for (double h : {0.0, 80.0, -1000.0})
        EXPECT_DOUBLE_EQ(chaseAngle(0, h), 90) << h;
    // With g = 490 and h = 0 the numerator is 0 - 70 + 70 = 0, so the angle is 0.
    EXPECT_DOUBLE_EQ(chaseAngle(490, 0), 0); // a zero numerator
    // With g = 2000 the numerator is about -285.7 + 70, which is below zero.
    EXPECT_LT(chaseAngle(2000, 0), 0);       // a negative one tilts the other way
    // Only |g| counts, so the sign of g makes no difference.
    EXPECT_DOUBLE_EQ(chaseAngle(-300, 60), chaseAngle(300, 60));
}

TEST(DefaultProjection, AViewWithoutHeightCountsOne) {
    RecordingGl gl;
    // A height of 0 is taken as 1, which gives an aspect of 400 / 1 and a viewport 1 high.
    defaultProjection(gl, 400, 0);
    EXPECT_EQ(gl.calls,
              (std::vector<std::string>{"glMatrixMode(GL_PROJECTION)", "glLoadIdentity()",
                                        "gluPerspective(35, 400, 1, 100)",
                                        "glMatrixMode(GL_MODELVIEW)", "glViewport(0, 0, 400, 1)"}));
}

TEST_F(PreviewScene_, SetupLightsTheSceneAndBuildsItsLists) {
    setup();
    const auto& c = gl.calls;
    EXPECT_EQ(c.front(), "glClearColor(0.85, 0.94, 1, 0)");
    // Lights switched outside the lists: 0, 1 and 2.
    const std::vector<std::string> lights(
        c.begin(), c.begin() + static_cast<std::ptrdiff_t>(indexOf(c, "glGenLists(20) = 1")));
    // Before the lists are made, only lights 0 to 2 are switched on. Lights 3 to 6 are switched
    // only inside the lists.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(has(lights, "glEnable(GL_LIGHT" + std::to_string(i) + ")"), i < 3) << i;
    EXPECT_TRUE(has(c, "glGenLists(20) = 1"));
    EXPECT_TRUE(has(c, "glAlphaFunc(GL_GREATER, 0.4)"));
    EXPECT_TRUE(has(c, "gluBuild2DMipmaps(GL_TEXTURE_2D, 4, 64, 128, GL_RGBA, GL_UNSIGNED_BYTE, "
                       "pixels)")); // the shadow
    EXPECT_TRUE(has(c, "glTexImage2D(GL_TEXTURE_2D, 0, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, "
                       "pixels)")); // the tread, one level
    // List 8 is place 7. It binds texture 4 of the set in the SetTexture order.
    EXPECT_EQ(
        run(c, "glNewList(8, GL_COMPILE)", 9),
        (std::vector<std::string>{"glNewList(8, GL_COMPILE)", "glEnable(GL_ALPHA_TEST)",
                                  "glEnable(GL_LIGHT5)", "glEnable(GL_TEXTURE_2D)",
                                  "glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, 1, 1, 1, 1)",
                                  "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, 1, 1, 1, 1)",
                                  "glBindTexture(GL_TEXTURE_2D, " + std::to_string(kStWheel) + ")",
                                  "glBegin(GL_QUADS)", "glNormal3f(0, 0, -1)"}));
    // Setting up reads only the helmet model. The other models wait for the first picture.
    EXPECT_EQ(reads, std::vector<std::string>{kHelmetModel});
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(gl.errors.empty()) << gl.errors.front();
}

TEST_F(PreviewScene_, MissingPicturesAreNamedOnceAndTheTyresGoUntextured) {
    fs::remove(cam / kTreadTexture);
    fs::remove(cam / kGloveTexture);
    setup();
    // A tread that cannot be opened gives two messages naming its path. Each other missing picture
    // goes into one closing message.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0], "Error opening \"" + (cam / kTreadTexture).string());
    EXPECT_EQ(dialogs.messages[1], "Unable to load " + (cam / kTreadTexture).string());
    EXPECT_EQ(dialogs.messages[2], "Couldn't find PW-Glove.tga in \"" + cam.string() +
                                       "\". The preview is drawn without these pictures.");
    // A picture that failed keeps texture name 0, and binding 0 draws without a picture.
    EXPECT_EQ(scene.textures().tread, 0u);
    EXPECT_EQ(scene.textures().glove, 0u);

    // A wheel group with the tread texture binds no picture, and nothing
    // more is said at later pictures.
    models[kRearWheelModel] = modelBytes({{"WheelRear", "michelin_tread_0_right_0.tex"}});
    picture();
    state.reloadWheels = true;
    const auto calls = picture();
    // List 15 is place 14, the wheel rebuilt after reloadWheels.
    const auto list = run(calls, "glNewList(15, GL_COMPILE)", 12);
    EXPECT_TRUE(has(list, "glBindTexture(GL_TEXTURE_2D, 0)"));
    // Later pictures add no messages about the missing files.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(gl.errors.empty());
}

TEST_F(PreviewScene_, LensAndViewFollowTheCamera) {
    setup();
    // Every camera field holds its own index, so the angles and offsets in the expected calls show
    // which field each one came from.
    for (int n = 0; n < kCameraFieldCount; ++n)
        state.camera[static_cast<std::size_t>(n)] = n;
    state.ty = 7;
    state.tz = -3;
    struct Case {
        int field;
        std::string lens;
        std::vector<std::string> view;
        int code;
    };
    const std::vector<Case> cases = {
        {125,
         "gluPerspective(58, 1.3333333333333333, 80, 40000)",
         {"glRotatef(155, 0, 0, 1)", "glRotatef(145, -1, 0, 0)", "glRotatef(45, 0, -1, 0)",
          "glTranslatef(210, -250, -230)"},
         105},
        // The T-Cam's height and distance are the previewed team's.
        {146,
         "gluPerspective(64, 1.3333333333333333, 80, 40000)",
         {"glRotatef(156, 0, 0, 1)", "glRotatef(146, -1, 0, 0)", "glRotatef(44, 0, -1, 0)",
          "glTranslatef(212, 6, -14)"},
         106},
        {33,
         "gluPerspective(35, 1.3333333333333333, 30, 40000)",
         {"glRotatef(53, 0, 0, 1)", "glRotatef(43, -1, 0, 0)", "glRotatef(147, 0, -1, 0)",
          "glTranslatef(6, -46, -26)"},
         3},
        {40,
         "gluPerspective(35, 1.3333333333333333, 30, 40000)",
         {"glRotatef(60, 0, 0, 1)", "glRotatef(50, -1, 0, 0)", "glRotatef(140, 0, -1, 0)",
          "glTranslatef(20, -60, -40)"},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        state.cameraCode = c.field;
        const auto calls = picture();
        std::vector<std::string> expected = {"glMatrixMode(GL_PROJECTION)", "glLoadIdentity()",
                                             c.lens};
        expected.insert(expected.end(), c.view.begin(), c.view.end());
        // The picture's first three calls come before the projection. The seven compared calls are
        // the lens and the view.
        EXPECT_EQ(std::vector<std::string>(calls.begin() + 3, calls.begin() + 10), expected);
        // The render writes the reduced code back into the state, so 125 becomes 105.
        EXPECT_EQ(state.cameraCode, c.code);
    }
}

TEST_F(PreviewScene_, ChaseCamerasTurnAroundForTheirSide) {
    setup();
    struct Case {
        ChaseSide side;
        int y, z;
        bool turned;
        std::string translate;
    };
    const std::vector<Case> cases = {
        {ChaseSide::Rear, 150, 40, false, "glTranslatef(0, -80, -200)"},
        {ChaseSide::Rear, -150, 40, true, "glTranslatef(0, -80, 400)"},
        {ChaseSide::Front, 150, 40, true, "glTranslatef(0, -80, 300)"},
        {ChaseSide::Front, -150, 40, false, "glTranslatef(0, -80, -300)"},
        // A chase Y of 0: the limit angle, no division by zero.
        {ChaseSide::Rear, 0, 40, false, "glTranslatef(0, -80, 100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + (c.side == ChaseSide::Rear ? " rear" : " front"));
        state.cameraCode = 102;
        state.chaseSide = c.side;
        // Field 101 is the chase Y and field 102 the chase Z. The tilt is chaseAngle of twice
        // each.
        state.camera[101] = c.y;
        state.camera[102] = c.z;
        const auto calls = picture();
        const std::size_t tilt =
            indexOf(calls, "gluPerspective(35, 1.3333333333333333, 30, 40000)");
        ASSERT_LT(tilt + 1, calls.size());
        const double angle = chaseAngle(2.0 * c.y, 2.0 * c.z);
        RecordingGl expected;
        expected.rotate(static_cast<float>(-angle), -1, 0, 0);
        EXPECT_EQ(calls[tilt + 1], expected.calls[0]);
        // The camera turns 180° for a rear chase with a negative Y or a front chase with a
        // positive Y, and in no other case.
        EXPECT_EQ(calls[tilt + 2] == "glRotatef(180, 0, -1, 0)", c.turned);
        EXPECT_TRUE(has(calls, c.translate));
        // Code 102 reduces to 101 once the picture is drawn.
        EXPECT_EQ(state.cameraCode, 101);
    }
}

TEST_F(PreviewScene_, WheelsHelmetAndPlatesGoWhereTheirFieldsSay) {
    setup();
    state.cameraCode = 2; // "Camera 1": an external camera
    // Wheel 1 with TP X 70, Y 115, Z -23.
    state.wheels[0] = {0.70f, -0.23f, 1.15f};
    state.wheels[1] = {0.5f, 0, 1};
    state.wheels[2] = {-0.5f, 0, -1};
    state.wheels[3] = {0.25f, 0.5f, -1};
    state.hy = 0.12f; // HP Y 12, Z -4
    state.hz = -0.04f;
    state.ey = 0.5f; // EW / 200 plus the wheel reference
    state.ez = 0.25f;
    const auto calls = picture();
    const std::size_t body = indexOf(calls, call(L(place::kBody)));
    ASSERT_LT(body, calls.size());
    // Body first. Then each wheel is drawn inside its own push and pop, the last two turned 180°
    // and tilted -22.5°, then the wheel plate and the helmet.
    const std::vector<std::string> expected = {
        call(L(place::kBody)), "glPushMatrix()", "glTranslatef(100, 0, -200)",
        call(L(place::kRearWheel)), "glPopMatrix()", "glPushMatrix()",
        "glTranslatef(-140, -46, 230)", call(L(place::kFrontWheel)), "glPopMatrix()",
        "glPushMatrix()", "glTranslatef(-50, 100, -200)", "glRotatef(-180, 0, 1, 0)",
        "glRotatef(-22.5, 1, 0, 0)", call(L(place::kRearWheel)), "glPopMatrix()", "glPushMatrix()",
        "glTranslatef(-100, 0, 200)", "glRotatef(-180, 0, 1, 0)", "glRotatef(-22.5, 1, 0, 0)",
        call(L(place::kFrontWheel)), "glPopMatrix()", "glPushMatrix()", "glTranslatef(0, 50, 100)",
        call(L(place::kExternalWheelPlate)), "glPopMatrix()", "glPushMatrix()",
        "glTranslatef(0, -8, 24)", call(L(place::kHelmet)), "glPopMatrix()",
        // The arms reach from the shoulders to the external wheel.
        "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, 0, 0, 0, 1)"};
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(body),
                                       calls.begin() + static_cast<std::ptrdiff_t>(body) +
                                           static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_TRUE(has(calls, "glVertex3f(18, 43, 100)")); // forearm at (xb, Hw - 7, Dw)
    EXPECT_TRUE(has(calls, "glVertex3f(16, 61, 99)"));  // glove at (x1, Hw + 11, Dw - 1)
    // Every picture ends with the shadow list and then the landscape.
    EXPECT_EQ(calls.back(), call(L(place::kLandscape)));
    EXPECT_EQ(calls[calls.size() - 2], call(L(place::kShadow)));
    EXPECT_TRUE(gl.errors.empty()) << gl.errors.front();
    // Pushes and pops balance, so the projection stack never goes deeper than 3.
    EXPECT_LE(gl.maxProjectionDepth, 3);
}

TEST_F(PreviewScene_, TheCockpitShowsItsWheelAndDashboardAndCameras4And8NoCar) {
    setup();
    state.cockpitWheel = {0.125f, 0.25f, 0.5f};
    state.dashboard = {0.01f, 0.02f, 0.5f};
    auto calls = picture();
    // The cockpit wheel's offset is 200 times its fields with x negated: 0.125, 0.25 and 0.5 give
    // -25, 50 and 100.
    EXPECT_TRUE(has(calls, "glTranslatef(-25, 50, 100)"));
    EXPECT_TRUE(has(calls, "glTranslatef(-1.4, 7, 45)"));
    EXPECT_TRUE(has(calls, call(L(place::kCockpitWheelPlate))));
    EXPECT_TRUE(has(calls, call(L(place::kDashboard))));
    // The cockpit view draws no helmet.
    EXPECT_FALSE(has(calls, call(L(place::kHelmet))));

    for (int field : {5, 9, 45, 19}) {
        SCOPED_TRACE(field);
        state.cameraCode = field;
        calls = picture();
        const std::size_t shadow = indexOf(calls, call(L(place::kShadow)));
        ASSERT_LT(shadow, calls.size());
        // No car list is called before the shadow, and the shadow is followed by one last call,
        // the landscape.
        for (std::size_t i = 0; i < shadow; ++i)
            EXPECT_TRUE(calls[i].rfind("glCallList", 0) != 0) << calls[i];
        EXPECT_EQ(calls.size(), shadow + 2);
    }
}

TEST_F(PreviewScene_, OnlyTheModelsMarkedOrSwitchedAreCompiledAgain) {
    setup();
    // The first picture from the Cockpit compiles everything for the cockpit.
    picture();
    // The first cockpit picture compiles both wheels, the dashboard and the cockpit, in that
    // order, and clears the reload marks.
    EXPECT_EQ(reads, (std::vector<std::string>{kRearWheelModel, kFrontWheelModel, kDashboardModel,
                                               kCockpitModel}));
    EXPECT_FALSE(state.reloadWheels || state.reloadBody || state.reloadDashboard);
    EXPECT_TRUE(state.cockpitView);
    picture();
    EXPECT_TRUE(reads.empty());

    // Cockpit to "Camera 1" and back: body and dashboard each time.
    state.cameraCode = 2;
    auto calls = picture();
    EXPECT_EQ(reads, (std::vector<std::string>{kDashboardModel, "car_Ferrari_car1_lod_0.gp4"}));
    // List 11 gets the cockpit's shift (0, -18, 170) only when it is built for the cockpit view.
    EXPECT_FALSE(has(run(calls, "glNewList(11, GL_COMPILE)", 10), "glTranslatef(0, -18, 170)"));
    state.cameraCode = 135;
    calls = picture();
    EXPECT_EQ(reads, (std::vector<std::string>{kDashboardModel, kCockpitModel}));
    EXPECT_TRUE(has(run(calls, "glNewList(11, GL_COMPILE)", 10), "glTranslatef(0, -18, 170)"));
    EXPECT_TRUE(has(run(calls, "glNewList(9, GL_COMPILE)", 10), "glTranslatef(0, -18, 170)"));

    // A team refresh marks only the wheels when the carshape stays.
    state.reloadWheels = true;
    picture();
    // With the carshape unchanged, a wheel reload reads only the two wheel models.
    EXPECT_EQ(reads, (std::vector<std::string>{kRearWheelModel, kFrontWheelModel}));
    EXPECT_TRUE(gl.errors.empty()) << gl.errors.front();
}

TEST_F(PreviewScene_, WheelGroupsTakeTheirPictureAndColourFromTheirNames) {
    models[kFrontWheelModel] = modelBytes({
        {"WheelFrontTyre", "michelin_tread_0_right_0.tex"}, // the tyre wins over the tread
        {"WheelFrontRim", "rim.tex"},
        {"WheelFront_brakes", "x.tex"},
        {"WheelFront_rim", "michelin_tread_0_right_0.tex"},
        {"WheelTyre", "x.tex"}, // too short to be a tyre
    });
    state.tyreBrand = 2;
    // 255 / 256 is 0.99609375, the diffuse value expected for the rim groups.
    state.rimColour = {255 / 256.0f, 255 / 256.0f, 255 / 256.0f, 1};
    setup();
    const auto calls = picture();
    const std::size_t start = indexOf(calls, "glNewList(16, GL_COMPILE)");
    const std::size_t end = indexOf(calls, "glEndList()", start);
    ASSERT_LT(end, calls.size());
    const std::vector<std::string> list(calls.begin() + static_cast<std::ptrdiff_t>(start),
                                        calls.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<std::string> binds, diffuse;
    for (const auto& c : list) {
        if (c.rfind("glBindTexture", 0) == 0)
            binds.push_back(c.substr(29));
        if (c.find("GL_DIFFUSE") != std::string::npos)
            diffuse.push_back(c.substr(44));
    }
    const std::string rim = "0.99609375, 0.99609375, 0.99609375, 1)";
    EXPECT_EQ(binds, (std::vector<std::string>{
                         std::to_string(kMclaren) + ")", std::to_string(kBridgestone) + ")",
                         std::to_string(kBridgestone) + ")", std::to_string(kTread) + ")",
                         std::to_string(kBridgestone) + ")"}));
    EXPECT_EQ(diffuse, (std::vector<std::string>{"1, 1, 1, 1)", "1, 1, 1, 1)", rim, rim,
                                                 "1, 1, 1, 1)", "1, 1, 1, 1)"}));
    EXPECT_TRUE(has(list, "glRotatef(45, 1, 0, 0)"));
    EXPECT_TRUE(has(list, "glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30)"));
    // Colours go before each group's triangles: a material set between glBegin
    // and glEnd is stored with every vertex of the list.
    bool inTriangles = false;
    // A glMaterial call between glBegin and glEnd would be stored with every vertex of the list,
    // so none may fall inside a run of triangles.
    for (const auto& c : list) {
        if (c.rfind("glBegin", 0) == 0 || c.rfind("glEnd()", 0) == 0)
            inTriangles = c.rfind("glBegin", 0) == 0;
        EXPECT_FALSE(inTriangles && c.rfind("glMaterial", 0) == 0) << c;
    }
}

TEST_F(PreviewScene_, BodyTexturesComeFromCamTexturesHiFirstWithTheFlip) {
    // a: plain only, flipped; b: hi_ only; c: both; d: none.
    const Picture p = makePicture(2, 2, PixelFormat::Rgb, {1, 2, 3});
    // Picture a exists only in the plain form, written with the second option set. Picture b
    // exists only as hi_, and c exists in both forms.
    writeFile(cam / "a.tga", encodeTga(p, {false, true}));
    writeFile(cam / "hi_b.tga", encodeTga(p));
    writeFile(cam / "c.tga", encodeTga(p));
    writeFile(cam / "hi_c.tga", encodeTga(p, {true, true}));
    models[kCockpitModel] =
        modelBytes({{"A", "a.tex"}, {"B", "b.tex"}, {"C", "c.tex"}, {"D", "d.tex"}});
    state.armColour = {0.5f, 0.25f, 0, 1};
    setup();
    const auto calls = picture();
    const auto list = run(calls, "glNewList(11, GL_COMPILE)", 80);
    std::vector<std::string> seen;
    for (const auto& c : list)
        if (c.rfind("glBindTexture", 0) == 0 || c.find("GL_DIFFUSE") != std::string::npos ||
            c.rfind("glTexCoord2f", 0) == 0)
            seen.push_back(c);
    const std::string white = "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, 1, 1, 1, 1)";
    const std::string arm = "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, 0.5, 0.25, 0, 1)";
    // Pictures 10.. are uploaded in texture order: a, hi_b, hi_c.
    auto group = [](const std::string& bind, const std::string& colour, const std::string& uv) {
        return std::vector<std::string>{"glBindTexture(GL_TEXTURE_2D, " + bind + ")", colour, uv,
                                        uv, uv};
    };
    std::vector<std::string> expected;
    for (const auto& g : {group("10", white, "glTexCoord2f(0.5, 0.75)"),
                          group("11", arm, "glTexCoord2f(0.5, 0.25)"),
                          group("12", white, "glTexCoord2f(0.5, 0.75)"),
                          group("0", arm, "glTexCoord2f(0.5, 0.25)")})
        expected.insert(expected.end(), g.begin(), g.end());
    // a and c bind their pictures (10 and 12) with white and v 0.75. b binds 11 and d binds 0,
    // both with the arm colour and v 0.25.
    EXPECT_EQ(seen, expected);
}

TEST_F(PreviewScene_, PicturesAreUploadedOnceAndAgainWhenTheFileChanges) {
    writeFile(cam / "rear.tga", encodeTga(makePicture(2, 2, PixelFormat::Rgb, {1, 2, 3})));
    // Ten zero bytes are too short to be a picture, so the file is refused with one message.
    writeFile(cam / "front.tga", Bytes(10, 0)); // refused: too short
    setup();
    picture();
    const auto uploads = [&] {
        return std::count_if(gl.calls.begin(), gl.calls.end(), [](const std::string& c) {
            return c.rfind("gluBuild2DMipmaps", 0) == 0;
        });
    };
    const auto before = uploads();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Couldn't read file \"" +
                                                         (cam / "front.tga").string() + "\"."});
    for (int i = 0; i < 3; ++i) {
        state.reloadWheels = true;
        picture();
    }
    // Reloading the wheels three times uploads nothing new while the files stay the same.
    EXPECT_EQ(uploads(), before);
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // A new version of the file goes into the texture name it had.
    writeFile(cam / "rear.tga", encodeTga(makePicture(4, 2, PixelFormat::Rgb, {1, 2, 3})));
    // The write time is moved 5 seconds on so the new file's time differs from the first one's.
    fs::last_write_time(cam / "rear.tga",
                        fs::last_write_time(cam / "rear.tga") + std::chrono::seconds(5));
    state.reloadWheels = true;
    const auto calls = picture();
    EXPECT_EQ(uploads(), before + 1);
    // The new 4×2 RGB picture is uploaded once, and no new texture name is made for it.
    EXPECT_TRUE(has(calls, "gluBuild2DMipmaps(GL_TEXTURE_2D, 3, 4, 2, GL_RGB, GL_UNSIGNED_BYTE, "
                           "pixels)"));
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("glGenTextures", 0) == 0;
    }));
}

TEST_F(PreviewScene_, ModelFaultsAreToldOnceAndTheSceneGoesOn) {
    archiveMissing = true;
    // The scene reports the missing archive once, however many pictures follow.
    setup(); // right after Import All: the settled count is 1
    picture();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kMsgCarsWadMissing});
    picture();
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // A damaged wheel model, compiled again at every team refresh, tells once.
    archiveMissing = false;
    // Twenty '7' bytes cannot be read as a model.
    models[kRearWheelModel] = Bytes(20, '7');
    for (int i = 0; i < 3; ++i) {
        state.reloadWheels = true;
        const auto calls = picture();
        // Every picture still draws through to the landscape despite the damaged model.
        EXPECT_EQ(calls.back(), call(L(place::kLandscape)));
    }
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_NE(dialogs.messages[1].find(kRearWheelModel), std::string::npos);
    // The place keeps the empty list it had; every list called was built.
    EXPECT_TRUE(gl.errors.empty()) << gl.errors.front();

    // Another archive: the helmet is compiled again at once, every model at
    // the next picture, and a fault is told anew.
    reads.clear();
    // A new archive compiles the helmet again at once, marks all three reloads and forgets the
    // faults already reported.
    scene.archiveChanged(state, settled);
    EXPECT_EQ(reads, std::vector<std::string>{kHelmetModel});
    EXPECT_TRUE(state.reloadWheels && state.reloadBody && state.reloadDashboard);
    picture();
    EXPECT_EQ(dialogs.messages.size(), 3u);
}

// The arms and gloves switch lights around themselves; afterwards the lights
// are those the set-up left, so every picture begins alike whatever the camera.
TEST_F(PreviewScene_, ArmsAndGlovesLeaveTheLightsAsTheSetUpLeftThem) {
    // The numbers of the lights 0 to 7 that are on in a given set of enabled states.
    auto lights = [](const std::set<GlEnum>& on) {
        std::set<int> numbers;
        for (int i = 0; i < 8; ++i)
            if (on.contains(gl::light(i)))
                numbers.insert(i);
        return numbers;
    };
    setup();
    const std::set<GlEnum> afterSetup = gl.enabled;
    EXPECT_EQ(lights(afterSetup), (std::set<int>{0, 1, 2}));
    EXPECT_FALSE(afterSetup.contains(gl::kTexture2D) || afterSetup.contains(gl::kAlphaTest));
    // External, both lens codes, a camera without a car, and chase, then external again, each with
    // the wheels rebuilt.
    for (int code : {2, 105, 106, 5, 101, 2}) {
        SCOPED_TRACE(code);
        state.cameraCode = code;
        state.reloadWheels = true;
        picture();
        EXPECT_EQ(gl.enabled, afterSetup);
    }
    ASSERT_NE(scene.textures().arm, 0u);
    ASSERT_NE(scene.textures().glove, 0u);
    // The forearms in lights 3 and 6 only; the gloves in 0, 1, 2 and 5.
    const std::set<GlEnum>& arm = gl.enabledAtBind.at(scene.textures().arm);
    EXPECT_EQ(lights(arm), (std::set<int>{3, 6}));
    EXPECT_TRUE(arm.contains(gl::kTexture2D) && arm.contains(gl::kAlphaTest));
    const std::set<GlEnum>& glove = gl.enabledAtBind.at(scene.textures().glove);
    EXPECT_EQ(lights(glove), (std::set<int>{0, 1, 2, 5}));
    EXPECT_TRUE(glove.contains(gl::kTexture2D) && glove.contains(gl::kAlphaTest));
    EXPECT_TRUE(gl.errors.empty());
}
