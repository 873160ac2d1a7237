#pragma once
// A top-level window's frame, kept inside the screen's work area once the
// window manager has framed it.
class QWidget;

namespace platform {

// Once the window manager has framed a window it shows, a frame larger than
// the screen's work area is made to fit it and one that leaves it is moved
// inside: title bar and foot stay on the screen. A program's windows call
// it as they show in a window.
void KeepFrameOnScreen(QWidget* window);

}  // namespace platform
