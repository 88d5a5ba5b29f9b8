// Where the program's windows open: in the middle of their screen.
#pragma once

class QWidget;

namespace pitwright {

// Moves the window so that it stands in the middle of its screen's available
// area (the desktop less its panels); a window larger than that area keeps
// its top-left corner inside it.
void centreOnScreen(QWidget& window);

} // namespace pitwright
