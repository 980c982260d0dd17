#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWindow;

// Where and how the application window opens: a normal window of 1120 x 760 centred on the
// display under the mouse pointer, at least 360 x 600, with a transparent background (the
// window frame draws the visible shape) and the title "Tavrane".
namespace window_placement {

inline constexpr QSize startSize{1120, 760};
inline constexpr QSize minimumSize{360, 600};
inline QString title() {
    return QStringLiteral("Tavrane");
}

// One display as the window system reports it: its whole area and the part left visible by
// task bars and docks (empty when the system reports none).
struct Display {
    QRect geometry;
    QRect workArea;
};

// The area the window is centred in: the visible area of the display that holds `pointer`, or
// of the primary display (the first) when none does; the whole display when it reports no work
// area. A display smaller than the window keeps the window's size, so its left or top edge may
// then lie before the area's origin.
QRect centringArea(const QList<Display>& displays, QPoint pointer);
QPoint centredPosition(QSize window, const QRect& area);

// The top-left corner for a window of `size` whose computed corner is `position`: kept when
// the window's title strip lies at least partly on some display, else moved to the top-left of
// `fallbackArea` (the area under the pointer), so that the window can always be reached and
// dragged.
QPoint reachablePosition(QPoint position, QSize size, const QList<Display>& displays, const QRect& fallbackArea);

// The displays of the running window system, primary first.
QList<Display> currentDisplays();

// Prepares the hidden window as the application opens it: normal state (never full screen,
// maximised or minimised), start size, centred, minimum size, transparent background, title.
void prepare(QWindow& window);

// Shows the window activated and gives it focus, in the state it had before it was minimised (a
// maximised window comes back maximised).
void showAndFocus(QWindow& window);

}  // namespace window_placement
