// A scroll view that follows the keyboard focus, in a real window: Tab and Shift+Tab bring each
// control into the part of the view the user sees (above what floats over its bottom), moving it
// no more than that takes; an item taller than the view shows its top, a row of chips wider than
// its strip brings each chip in from either reading direction, a text area's own view is brought
// in as a whole, a control a page focuses as it opens is in view once the page is drawn, and a
// pointer press never moves the view under the pointer.

#include "page_window.h"
#include "qml_harness.h"

#include "support/qt_waits.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class ScrollFollowsFocusTest : public ::testing::Test {
protected:
    void TearDown() override {
        _window.reset();
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n').toStdString();
    }

    void show(const QString& scene) {
        _window.reset(qobject_cast<QQuickWindow*>(
            _harness.create(u"Window { width: 300; height: 400; visible: true\n%1\n}"_s.arg(scene)).release()));
        ASSERT_NE(_window, nullptr) << _harness.warnings().join(u'\n').toStdString();
        ASSERT_TRUE(test_support::waitForExposed(_window.get()));
        _window->requestActivate();
        ASSERT_TRUE(test_support::waitForActive(_window.get()));
    }
    // By the visual tree: what a Repeater makes is no QObject child of the window.
    QQuickItem* item(const QString& name) const {
        return PageWindow::findIn(_window->contentItem(),
                                  [&](QQuickItem* found) { return found->objectName() == name; });
    }
    QString focused() const {
        return _window->activeFocusItem() ? _window->activeFocusItem()->objectName() : QString();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(_window.get(), key, modifiers); }
    void drawFrame() {
        QSignalSpy frames(_window.get(), &QQuickWindow::frameSwapped);
        _window->update();
        ASSERT_TRUE(test_support::waitForSignal(frames));
    }

    // Whether `shown` lies whole within `view`'s area less `bottomInset`, or, taller than that,
    // starts at its top.
    static testing::AssertionResult liesInView(QQuickItem* shown, QQuickItem* view, double bottomInset = 0) {
        const QRectF area = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        const QRectF seen = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
                                .adjusted(-0.5, -0.5, 0.5, 0.5 - bottomInset);
        const bool whole = seen.contains(area);
        const bool startsInView = area.height() > seen.height() && area.left() >= seen.left() &&
                                  area.right() <= seen.right() && area.top() >= seen.top() &&
                                  area.top() < seen.bottom();
        if (whole || startsInView) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << shown->objectName().toStdString() << " lies at " << area.y() << "+" << area.height() << ", x "
               << area.x() << "+" << area.width() << "; the view shows " << seen.y() << "+" << seen.height() << ", x "
               << seen.x() << "+" << seen.width();
    }

    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
};

// Eight controls 100 high, 60 apart, one of them 700 high; the bar that floats over the view's
// bottom 80.
const QString longColumn =
    uR"(
Flickable {
    objectName: "view"
    anchors.fill: parent
    // Room to bring the last control above the bar.
    contentHeight: column.height + 80 + 16
    ScrollFollowsFocus.enabled: true
    ScrollFollowsFocus.bottomInset: 80
    Column {
        id: column
        width: parent.width
        spacing: 60
        Repeater {
            model: 8
            Rectangle {
                required property int index
                objectName: "control" + index
                width: 200
                height: index === 5 ? 700 : 100
                activeFocusOnTab: true
                color: activeFocus ? "orange" : "grey"
            }
        }
    }
})"_s;

TEST_F(ScrollFollowsFocusTest, TabAndShiftTabBringEachControlIntoView) {
    show(longColumn);
    QQuickItem* view = item(u"view"_s);
    ASSERT_NE(view, nullptr);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), u"control0"_s);
    press(Qt::Key_Tab);
    // The second one is in sight already: the view stays.
    EXPECT_EQ(view->property("contentY").toDouble(), 0);
    for (int control = 2; control < 8; ++control) {
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), u"control%1"_s.arg(control));
        EXPECT_TRUE(liesInView(_window->activeFocusItem(), view, 80)) << "Tab to " << control;
    }
    // Down the way the view moves as little as it must: the last control's bottom, with room
    // below it, where the floating bar begins.
    QQuickItem* last = item(u"control7"_s);
    EXPECT_NEAR(last->mapToScene(QPointF(0, last->height())).y(), 400 - 80 - 16, 0.5);
    for (int control = 6; control >= 0; --control) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(focused(), u"control%1"_s.arg(control));
        EXPECT_TRUE(liesInView(_window->activeFocusItem(), view, 80)) << "Shift+Tab to " << control;
    }
    EXPECT_EQ(view->property("contentY").toDouble(), 0);
}

TEST_F(ScrollFollowsFocusTest, AControlTallerThanTheViewShowsItsTop) {
    show(longColumn);
    // Upwards onto it, as downwards: its top, with room above it, at the view's top.
    for (const Qt::KeyboardModifiers way : {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers()}) {
        item(way ? u"control6"_s : u"control4"_s)->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab, way);
        ASSERT_EQ(focused(), u"control5"_s);
        EXPECT_NEAR(item(u"control5"_s)->mapToScene(QPointF()).y(), 16, 0.5) << (way ? "Shift+Tab" : "Tab");
    }
}

