// The preview panel's OpenGL view: the scene of the core drawn with real
// OpenGL in a QOpenGLWidget, one picture per paint, and the mouse drags that
// move the current camera.
#pragma once

#include "app/user_dialogs.h"
#include "editor/form.h"
#include "preview/scene.h"

#include <QImage>
#include <QOpenGLWidget>

#include <memory>

namespace pitwright {

class OpenGl;

inline constexpr const char* kMsgNoRenderingContext =
    "Erzeugung des Renderingkontexts schlug fehl.";
inline constexpr const char* kMsgOldOpenGl = "Diese OpenGL version ist veraltet.";

// The surface every OpenGL window of the program asks for: the compatibility
// profile (display lists, fixed-function lights), double-buffered RGBA with a
// depth buffer. Set before the QApplication exists.
void setPreviewSurfaceFormat();

class PreviewView : public QOpenGLWidget {
public:
    PreviewView(Form& form, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~PreviewView() override;

    // Set up and able to draw; false before the first show and when the
    // context could not be had (the message has been shown).
    bool ready() const { return m_scene != nullptr; }
    bool failed() const { return m_failed; }

    // After the car archive changed: the helmet is compiled again now and
    // the car and wheels at the next picture.
    void archiveChanged();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fail(const char* message);
    void contextGone();

    Form& m_form;
    UserDialogs& m_dialogs;
    std::unique_ptr<OpenGl> m_gl;
    std::unique_ptr<PreviewScene> m_scene;
    bool m_setUp = false; // the form's part of the set-up runs once
    bool m_failed = false;
    bool m_dragging = false;
    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_pressAt;
    QMetaObject::Connection m_contextGone;
};

// The preview panel's view: a PreviewView, or on a platform without OpenGL
// (offscreen, minimal) a plain widget of the same name, so the window goes
// on without a preview.
QWidget* createPreviewView(Form& form, UserDialogs& dialogs);

// One picture exactly as the window's view draws it, in a view of `size`
// that is never shown on screen: the set-up, then team `team` refreshed and
// camera `camera` (a camera field number) made current. A null image when
// no OpenGL context could be had.
QImage drawPreviewPicture(Form& form, UserDialogs& dialogs, QSize size, int team, int camera);

} // namespace pitwright
