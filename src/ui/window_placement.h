// Where the program's windows open: in the middle of their screen, and
// only where the platform can show them.
#pragma once

class QWidget;

namespace pitwright {

// Moves the window so that it stands in the middle of its screen's available
// area (the desktop less its panels); a window larger than that area keeps
// its top-left corner inside it.
void centreOnScreen(QWidget& window);

// Shows the window and tells whether the platform made a native window for
// it. Without one (a desktop with no display behind it) nothing the window
// shows can be seen or answered, and its event loop would wait for ever.
bool showOnScreen(QWidget& window);

} // namespace pitwright
