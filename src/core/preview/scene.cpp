/*
 * Builds and draws the preview scene through the Gl interface. GLControlSetup reserves a block of
 * display lists from genLists and loads the texture set. It then compiles the landscape, the two
 * wheel plates and the shadow, and leaves each model place with an empty list until loadModel
 * compiles it, so setup must precede any render. GLControlRender loads a perspective into the
 * projection matrix and never switches back. The camera, every push/translate/pop and every
 * callList therefore act on the projection stack. Models whose PreviewState reload flags are set
 * are recompiled first, and the flags are cleared at the end.
 */
#include "preview/scene.h"

#include "preview/camera_codes.h"
#include "preview/gp4_material_rules.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace pitwright {

namespace {

using Vec4 = std::array<float, 4>;

// Resets the ambient and diffuse material after a coloured one, so later geometry is not tinted.
constexpr Vec4 kWhite{1, 1, 1, 1};

// Sets both faces, which matches the two-sided light model that GLControlSetup turns on.
void material(Gl& gl, GlEnum name, const Vec4& v) {
    gl.materialfv(gl::kFrontAndBack, name, v.data());
}

// A position with w = 0 is a direction and w = 1 a point in space; only light 1 is positional.
struct LightSpec {
    Vec4 position;
    std::optional<Vec4> ambient, diffuse, specular; // none: OpenGL's default
};

// Light 0..2 light the car, 3 and 6 the arms, 4 the wheels, 5 the plates and
// gloves, 6 also the landscape.
const std::array<LightSpec, 7> kLights = {{
    {{-300, -3000, -1000, 0}, Vec4{1, 1, 1, 1}, Vec4{0.5f, 0.5f, 0.5f, 1}, Vec4{1, 1, 1, 1}},
    {{-500, -200, -200, 1}, Vec4{0.5f, 0.5f, 0.5f, 1}, Vec4{0.5f, 0.5f, 0.5f, 1}, std::nullopt},
    {{300, 3000, 1000, 0}, std::nullopt, Vec4{0.2f, 0.2f, 0.2f, 1}, std::nullopt},
    {{0, -10000, 200, 0}, std::nullopt, Vec4{1, 1, 1, 1}, std::nullopt},
    {{300, -3000, -1000, 0}, std::nullopt, Vec4{1, 1, 1, 1}, std::nullopt},
    {{300, -3000, -1000, 0}, std::nullopt, Vec4{1, 1, 1, 1}, std::nullopt},
    {{300, 3000, -1000, 0}, std::nullopt, Vec4{1, 1, 1, 1}, std::nullopt},
}};

} // namespace

// A zero height is replaced in both the aspect and the viewport: 800 x 0 gives aspect 800 and an
// 800 x 1 viewport.
void defaultProjection(Gl& gl, int width, int height) {
    const int h = height == 0 ? 1 : height;
    gl.matrixMode(gl::kProjection);
    gl.loadIdentity();
    gl.perspective(35, static_cast<double>(width) / h, 1, 100);
    gl.matrixMode(gl::kModelView);
    gl.viewport(0, 0, width, h);
}

void viewCreated(Gl& gl, int width, int height) {
    defaultProjection(gl, width, height);
    gl.clearColor(0, 0, 0, 1);
}

void beginPicture(Gl& gl) {
    gl.clear(gl::kColorBufferBit | gl::kDepthBufferBit);
    gl.matrixMode(gl::kModelView);
    gl.loadIdentity();
}

// One quad in the plane at height y, spanning x1..x2 and z1..z2, with a fixed (0, -1, 0) normal.
void HorizontalQuad(Gl& gl, float y, float z1, float x1, float z2, float x2) {
    gl.begin(gl::kQuads);
    gl.normal(0, -1, 0);
    gl.vertex(x2, y, z2);
    gl.vertex(x2, y, z1);
    gl.vertex(x1, y, z1);
    gl.vertex(x1, y, z2);
    gl.end();
}

