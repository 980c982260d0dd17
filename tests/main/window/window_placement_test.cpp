// Where the window opens: centred on the display under the pointer, in that display's visible
// area, keeping its size on a display too small for it, and never where no display shows it.

#include "main/window/window_placement.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

namespace {

using window_placement::Display;

const Display primary{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)};
const Display second{QRect(1920, 0, 2560, 1440), QRect(1920, 32, 2560, 1408)};

TEST(WindowPlacement, CentresOnTheVisibleAreaOfTheDisplayUnderThePointer) {
    struct Case {
        const char* name;
        QList<Display> displays;
        QPoint pointer;
        QPoint expected;
    };
    const QList<Case> cases{
        {"pointer on the primary display", {primary, second}, {100, 100}, {400, 140}},
        {"pointer on the second display", {primary, second}, {2500, 700}, {1920 + 720, 32 + 324}},
        {"pointer on no display: the primary", {primary, second}, {-50, -50}, {400, 140}},
        {"no work area: the whole display", {{QRect(0, 0, 1920, 1080), QRect()}}, {5, 5}, {400, 160}},
        {"a display smaller than the window keeps the window's size",
         {{QRect(0, 0, 1024, 700), QRect(0, 0, 1024, 680)}},
         {5, 5},
         {-48, -40}},
    };
    for (const Case& c : cases) {
        const QRect area = window_placement::centringArea(c.displays, c.pointer);
        EXPECT_EQ(window_placement::centredPosition(window_placement::startSize, area), c.expected) << c.name;
    }
}

TEST(WindowPlacement, AWindowNoDisplayShowsMovesToTheDisplayUnderThePointer) {
    const QRect fallback = second.workArea;
    const QSize size = window_placement::startSize;
    // Partly off the display, but its title strip can still be reached: kept.
    EXPECT_EQ(window_placement::reachablePosition({-48, -20}, size, {primary, second}, fallback), QPoint(-48, -20));
    // Far beyond every display (a stale or bogus geometry): moved where the user looks.
    EXPECT_EQ(window_placement::reachablePosition({9000, 9000}, size, {primary, second}, fallback), fallback.topLeft());
    // Only the body on a display, the title strip above all of them: moved as well.
    EXPECT_EQ(window_placement::reachablePosition({100, -300}, size, {primary}, primary.workArea),
              primary.workArea.topLeft());
}

}  // namespace
