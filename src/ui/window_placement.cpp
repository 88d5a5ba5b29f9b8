/*
 * Places and shows top-level windows: it centres them on their screen, reports whether a native
 * window was made, and runs an action once after the first paint.
 */
#include "window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace pitwright {

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known only once the window was shown; before, its size is
    // the window's own.
    const QSize size = window.frameGeometry().size();
    // With an area 1920 wide at left 0 and a frame 2000 wide, (1920 - 2000) / 2 = -40 is raised to
    // 0, which keeps the left edge visible.
    const int x = std::max(area.left(), area.left() + (area.width() - size.width()) / 2);
    const int y = std::max(area.top(), area.top() + (area.height() - size.height()) / 2);
    window.move(x, y);
}

bool showOnScreen(QWidget& window) {
    window.show();
    const QWindow* handle = window.windowHandle();
    // Gives false when either the QWindow or its platform window is null.
    return handle && handle->handle();
}

AfterFirstPaint::AfterFirstPaint(QWidget* window, std::function<void()> action)
    : m_action(std::move(action)) {
    window->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && m_action) {
        watched->removeEventFilter(this);
        // The filter removes itself and posts the emptied action for the next turn, so it runs
        // once, after this paint. The timer is tied to this object and does not fire if the object
        // is deleted first.
        QTimer::singleShot(0, this, std::exchange(m_action, {}));
    }
    return false;
}

} // namespace pitwright
