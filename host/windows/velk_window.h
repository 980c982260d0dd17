#pragma once

#include "win32_window.h"

class QQuickWindow;

// The program's window hooks on Windows around the window Qt makes for the interface (the one
// top-level window; the application's entry routine makes, places and shows it): the title bar
// follows the system's app theme, also when the theme changes while the program runs, and the
// window's messages pass through the program's own handling before Qt's, and a font installed
// while the program runs makes Qt read the system fonts again. Qt itself is the window's UI
// engine here: it is DPI aware per monitor and draws the frames.
class VelkWindow : public Win32Window {
public:
    // Hooks into the window's native handle; false when there is none.
    bool attachTo(QQuickWindow& window);

protected:
    void systemFontsChanged() override;
};