// The texture's s runs from 1 at xa to 0 at xb, and t from 1 at the y1/z1 edge to 0 at the y2/z2
// edge.
void TexturedQuad(Gl& gl, float xa, float xb, float y1, float z1, float y2, float z2) {
    gl.begin(gl::kQuads);
    gl.normal(0, 1, 0);
    gl.texCoord(1, 1);
    gl.vertex(xa, y1, z1);
    gl.texCoord(1, 0);
    gl.vertex(xb, y1, z1);
    gl.texCoord(0, 0);
    gl.vertex(xb, y2, z2);
    gl.texCoord(0, 1);
    gl.vertex(xa, y2, z2);
    gl.end();
}

// Five faces: front at z1, the x1 and x2 sides, the back at z2 and the top at y2; no face is drawn
// at y1.
void OpenBox(Gl& gl, float x1, float y1, float z1, float x2, float y2, float z2) {
    gl.begin(gl::kQuads);
    // Only the front face carries texture coordinates.
    gl.normal(0, 0, -1);
    gl.texCoord(1, 1);
    gl.vertex(x1, y1, z1);
    gl.texCoord(0, 1);
    gl.vertex(x2, y1, z1);
    gl.texCoord(0, 0);
    gl.vertex(x2, y2, z1);
    gl.texCoord(1, 0);
    gl.vertex(x1, y2, z1);

    gl.normal(-1, 0, 0);
    gl.vertex(x1, y1, z1);
    gl.vertex(x1, y2, z1);
    gl.vertex(x1, y2, z2);
    gl.vertex(x1, y1, z2);

    gl.normal(1, 0, 0);
    gl.vertex(x2, y1, z1);
    gl.vertex(x2, y1, z2);
    gl.vertex(x2, y2, z2);
    gl.vertex(x2, y2, z1);

    gl.normal(0, 0, 1);
    gl.vertex(x1, y1, z2);
    gl.vertex(x1, y2, z2);
    gl.vertex(x2, y2, z2);
    gl.vertex(x2, y1, z2);

    gl.normal(0, 1, 0);
    gl.vertex(x1, y2, z1);
    gl.vertex(x2, y2, z1);
    gl.vertex(x2, y2, z2);
    gl.vertex(x1, y2, z2);
    gl.end();
}

// Example: g = 140, h = 70 gives (70 + 140) / 7 - 70 = -40, numerator 110, and atan2(110, 140) is
// about 38.2 degrees. At g = 0, h = 0 the numerator is 70, so the result is 90.
double chaseAngle(double g, double h) {
    const double numerator = std::abs(h) - ((std::abs(h) + std::abs(g)) / 7 - 70);
    // atan2 gives the limit at g = 0: +-90 degrees, or 0 for 0 / 0.
    return std::atan2(numerator, std::abs(g)) * 180 / std::numbers::pi;
}

// Fields are copied in ModelLook's order, so cockpitView must be set before this is called for a
// compile.
ModelLook modelLook(const PreviewState& state) {
    return {state.rimColour, state.armColour, state.tyreBrand, state.cockpitView};
}

// The texture cache is built from the same Gl and dialogs the scene keeps.
PreviewScene::PreviewScene(Gl& gl, UserDialogs& dialogs, fs::path camTexturesDir,
                           ModelReader readModel)
    : m_gl(gl), m_dialogs(dialogs), m_camTextures(std::move(camTexturesDir)),
      m_readModel(std::move(readModel)), m_cache(gl, dialogs) {}

// Every light gets its position, but only the colours a spec gives; unset ones keep the driver's
// values.
void PreviewScene::setupLights() {
    for (int i = 0; i < static_cast<int>(kLights.size()); ++i) {
        const LightSpec& light = kLights[static_cast<std::size_t>(i)];
        m_gl.lightfv(gl::light(i), gl::kPosition, light.position.data());
        if (light.ambient)
            m_gl.lightfv(gl::light(i), gl::kAmbient, light.ambient->data());
        if (light.diffuse)
            m_gl.lightfv(gl::light(i), gl::kDiffuse, light.diffuse->data());
        if (light.specular)
            m_gl.lightfv(gl::light(i), gl::kSpecular, light.specular->data());
    }
    // Only lights 0..2 stay on by default; 3..6 are switched by the lists and drawArms around what
    // they light.
    for (int i = 0; i < 3; ++i)
        m_gl.enable(gl::light(i));
}

