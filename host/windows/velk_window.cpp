#include "velk_window.h"

#include "system_fonts.h"

#include <QQuickWindow>

bool VelkWindow::attachTo(QQuickWindow& window) {
    // winId() makes the native window when it does not exist yet.
    return attach(reinterpret_cast<HWND>(window.winId()));
}

void VelkWindow::systemFontsChanged() {
    reloadSystemFonts();
}