// The chips of a strip that scrolls sideways, in a view that scrolls down: each chip in sight
// within its strip, in both reading directions.
TEST_F(ScrollFollowsFocusTest, ARowOfChipsBringsEachChipIntoView) {
    for (const bool rightToLeft : {false, true}) {
        show(
            uR"(
LayoutMirroring.enabled: %1
LayoutMirroring.childrenInherit: true
Flickable {
    objectName: "view"
    anchors.fill: parent
    contentHeight: 1200
    ScrollFollowsFocus.enabled: true
    Flickable {
        objectName: "strip"
        y: 700
        width: parent.width
        height: 40
        contentWidth: chips.width
        contentX: LayoutMirroring.enabled ? contentWidth - width : 0
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        ScrollFollowsFocus.enabled: true
        Row {
            id: chips
            spacing: 8
            Repeater {
                model: 6
                Rectangle {
                    required property int index
                    objectName: "chip" + index
                    width: 110
                    height: 40
                    activeFocusOnTab: true
                }
            }
        }
    }
})"_s.arg(rightToLeft ? u"true"_s : u"false"_s));
        QQuickItem* strip = item(u"strip"_s);
        ASSERT_NE(strip, nullptr);
        const std::string direction = rightToLeft ? "right to left" : "left to right";
        for (int chip = 0; chip < 6; ++chip) {
            press(Qt::Key_Tab);
            ASSERT_EQ(focused(), u"chip%1"_s.arg(chip)) << direction;
            EXPECT_TRUE(liesInView(_window->activeFocusItem(), strip)) << direction << ", chip " << chip;
            EXPECT_TRUE(liesInView(strip, item(u"view"_s))) << direction << ", chip " << chip;
        }
        for (int chip = 4; chip >= 0; --chip) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_TRUE(liesInView(_window->activeFocusItem(), strip)) << direction << ", back to chip " << chip;
        }
    }
}

// A text area in its own small view, scrolled to its end: the page brings in that view, the part
// of the text the user types in, not the text's far top.
TEST_F(ScrollFollowsFocusTest, ATextAreaInItsOwnViewIsBroughtInWhole) {
    show(
        uR"(
Flickable {
    objectName: "view"
    anchors.fill: parent
    contentHeight: 1500
    ScrollFollowsFocus.enabled: true
    Flickable {
        objectName: "field"
        y: 900
        width: parent.width
        height: 60
        contentHeight: 600
        contentY: 540
        clip: true
        Rectangle { objectName: "text"; width: 300; height: 600; activeFocusOnTab: true }
    }
})"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), u"text"_s);
    EXPECT_TRUE(liesInView(item(u"field"_s), item(u"view"_s)));
    EXPECT_EQ(item(u"field"_s)->property("contentY").toDouble(), 540);
}

// A page that gives a control deep in its layout the keyboard as it is made, before its layout
// has placed anything: the control is in sight once the page is drawn.
TEST_F(ScrollFollowsFocusTest, AControlFocusedAsThePageOpensIsInViewOnceDrawn) {
    show(
        uR"(
Flickable {
    objectName: "view"
    anchors.fill: parent
    contentHeight: column.height
    ScrollFollowsFocus.enabled: true
    Column {
        id: column
        width: parent.width
        Repeater {
            model: 6
            Rectangle { width: 300; height: 200 }
        }
        Rectangle {
            objectName: "field"
            width: 300
            height: 60
            activeFocusOnTab: true
            Component.onCompleted: forceActiveFocus()
        }
    }
})"_s);
    drawFrame();
    ASSERT_EQ(focused(), u"field"_s);
    EXPECT_TRUE(liesInView(item(u"field"_s), item(u"view"_s)));
}

// A press on a control half out of sight takes the keyboard there and clicks it: the view stays.
TEST_F(ScrollFollowsFocusTest, APointerPressLeavesTheViewWhereItIs) {
    show(
        uR"(
Flickable {
    objectName: "view"
    anchors.fill: parent
    contentHeight: 1000
    ScrollFollowsFocus.enabled: true
    MouseArea {
        objectName: "button"
        property int clicks: 0
        y: 360
        width: 300
        height: 100
        activeFocusOnTab: true
        onPressed: forceActiveFocus()
        onClicked: ++clicks
    }
})"_s);
    QTest::mouseClick(_window.get(), Qt::LeftButton, {}, QPoint(150, 380));
    EXPECT_EQ(focused(), u"button"_s);
    EXPECT_EQ(item(u"button"_s)->property("clicks").toInt(), 1);
    drawFrame();
    EXPECT_EQ(item(u"view"_s)->property("contentY").toDouble(), 0);
}

}  // namespace