// Order matters: list() needs m_base from genLists, and the list builders bind m_textures, so both
// must come before the build calls.
void PreviewScene::GLControlSetup(const PreviewState& state, int settledCount) {
    // Replaces the black clear colour set in viewCreated.
    m_gl.clearColor(0.85f, 0.94f, 1.0f, 0);
    m_gl.shadeModel(gl::kSmooth);
    m_gl.clearDepth(1.0);
    m_gl.enable(gl::kLighting);
    m_gl.lightModeli(gl::kLightModelTwoSide, 1);
    m_gl.lightModeli(gl::kLightModelColorControl, static_cast<int>(gl::kSeparateSpecularColor));
    setupLights();
    m_gl.enable(gl::kDepthTest);
    // Fragments pass when their alpha is above 0.4, but only while alpha testing is on, which
    // happens inside the shadow, plate and arm drawing.
    m_gl.alphaFunc(gl::kGreater, 0.4f);
    m_base = m_gl.genLists(place::kListCount);
    // Pictures of any width: rows are packed without filler.
    m_gl.pixelStorei(gl::kUnpackAlignment, 1);
    // Runs after the unpack alignment is set, so texture uploads in it read unpadded rows.
    m_textures = loadTextureSet(m_cache, m_camTextures, m_dialogs);

    buildLandscape();
    buildPlate(place::kExternalWheelPlate, -27.5f, -21, 0, 27.5f, 19, 1);
    // Here z1 equals z2, so the box has no depth; its sides and top are zero-width quads.
    buildPlate(place::kCockpitWheelPlate, -45, -52, 180, 45, 6, 180);
    buildShadow();
    // A model place holds an empty list until its model is compiled, so a
    // model that cannot be had draws nothing.
    for (int p :
         {place::kHelmet, place::kDashboard, place::kBody, place::kRearWheel, place::kFrontWheel}) {
        m_gl.newList(list(p), gl::kCompile);
        m_gl.endList();
    }
    // Only the helmet is compiled here; wheels, body and dashboard wait for the reload flags at
    // the first render.
    loadModel(kHelmetModel, place::kHelmet, modelLook(state), settledCount);
}

// The shadow lies at y = -108, just above the track (-110) and grid box (-109). The list switches
// off texturing and alpha testing again before it ends.
void PreviewScene::buildShadow() {
    m_gl.newList(list(place::kShadow), gl::kCompile);
    m_gl.enable(gl::kAlphaTest);
    m_gl.enable(gl::kTexture2D);
    m_gl.bindTexture(gl::kTexture2D, m_textures.shadow);
    m_gl.begin(gl::kQuads);
    m_gl.normal(0, 1, 0);
    m_gl.texCoord(1, 1);
    m_gl.vertex(-175, -108, 415);
    m_gl.texCoord(1, 0);
    m_gl.vertex(-175, -108, -575);
    m_gl.texCoord(0, 0);
    m_gl.vertex(235, -108, -575);
    m_gl.texCoord(0, 1);
    m_gl.vertex(235, -108, 415);
    m_gl.end();
    m_gl.disable(gl::kTexture2D);
    m_gl.disable(gl::kAlphaTest);
    m_gl.endList();
}

// Light 5 is on only for the plate, and ambient and diffuse are forced white so the texture shows
// undimmed.
void PreviewScene::buildPlate(int listPlace, float x1, float y1, float z1, float x2, float y2,
                              float z2) {
    m_gl.newList(list(listPlace), gl::kCompile);
    m_gl.enable(gl::kAlphaTest);
    m_gl.enable(gl::light(5));
    m_gl.enable(gl::kTexture2D);
    material(m_gl, gl::kAmbient, kWhite);
    material(m_gl, gl::kDiffuse, kWhite);
    m_gl.bindTexture(gl::kTexture2D, m_textures.steeringWheel);
    OpenBox(m_gl, x1, y1, z1, x2, y2, z2);
    m_gl.disable(gl::kTexture2D);
    m_gl.disable(gl::kAlphaTest);
    m_gl.disable(gl::light(5));
    m_gl.endList();
}

