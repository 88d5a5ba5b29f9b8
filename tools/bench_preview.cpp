// Times the preview on the OpenGL the program gets (llvmpipe under Xvfb):
// one picture of the demo car and of a full-size car in a window of 426 x 319,
// the same view cleared with nothing drawn (the floor a picture is measured
// against) and the compile of the cars' models, each over many runs. Every
// frame, empty or not, is shown by swapping the window's buffers and waited
// for, so a picture and its floor differ only by what is drawn. The pictures
// are also timed drawn into an offscreen framebuffer, without the swap, to
// tell drawing from showing.
// Prints figures, one "name value" line each; asserts nothing.
// Usage: bench_preview GAME_DIR CAMTEXTURES_DIR [RUNS]
#include "open_gl.h"
#include "preview_view.h"

#include "demo/demo_full_car.h"
#include "editor/form_preview.h"
#include "preview/gp4_material_rules.h"
#include "preview/scene.h"

#include "app/settings_store.h"
#include "app/stderr_dialogs.h"
#include "io/ascii_case.h"

#include <GL/gl.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QWindow>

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

// A window of the preview's size on the screen, drawn into directly: a frame
// is what is drawn, the swap that shows it and the wait for both.
class ShownView {
public:
    ShownView(QOpenGLContext& context) : m_context(context) {
        m_window.setSurfaceType(QSurface::OpenGLSurface);
        m_window.resize(426, 319);
        m_window.show();
        while (!m_window.isExposed())
            QGuiApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    bool makeCurrent() { return m_context.makeCurrent(&m_window); }
    template <typename F> double frameMilliseconds(F&& draw) {
        return millisecondsOf([&] {
            draw();
            m_context.swapBuffers(&m_window);
        });
    }

private:
    QOpenGLContext& m_context;
    QWindow m_window;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_preview GAME_DIR CAMTEXTURES_DIR [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 50;
    pw::setPreviewSurfaceFormat();
    QGuiApplication app(argc, argv);

    QOpenGLContext context;
    if (!context.create()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    ShownView shown(context);
    if (!shown.makeCurrent()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    // The same view drawn offscreen, with nothing shown.
    QOpenGLFramebufferObject offscreen(426, 319, QOpenGLFramebufferObject::Depth);
    std::printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    pw::MemorySettingsStore settings;
    settings.writeInstallDir(argv[1]);
    pw::StderrDialogs dialogs;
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
    std::printf("first_picture_ms %.3f\n", shown.frameMilliseconds(picture));

    const pw::ModelLook look = pw::modelLook(form.preview());
    const std::string body = pw::mainModelName(form.preview().carshape);
    auto loadAll = [&](pw::PreviewScene& into) {
        into.loadModel(pw::kHelmetModel, pw::place::kHelmet, look, 2);
        into.loadModel(pw::kRearWheelModel, pw::place::kRearWheel, look, 2);
        into.loadModel(pw::kFrontWheelModel, pw::place::kFrontWheel, look, 2);
        into.loadModel(pw::kDashboardModel, pw::place::kDashboard, look, 2);
        into.loadModel(body, pw::place::kBody, look, 2);
    };
    std::vector<double> compiles;
    for (int i = 0; i < runs; ++i)
        compiles.push_back(millisecondsOf([&] { loadAll(scene); }));
    // The same with pictures never uploaded before: a scene of its own.
    pw::PreviewScene fresh(gl, dialogs, argv[2], pw::archiveModelReader(editor));
    fresh.GLControlSetup(form.preview(), 2);
    std::printf("compile_models_new_pictures_ms %.3f\n", millisecondsOf([&] { loadAll(fresh); }));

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
    pw::PreviewScene bigScene(gl, dialogs, bigTextures, bigReader);
    bigScene.GLControlSetup(form.preview(), 2);
    std::printf("full_size_body_triangles %zu\n", big.bodyTriangles);
    std::printf("full_size_compile_new_pictures_ms %.3f\n",
                millisecondsOf([&] { loadAll(bigScene); }));
    std::vector<double> bigCompiles;
    for (int i = 0; i < runs; ++i)
        bigCompiles.push_back(millisecondsOf([&] { loadAll(bigScene); }));
    auto bigPicture = [&] {
        pw::beginPicture(gl);
        pw::drawPreview(bigScene, form);
    };
    auto emptyFrame = [&] { pw::beginPicture(gl); };
    // Frames in turn, so that the machine's load weighs on each alike; the
    // first of each kind is left out (llvmpipe compiles its shaders then).
    std::vector<double> emptyFrames, pictures, bigPictures;
    std::vector<double> emptyDrawn, picturesDrawn, bigPicturesDrawn;
    for (int i = 0; i <= runs; ++i) {
        const double e = shown.frameMilliseconds(emptyFrame);
        const double p = shown.frameMilliseconds(picture);
        const double b = shown.frameMilliseconds(bigPicture);
        offscreen.bind();
        const double eo = millisecondsOf(emptyFrame);
        const double po = millisecondsOf(picture);
        const double bo = millisecondsOf(bigPicture);
        offscreen.release();
        if (i == 0)
            continue;
        emptyFrames.push_back(e);
        pictures.push_back(p);
        bigPictures.push_back(b);
        emptyDrawn.push_back(eo);
        picturesDrawn.push_back(po);
        bigPicturesDrawn.push_back(bo);
    }
    std::printf("full_size_picture_ms %.3f\n", median(bigPictures));
    std::printf("full_size_picture_offscreen_ms %.3f\n", median(bigPicturesDrawn));
    std::printf("full_size_compile_ms %.3f\n", median(bigCompiles));

    std::printf("picture_ms %.3f\n", median(pictures));
    std::printf("picture_offscreen_ms %.3f\n", median(picturesDrawn));
    std::printf("empty_frame_ms %.3f\n", median(emptyFrames));
    std::printf("empty_frame_offscreen_ms %.3f\n", median(emptyDrawn));
    std::printf("compile_models_ms %.3f\n", median(compiles));
    std::printf("runs %d\n", runs);
    return 0;
}
