#include "preview_view.h"

#include "error_handler.h"
#include "open_gl.h"

#include "app/program_folder.h"
#include "editor/form_preview.h"
#include "io/platform.h"
#include "preview/camtextures.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace pitwright {

namespace {

fs::path camTexturesOf(const Editor& editor) {
    const std::string& folder = editor.installation.programFolder;
    return camTexturesFolder(folder.empty() ? programFolder(nullptr) : pathFromUtf8(folder));
}

// Platforms without a display offer no OpenGL widget: the preview is left
// out there without a word.
bool headlessPlatform() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

} // namespace

void setPreviewSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    // 24 bits are what every driver offers; asking for more can leave no
    // matching configuration at all.
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

PreviewView::PreviewView(Form& form, UserDialogs& dialogs, QWidget* parent)
    : QOpenGLWidget(parent), m_form(form), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("GLView"));
    setAccessibleName(QStringLiteral("Car preview"));
    setToolTip(QStringLiteral("Drag with the left button to move the camera over the ground, "
                              "with the right button to raise or lower it, with the middle "
                              "button to turn it"));
    setMinimumSize(8, 6);
    // The picture is opaque: the sky's clear colour has alpha 0, and a
    // framebuffer without alpha keeps it from showing what lies beneath.
    setTextureFormat(GL_RGB8);
}

PreviewView::~PreviewView() {
    // The base class destroys the context after this object is gone: it must
    // not call back. Display lists and textures go with the context.
    disconnect(m_contextGone);
    m_scene.reset();
}

void PreviewView::fail(const char* message) {
    m_scene.reset();
    if (m_failed)
        return;
    m_failed = true;
    m_dialogs.showMessage(message);
}

void PreviewView::contextGone() {
    m_scene.reset();
}

void PreviewView::initializeGL() {
    // Each context is new: one connection to it.
    disconnect(m_contextGone);
    m_contextGone =
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { contextGone(); });
    int major = 0, minor = 0;
    currentGlVersion(major, minor);
    if (major < 1 || (major == 1 && minor < 1))
        return fail(kMsgOldOpenGl);
    m_failed = false;
    m_gl = std::make_unique<OpenGl>();
    m_scene = std::make_unique<PreviewScene>(*m_gl, m_dialogs, camTexturesOf(m_form.editor()),
                                             archiveModelReader(m_form.editor()));
    const qreal ratio = devicePixelRatioF();
    viewCreated(*m_gl, static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
    const bool ok = runGuarded(m_dialogs, [&] {
        if (m_setUp) {
            // A new context (the view moved to another window): the scene
            // again, with every model compiled anew; the form keeps its state.
            m_scene->GLControlSetup(m_form.preview(), m_form.settledCount());
            PreviewState& state = m_form.previewForPicture();
            state.reloadWheels = state.reloadBody = state.reloadDashboard = true;
            state.cockpitView = false;
        } else {
            m_setUp = true;
            setupPreview(*m_scene, m_form);
        }
    });
    if (!ok)
        m_scene.reset();
}

void PreviewView::resizeGL(int width, int height) {
    if (!m_gl)
        return;
    const qreal ratio = devicePixelRatioF();
    defaultProjection(*m_gl, static_cast<int>(width * ratio), static_cast<int>(height * ratio));
}

void PreviewView::paintGL() {
    if (!m_scene)
        return;
    beginPicture(*m_gl);
    if (!runGuarded(m_dialogs, [&] { drawPreview(*m_scene, m_form); }))
        m_scene.reset(); // a fault inside a picture would come back at every paint
}

void PreviewView::paintEvent(QPaintEvent* event) {
    QOpenGLWidget::paintEvent(event);
    // A context that could not be made leaves the view uninitialised.
    if (!isValid() && !m_failed && !headlessPlatform())
        fail(kMsgNoRenderingContext);
}

void PreviewView::mousePressEvent(QMouseEvent* event) {
    int button = -1;
    switch (event->button()) {
    case Qt::LeftButton:
        button = 0;
        break;
    case Qt::RightButton:
        button = 1;
        break;
    case Qt::MiddleButton:
        button = 2;
        break;
    default:
        return QOpenGLWidget::mousePressEvent(event);
    }
    if (m_dragging)
        return;
    m_pressAt = event->globalPosition().toPoint();
    m_button = event->button();
    runGuarded(m_dialogs, [&] { m_dragging = m_form.viewPress(button, width()); });
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return QOpenGLWidget::mouseMoveEvent(event);
    // Each move writes the fields; their rules ask for a redraw, and the
    // window turns any number of those into one picture per turn.
    const QPoint d = event->globalPosition().toPoint() - m_pressAt;
    if (!runGuarded(m_dialogs, [&] { m_form.viewMove(d.x(), d.y()); }))
        m_dragging = false;
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != m_button)
        return QOpenGLWidget::mouseReleaseEvent(event);
    m_button = Qt::NoButton;
    m_dragging = false;
    runGuarded(m_dialogs, [&] { m_form.viewRelease(); });
}

void PreviewView::archiveChanged() {
    if (!m_scene)
        return;
    makeCurrent();
    runGuarded(m_dialogs,
               [&] { m_scene->archiveChanged(m_form.previewForPicture(), m_form.settledCount()); });
    doneCurrent();
    update();
}

QWidget* createPreviewView(Form& form, UserDialogs& dialogs) {
    if (!headlessPlatform())
        return new PreviewView(form, dialogs);
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("GLView"));
    placeholder->setAccessibleName(QStringLiteral("Car preview (needs OpenGL)"));
    return placeholder;
}

QImage drawPreviewPicture(Form& form, UserDialogs& dialogs, QSize size, int team, int camera) {
    PreviewView view(form, dialogs);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(size);
    view.show();
    QCoreApplication::processEvents();
    QImage image = view.grabFramebuffer(); // creates the context and runs the set-up
    if (!view.ready())
        return {};
    form.carRefresh(team);
    form.previewForPicture().cameraCode = camera;
    return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

} // namespace pitwright
