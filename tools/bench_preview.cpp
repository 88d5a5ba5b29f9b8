// Times the preview on the OpenGL the program gets (llvmpipe under Xvfb):
// one picture of the demo car at 426 x 319, the same view cleared with nothing
// drawn (the floor a picture is measured against) and the compile of the demo
// car's models, each over many runs, on an offscreen framebuffer of that size.
// Prints figures, one "name value" line each; asserts nothing.
// Usage: bench_preview GAME_DIR CAMTEXTURES_DIR [RUNS]
#include "open_gl.h"
#include "preview_view.h"

#include "demo/demo_full_car.h"
#include "editor/form_preview.h"
#include "preview/gp4_material_rules.h"
#include "preview/scene.h"

#include "app/settings_store.h"
#include "io/ascii_case.h"

#include <GL/gl.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pw = pitwright;
namespace fs = std::filesystem;

namespace {

class QuietDialogs : public pw::UserDialogs {
public:
    void showMessage(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    bool askYesCancel(const std::string&, const std::string&) override { return false; }
    std::optional<pw::FileChoice> chooseOpenFile(const pw::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<pw::FileChoice> chooseSaveFile(const pw::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::uint32_t> chooseColour(std::uint32_t, std::uint32_t) override {
        return std::nullopt;
    }
    void setStatus(const std::string&) override {}
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double millisecondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    glFinish(); // the work is done, not only queued
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_preview GAME_DIR CAMTEXTURES_DIR [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 50;
    pw::setPreviewSurfaceFormat();
    QGuiApplication app(argc, argv);

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    QOpenGLFramebufferObject target(426, 319, QOpenGLFramebufferObject::Depth);
    target.bind();
    std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    pw::MemorySettingsStore settings;
    settings.writeInstallDir(argv[1]);
    QuietDialogs dialogs;
    pw::Editor editor(settings, dialogs);
    pw::Form form(editor);
    if (form.importAll() != pw::ImportResult::Done)
        return 1;

    pw::OpenGl gl;
    pw::PreviewScene scene(gl, dialogs, argv[2], pw::archiveModelReader(editor));
    pw::viewCreated(gl, 426, 319);
    pw::setupPreview(scene, form);
    form.quickCamera(2); // "Camera 1": the whole car, helmet and arms
    auto picture = [&] {
        pw::beginPicture(gl);
        pw::drawPreview(scene, form);
    };
    // The first picture compiles every model and uploads its pictures.
    std::printf("first_picture_ms %.3f\n", millisecondsOf(picture));

    std::vector<double> pictures, compiles, emptyFrames;
    for (int i = 0; i < runs; ++i)
        pictures.push_back(millisecondsOf(picture));
    // The floor of a picture: the same view cleared, nothing drawn.
    for (int i = 0; i < runs; ++i)
        emptyFrames.push_back(millisecondsOf([&] { pw::beginPicture(gl); }));
    const pw::ModelLook look = pw::modelLook(form.preview());
    const std::string body = pw::mainModelName(form.preview().carshape);
    for (int i = 0; i < runs; ++i)
        compiles.push_back(millisecondsOf([&] {
            scene.loadModel(pw::kHelmetModel, pw::place::kHelmet, look, 2);
            scene.loadModel(pw::kRearWheelModel, pw::place::kRearWheel, look, 2);
            scene.loadModel(pw::kFrontWheelModel, pw::place::kFrontWheel, look, 2);
            scene.loadModel(pw::kDashboardModel, pw::place::kDashboard, look, 2);
            scene.loadModel(body, pw::place::kBody, look, 2);
        }));
    // The same with pictures never uploaded before: a scene of its own.
    pw::PreviewScene fresh(gl, dialogs, argv[2], pw::archiveModelReader(editor));
    fresh.GLControlSetup(form.preview(), 2);
    std::printf("compile_models_new_pictures_ms %.3f\n", millisecondsOf([&] {
                    fresh.loadModel(pw::kHelmetModel, pw::place::kHelmet, look, 2);
                    fresh.loadModel(pw::kRearWheelModel, pw::place::kRearWheel, look, 2);
                    fresh.loadModel(pw::kFrontWheelModel, pw::place::kFrontWheel, look, 2);
                    fresh.loadModel(pw::kDashboardModel, pw::place::kDashboard, look, 2);
                    fresh.loadModel(body, pw::place::kBody, look, 2);
                }));

    // The full-size car: the same view and camera, its models read before the
    // archive's and its pictures beside the CamTextures folder's own.
    const std::string shape = form.preview().carshape;
    const pw::demo::FullSizeCar big = pw::demo::fullSizeCar(shape);
    const fs::path bigTextures = fs::path(argv[1]).parent_path() / "camtextures-full-size";
    fs::create_directories(bigTextures);
    for (const auto& file : fs::directory_iterator(argv[2]))
        fs::copy_file(file.path(), bigTextures / file.path().filename(),
                      fs::copy_options::overwrite_existing);
    for (const auto& [name, bytes] : big.pictures)
        pw::saveFileAtomically(bigTextures / name, bytes);
    const pw::ModelReader archive = pw::archiveModelReader(editor);
    const pw::ModelReader bigReader = [&](const std::string& fileName) {
        for (const auto& [name, bytes] : big.models)
            if (pw::equalsNoCase(name, fileName))
                return pw::ModelEntry{pw::ModelEntry::Status::Found, bytes, {}};
        return archive(fileName);
    };
    auto loadAll = [&](pw::PreviewScene& into) {
        into.loadModel(pw::kHelmetModel, pw::place::kHelmet, look, 2);
        into.loadModel(pw::kRearWheelModel, pw::place::kRearWheel, look, 2);
        into.loadModel(pw::kFrontWheelModel, pw::place::kFrontWheel, look, 2);
        into.loadModel(pw::kDashboardModel, pw::place::kDashboard, look, 2);
        into.loadModel(body, pw::place::kBody, look, 2);
    };
    pw::PreviewScene bigScene(gl, dialogs, bigTextures, bigReader);
    bigScene.GLControlSetup(form.preview(), 2);
    std::printf("full_size_body_triangles %zu\n", big.bodyTriangles);
    std::printf("full_size_compile_new_pictures_ms %.3f\n",
                millisecondsOf([&] { loadAll(bigScene); }));
    auto bigPicture = [&] {
        pw::beginPicture(gl);
        pw::drawPreview(bigScene, form);
    };
    std::vector<double> bigPictures, bigCompiles;
    for (int i = 0; i < runs; ++i)
        bigPictures.push_back(millisecondsOf(bigPicture));
    for (int i = 0; i < runs; ++i)
        bigCompiles.push_back(millisecondsOf([&] { loadAll(bigScene); }));
    std::printf("full_size_picture_ms %.3f\n", median(bigPictures));
    std::printf("full_size_compile_ms %.3f\n", median(bigCompiles));

    std::printf("picture_ms %.3f\n", median(pictures));
    std::printf("empty_frame_ms %.3f\n", median(emptyFrames));
    std::printf("compile_models_ms %.3f\n", median(compiles));
    std::printf("runs %d\n", runs);
    return 0;
}
