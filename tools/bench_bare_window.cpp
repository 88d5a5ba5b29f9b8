// The floor of the editor's start: a bare Qt window holding an empty OpenGL
// widget of the preview's size, with the preview's surface format, from the
// start of main to its first painted window. Prints one "name value" line.
#include "preview_view.h"
#include "window_placement.h"

#include <QApplication>
#include <QMainWindow>
#include <QOpenGLWidget>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    pitwright::setPreviewSurfaceFormat();
    QApplication app(argc, argv);
    QMainWindow window;
    auto* view = new QOpenGLWidget;
    view->setFixedSize(426, 319);
    window.setCentralWidget(view);
    window.resize(780, 560);

    // As the editor measures itself: the turn after the window's first paint.
    pitwright::AfterFirstPaint afterPaint(&window, [started] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started)
                            .count();
        std::printf("bare_window_first_paint_ms %lld\n", static_cast<long long>(ms));
        QApplication::exit(0);
    });
    window.show();
    return QApplication::exec();
}