// Light 6 is switched on for the whole landscape and off at the end. Texturing and alpha testing
// are forced off, since the list may be called after state that leaves them on.
void PreviewScene::buildLandscape() {
    Gl& gl = m_gl;
    gl.newList(list(place::kLandscape), gl::kCompile);
    gl.enable(gl::light(6));
    gl.disable(gl::kTexture2D);
    gl.disable(gl::kAlphaTest);
    // Specular and shininess are zeroed once and stay so for every part below.
    material(gl, gl::kSpecular, {0, 0, 0, 0});
    gl.materialf(gl::kFrontAndBack, gl::kShininess, 0);

    // Gantry posts
    material(gl, gl::kAmbient, {0.3f, 0.3f, 0.3f, 1});
    material(gl, gl::kDiffuse, kWhite);
    OpenBox(gl, 700, -110, 3000, 730, 800, 3030);
    OpenBox(gl, -1730, -110, 3000, -1700, 800, 3030);
    // Track edge lines
    material(gl, gl::kAmbient, {0.5f, 0.5f, 0.5f, 1});
    material(gl, gl::kDiffuse, kWhite);
    HorizontalQuad(gl, -110, -40000, -1540, 40000, -1500);
    HorizontalQuad(gl, -110, -40000, 500, 40000, 540);
    // Gantry beam
    material(gl, gl::kAmbient, {0.75f, 0.75f, 0.75f, 1});
    material(gl, gl::kDiffuse, kWhite);
    OpenBox(gl, -1700, 500, 3010, 700, 800, 3020);
    // Grid box
    material(gl, gl::kDiffuse, {0.75f, 0.75f, 0.75f, 1});
    // The grid box outline is four strips and a cross bar at -109, one unit above the track
    // surface.
    HorizontalQuad(gl, -109, 350, -240, 380, 240);
    HorizontalQuad(gl, -109, 280, -240, 380, -190);
    HorizontalQuad(gl, -109, 280, 190, 380, 240);
    HorizontalQuad(gl, -109, -120, -240, 280, -225);
    HorizontalQuad(gl, -109, -120, 225, 280, 240);
    // Grid mark
    material(gl, gl::kAmbient, {0.7f, 0.42f, 0, 1});
    material(gl, gl::kDiffuse, {0.7f, 0.42f, 0, 1});
    // At -109.5 the mark sits between the track (-110) and the grid box (-109).
    HorizontalQuad(gl, -109.5f, 281, -480, 300, -100);
    // Track surface
    material(gl, gl::kAmbient, {0.18f, 0.195f, 0.195f, 1});
    material(gl, gl::kDiffuse, {0.18f, 0.195f, 0.195f, 1});
    // The track surface shares y = -110 with the edge lines and grass, but its x range
    // (-1500..500) touches theirs without overlapping.
    HorizontalQuad(gl, -110, -40000, -1500, 40000, 500);
    // Wall
    material(gl, gl::kDiffuse, kWhite);
    OpenBox(gl, 950, -110, -40000, 1000, 80, 0);
    OpenBox(gl, 950, -110, 0, 1000, 80, 40000);
    // Grass
    material(gl, gl::kDiffuse, {0.5f, 0.6f, 0, 1});
    HorizontalQuad(gl, -110, -40000, -12300, 40000, -1540);
    HorizontalQuad(gl, -110, -40000, 540, 40000, 12000);

    material(gl, gl::kDiffuse, kWhite);
    gl.disable(gl::light(6));
    gl.endList();
}

// The once lambda shows a message only the first time its text is inserted into
// m_shownModelMessages. On any early return or FileError the place's list keeps whatever it held.
void PreviewScene::loadModel(const std::string& fileName, int modelPlace, const ModelLook& look,
                             int settledCount) {
    auto once = [&](const std::string& message) {
        if (m_shownModelMessages.insert(message).second)
            m_dialogs.showMessage(message);
    };
    try {
        ModelEntry entry = m_readModel(fileName);
        if (entry.status == ModelEntry::Status::NoArchive) {
            // A missing archive is reported only on the first settled picture (settledCount == 1)
            // and only when a message text was supplied.
            if (settledCount == 1 && !entry.message.empty())
                once(entry.message);
            return;
        }
        // A missing entry is skipped silently.
        if (entry.status == ModelEntry::Status::NoEntry)
            return;
        const Gp4Model model = parseGp4Model(entry.bytes, fileName);
        const auto textures = loadModelTextures(model, m_camTextures, m_cache);
        compileModel(m_gl, list(modelPlace), modelPlace, model, textures, m_textures, look);
    } catch (const FileError& e) {
        once(e.what());
    }
}

