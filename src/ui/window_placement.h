// Where the program's windows open: in the middle of their screen, and
// only where the platform can show them.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace pitwright {

// Runs an action once, in the event loop's turn after the window's first
// paint has gone through: the moment the window is first seen.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> action);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_action;
};

// Moves the window so that it stands in the middle of its screen's available
// area (the desktop less its panels); a window larger than that area keeps
// its top-left corner inside it.
void centreOnScreen(QWidget& window);

// Shows the window and tells whether the platform made a native window for
// it. Without one (a desktop with no display behind it) nothing the window
// shows can be seen or answered, and its event loop would wait for ever.
bool showOnScreen(QWidget& window);

} // namespace pitwright
