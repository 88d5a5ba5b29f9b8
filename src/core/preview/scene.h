// The preview's scene: the one-time set-up (lights, the texture set, the
// landscape, plates and shadow lists, the helmet) and each picture (the eye
// at the edited camera, the models that changed compiled again, the car, its
// wheels, helmet, arms and gloves, the shadow and the landscape).
#pragma once

#include "app/user_dialogs.h"
#include "io/file_io.h"
#include "preview/gl.h"
#include "preview/model_lists.h"
#include "preview/preview_state.h"
#include "preview/textures.h"

#include <cstdint>
#include <set>
#include <string>

namespace pitwright {

// The view's own projection, at creation and at every resize: 35 degrees,
// aspect width / height (a height of 0 counts as 1), near 1, far 100.
void defaultProjection(Gl& gl, int width, int height);
// What the view does when it is created, before the scene's set-up: its
// default projection and its black background as the clear colour.
void viewCreated(Gl& gl, int width, int height);
// What the view does before each picture: clear both buffers and load the
// identity into the model-view matrix.
void beginPicture(Gl& gl);

// The scene's quads (each one GL_QUADS batch).
void HorizontalQuad(Gl& gl, float y, float z1, float x1, float z2, float x2);
void TexturedQuad(Gl& gl, float xa, float xb, float y1, float z1, float y2, float z2);
void OpenBox(Gl& gl, float x1, float y1, float z1, float x2, float y2, float z2);

// The chase camera's tilt in degrees for 2 * v(101) = g and 2 * v(102) = h:
// the angle whose tangent is (|h| - ((|h| + |g|) / 7 - 70)) / |g|; for g = 0
// its limit, 90 degrees with the numerator's sign (0 for a zero numerator).
double chaseAngle(double g, double h);

class PreviewScene {
public:
    PreviewScene(Gl& gl, UserDialogs& dialogs, fs::path camTexturesDir, ModelReader readModel);

    // Set-up with the context current: lights 0..6, the texture set, the
    // static lists and the helmet. The caller then makes team 0 the previewed
    // team and the Cockpit camera current.
    void GLControlSetup(const PreviewState& state, int settledCount);

    // One picture, after beginPicture and after the settled count has grown
    // by one for it: reduces the camera code, compiles the models the reload
    // flags ask for and clears them.
    void GLControlRender(PreviewState& state, int settledCount);

    // Compiles a model of the car archive into list base + modelPlace. When
    // the model cannot be had the place keeps what it held.
    void loadModel(const std::string& fileName, int modelPlace, const ModelLook& look,
                   int settledCount);

    // After the car archive changed: the helmet again, and messages about
    // models may be shown anew.
    void archiveChanged(PreviewState& state, int settledCount);

    std::uint32_t listBase() const { return m_base; }
    const TextureSet& textures() const { return m_textures; }
    TextureCache& textureCache() { return m_cache; }

private:
    void setupLights();
    void buildLandscape();
    void buildPlate(int listPlace, float x1, float y1, float z1, float x2, float y2, float z2);
    void buildShadow();
    void viewing(const PreviewState& state, int code);
    void reloadModels(PreviewState& state, int code, int settledCount);
    void drawWheels(const PreviewState& state);
    void drawArms(const PreviewState& state);
    std::uint32_t list(int listPlace) const {
        return m_base + static_cast<std::uint32_t>(listPlace);
    }

    Gl& m_gl;
    UserDialogs& m_dialogs;
    fs::path m_camTextures;
    ModelReader m_readModel;
    TextureCache m_cache;
    TextureSet m_textures;
    std::uint32_t m_base = 0;
    // Model messages already shown: a model compiled at every team refresh
    // reports its fault once, not at every picture.
    std::set<std::string> m_shownModelMessages;
};

// The look the state gives the models of the next compile.
ModelLook modelLook(const PreviewState& state);

} // namespace pitwright