// Messages are forgotten first, so the helmet's load can report again. Setting the flags makes the
// next render recompile the other models.
void PreviewScene::archiveChanged(PreviewState& state, int settledCount) {
    m_shownModelMessages.clear();
    loadModel(kHelmetModel, place::kHelmet, modelLook(state), settledCount);
    state.reloadWheels = state.reloadBody = state.reloadDashboard = true;
}

// Camera values are read as floats. The chase camera uses doubled values 101 and 102; every other
// code uses its own value plus 10, 20, 30, 40 and 50.
void PreviewScene::viewing(const PreviewState& state, int code) {
    Gl& gl = m_gl;
    auto v = [&](int n) { return static_cast<float>(state.cameraValue(n)); };
    if (code == kChaseCode) {
        const float g = 2 * v(101), h = 2 * v(102);
        gl.rotate(static_cast<float>(-chaseAngle(g, h)), -1, 0, 0);
        const bool front = state.chaseSide == ChaseSide::Front;
        // The view turns around when the chase side and the sign of g disagree: rear with g < 0,
        // or front with g > 0.
        if ((!front && g < 0) || (front && g > 0))
            gl.rotate(180, 0, -1, 0);
        // Front places the eye at depth g; the other side uses 100 - g.
        gl.translate(0, -h, front ? g : 100 - g);
        return;
    }
    // Roll about z, then pitch about -x, then heading about -y with 180 subtracted from it.
    gl.rotate(v(code + 50), 0, 0, 1);
    gl.rotate(v(code + 40), -1, 0, 0);
    gl.rotate(180 - v(code + 30), 0, -1, 0);
    // The T camera takes its height and depth from state.tz and state.ty instead of camera values.
    if (code == kTCamCode)
        gl.translate(2 * v(code), -2 * static_cast<float>(state.tz),
                     -2 * static_cast<float>(state.ty));
    else
        gl.translate(2 * v(code), -2 * v(code + 20), -2 * v(code + 10));
}

// Dashboard and body depend on the cockpit view through modelLook. A change of view therefore
// forces both to reload.
void PreviewScene::reloadModels(PreviewState& state, int code, int settledCount) {
    if (state.reloadWheels) {
        loadModel(kRearWheelModel, place::kRearWheel, modelLook(state), settledCount);
        loadModel(kFrontWheelModel, place::kFrontWheel, modelLook(state), settledCount);
    }
    const bool cockpit = code == kCockpitCode;
    if (cockpit != state.cockpitView)
        state.reloadDashboard = state.reloadBody = true;
    // Stored before the loads below, so their ModelLook carries the new view.
    state.cockpitView = cockpit;
    if (state.reloadDashboard)
        loadModel(kDashboardModel, place::kDashboard, modelLook(state), settledCount);
    if (state.reloadBody)
        loadModel(cockpit ? std::string(kCockpitModel) : mainModelName(state.carshape),
                  place::kBody, modelLook(state), settledCount);
}

// Each wheel is pushed and popped, so the translations never add up. Positions are scaled by 200,
// with x negated.
void PreviewScene::drawWheels(const PreviewState& state) {
    struct Wheel {
        int index; // 0-based: wheel w is index w - 1
        int model;
        bool turned;
    };
    // Indices 3 and 1 are turned: 180 degrees about y, then tilted -22.5 degrees about x.
    static constexpr Wheel kOrder[] = {{2, place::kRearWheel, false},
                                       {0, place::kFrontWheel, false},
                                       {3, place::kRearWheel, true},
                                       {1, place::kFrontWheel, true}};
    for (const Wheel& wheel : kOrder) {
        const auto& p = state.wheels[static_cast<std::size_t>(wheel.index)];
        m_gl.pushMatrix();
        m_gl.translate(-200 * p[0], 200 * p[1], 200 * p[2]);
        if (wheel.turned) {
            m_gl.rotate(-180, 0, 1, 0);
            m_gl.rotate(-22.5f, 1, 0, 0);
        }
        m_gl.callList(list(wheel.model));
        m_gl.popMatrix();
    }
}

