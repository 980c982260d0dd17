/*
 * Works out where the window opens from a plain list of displays, then applies the result to the
 * real window. prepare() takes the area under the pointer, centres the start size in it and checks
 * that the user can reach the outcome; showAndFocus() later makes the window visible.
 */
#include "main/window/window_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace window_placement {

namespace {

// The strip at the window's top through which the user moves it: our own title bar.
constexpr int titleStripHeight = 40;

QRect visibleArea(const Display& display) {
    return display.workArea.isEmpty() ? display.geometry : display.workArea;
}

}  // namespace

QRect centringArea(const QList<Display>& displays, QPoint pointer) {
    if (displays.isEmpty()) {
        // With no display known, centring in an area of exactly the start size gives 0,0, and
        // reachablePosition() falls back to that same corner.
        return QRect(QPoint(0, 0), startSize);
    }
    for (const Display& display : displays) {
        if (display.geometry.contains(pointer)) {
            return visibleArea(display);
        }
    }
    return visibleArea(displays.first());
}

// In a 1920 x 1040 area at 0,0, a 1120 x 760 window lands at 400,140; in one only 600 high, its
// top is (600 - 760) / 2 = -80.
QPoint centredPosition(QSize window, const QRect& area) {
    return {area.left() + (area.width() - window.width()) / 2, area.top() + (area.height() - window.height()) / 2};
}

QPoint reachablePosition(QPoint position, QSize size, const QList<Display>& displays, const QRect& fallbackArea) {
    // Only the strip counts, not the window's body: with a top of -80 it ends above a display that
    // starts at 0, so the window is moved.
    const QRect titleStrip(position, QSize(size.width(), titleStripHeight));
    for (const Display& display : displays) {
        if (display.geometry.intersects(titleStrip)) {
            return position;
        }
    }
    return fallbackArea.topLeft();
}

QList<Display> currentDisplays() {
    QList<Display> displays;
    // The primary display leads the list because centringArea() falls back to the first entry.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        displays.append({primary->geometry(), primary->availableGeometry()});
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            displays.append({screen->geometry(), screen->availableGeometry()});
        }
    }
    return displays;
}

void prepare(QWindow& window) {
    window.setFlag(Qt::FramelessWindowHint, true);
    window.setWindowStates(Qt::WindowNoState);
    window.resize(startSize);
    const QList<Display> displays = currentDisplays();
    const QRect area = centringArea(displays, QCursor::pos());
    window.setPosition(reachablePosition(centredPosition(window.size(), area), window.size(), displays, area));
    window.setMinimumSize(minimumSize);
    window.setTitle(title());
}

void showAndFocus(QWindow& window) {
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    // Not show(): it shows the window normal, which drops a maximised state.
    window.setVisible(true);
    window.raise();
    window.requestActivate();
}

}  // namespace window_placement