// Drawn directly, not from a list. hw and dw use the same 200 * ez and 200 * ey as the external
// wheel plate's translation.
void PreviewScene::drawArms(const PreviewState& state) {
    Gl& gl = m_gl;
    const float hw = 200 * state.ez, dw = 200 * state.ey;
    material(gl, gl::kDiffuse, state.armColour);
    gl.enable(gl::kAlphaTest);
    // The arms are lit only by lights 3 and 6.
    for (int i : {0, 1, 2, 4, 5})
        gl.disable(gl::light(i));
    gl.enable(gl::light(3));
    gl.enable(gl::light(6));
    gl.enable(gl::kTexture2D);
    material(gl, gl::kAmbient, {0.1f, 0.1f, 0.1f, 1});
    gl.bindTexture(gl::kTexture2D, m_textures.arm);
    // Each arm runs from y = -10, z = -50 up to hw - 7, dw, mirrored in x.
    TexturedQuad(gl, 36, 18, -10, -50, hw - 7, dw);
    TexturedQuad(gl, -36, -18, -10, -50, hw - 7, dw);

    for (int i : {0, 1, 2})
        gl.enable(gl::light(i));
    gl.disable(gl::light(3));
    gl.disable(gl::light(6));
    gl.enable(gl::light(5));
    gl.enable(gl::kTexture2D);
    material(gl, gl::kAmbient, kWhite);
    material(gl, gl::kDiffuse, kWhite);
    gl.bindTexture(gl::kTexture2D, m_textures.glove);
    // Each glove box spans hw - 15 to hw + 11 in height, just in front of dw.
    OpenBox(gl, 16, hw + 11, dw - 1, 33, hw - 15, dw);
    OpenBox(gl, -16, hw + 11, dw - 1, -33, hw - 15, dw);

    gl.disable(gl::kTexture2D);
    gl.disable(gl::kAlphaTest);
    gl.disable(gl::light(5));
}

// The aspect is fixed at 4:3 whatever the view's size. The far plane of 40000 matches the
// landscape's ±40000 extent.
void PreviewScene::GLControlRender(PreviewState& state, int settledCount) {
    Gl& gl = m_gl;

    gl.matrixMode(gl::kProjection);
    gl.loadIdentity();
    const CameraLens lens = cameraLens(state.cameraCode);
    gl.perspective(lens.fovY, 4.0 / 3.0, lens.zNear, 40000);
    const int code = cameraCodeOf(state.cameraCode);
    // The reduced camera code is stored back into state for later pictures.
    state.cameraCode = code;

    // The view and every placement go on the projection matrix; the
    // model-view matrix stays the identity, so the lights keep their relation
    // to every object whatever the camera.
    viewing(state, code);
    reloadModels(state, code, settledCount);

    // Codes 5 and 9 draw no car, wheels, plates, helmet or arms; the shadow and landscape are
    // drawn for every code.
    if (code != 5 && code != 9) {
        gl.callList(list(place::kBody));
        drawWheels(state);
        if (code == kCockpitCode) {
            const auto& c = state.cockpitWheel;
            gl.pushMatrix();
            gl.translate(-200 * c[0], 200 * c[1], 200 * c[2]);
            gl.callList(list(place::kCockpitWheelPlate));
            gl.popMatrix();
            const auto& d = state.dashboard;
            gl.pushMatrix();
            // Dashboard depth is scaled by 100, not 200, and offset by fixed amounts on all three
            // axes.
            gl.translate(0.6f - 200 * d[0], 200 * d[1] + 3, 100 * d[2] - 5);
            gl.callList(list(place::kDashboard));
            gl.popMatrix();
        } else {
            gl.pushMatrix();
            // The plate's offset equals the arms' hw and dw, so the arms reach it.
            gl.translate(0, 200 * state.ez, 200 * state.ey);
            gl.callList(list(place::kExternalWheelPlate));
            gl.popMatrix();
            gl.pushMatrix();
            gl.translate(0, 200 * state.hz, 200 * state.hy);
            gl.callList(list(place::kHelmet));
            gl.popMatrix();
            drawArms(state);
        }
    }
    gl.callList(list(place::kShadow));
    gl.callList(list(place::kLandscape));

    // Cleared only after this picture's reloads, so a flag set elsewhere takes effect exactly
    // once.
    state.reloadWheels = state.reloadBody = state.reloadDashboard = false;
}

} // namespace pitwright
