// The frameless window: its title bar buttons, the frame's square and focus looks, the title
// bar's left-to-right layout, language changes without restart and interface scaling.

#include "main/app_composition.h"
#include "qml_harness.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "support/await.h"
#include "support/qt_waits.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a new AppWindow. A fatal failure in SetUp() keeps gtest from running the test
// body, so the tests use `_window` and `_frame` without checking them.
class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override {
        _window.reset(qobject_cast<QQuickWindow*>(_harness.create(u"AppWindow { visible: true }"_s).release()));
        ASSERT_NE(_window, nullptr) << _harness.warnings().join(u'\n');
        ASSERT_TRUE(test_support::waitForExposed(_window.get()));
        _frame = _window->findChild<QQuickItem*>(u"windowFrame"_s);
        ASSERT_NE(_frame, nullptr);
    }

    void TearDown() override {
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        ThemeController::instance()->setInputs({});
        EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n');
    }

    // The item of that name in the visual tree (Repeater delegates included).
    QQuickItem* item(const QString& name) const { return findItem(_window->contentItem(), name); }

    // Searches depth first through childItems() and returns the first match, or null.
    // QObject::findChild() follows object ownership instead, which need not match the visual
    // parent.
    static QQuickItem* findItem(QQuickItem* root, const QString& name) {
        if (root->objectName() == name) {
            return root;
        }
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = findItem(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // The item must exist, as the result of the lookup is not checked. The position is computed
    // anew on each call, so it stays right after the window changes size: an item 40 wide whose
    // left edge is at scene x 100 gives 120.
    QPoint centreOf(const QString& name) const {
        QQuickItem* target = item(name);
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    void click(const QString& name) { QTest::mouseClick(_window.get(), Qt::LeftButton, {}, centreOf(name)); }

    // The root component reads the run's holders, as it does in the program.
    AppComposition _root{AppServices::processWide()};
    // Members are destroyed in reverse order: the window first, then the harness that made it,
    // then the root that the interface reads. Reordering them would break that.
    QmlHarness _harness;
    std::unique_ptr<QQuickWindow> _window;
    QQuickItem* _frame = nullptr;
};

// The fixture sets nothing but `visible`, so the title, flags and sizes checked here are
// AppWindow's own defaults.
TEST_F(WindowFrame, OpensFramelessWithTheProductTitle) {
    EXPECT_EQ(_window->title(), u"Tavrane"_s);
    EXPECT_TRUE(_window->flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(_window->minimumSize(), QSize(360, 600));
    EXPECT_EQ(_window->size(), QSize(1120, 760));
}

// The frame keeps a margin of 10 around the interface while windowed and gives it up when
// maximized. The same button item serves both states, so `maximize` stays valid while its label
// and icon change.
TEST_F(WindowFrame, MaximizeButtonTogglesAndRelabels) {
    QQuickItem* maximize = item(u"maximizeButton"_s);
    EXPECT_EQ(maximize->property("label").toString(), u"Maximize"_s);
    EXPECT_DOUBLE_EQ(_frame->property("outerMargin").toDouble(), 10.0);

    click(u"maximizeButton"_s);
    // The window system applies the new state in its own time, so the visibility is waited for
    // before the frame's properties are read.
    ASSERT_TRUE(test_support::waitUntil([&] { return _window->visibility() == QWindow::Maximized; }));
    EXPECT_TRUE(_frame->property("maximized").toBool());
    EXPECT_TRUE(_frame->property("square").toBool());
    EXPECT_DOUBLE_EQ(_frame->property("outerMargin").toDouble(), 0.0);
    EXPECT_EQ(maximize->property("label").toString(), u"Restore"_s);
    EXPECT_EQ(maximize->property("iconName").toString(), u"filter_none"_s);

    // click() looks up the centre again; the button has moved with the maximized window's right
    // edge.
    click(u"maximizeButton"_s);
    ASSERT_TRUE(test_support::waitUntil([&] { return _window->visibility() == QWindow::Windowed; }));
    EXPECT_FALSE(_frame->property("square").toBool());
    EXPECT_EQ(maximize->property("label").toString(), u"Maximize"_s);
}

TEST_F(WindowFrame, DoubleClickOnTheTitleTogglesMaximized) {
    // A point in the title bar's own coordinates, mapped to the window.
    const QPoint title = item(u"titleBar"_s)->mapToScene(QPointF(60, 22)).toPoint();
    QTest::mouseMove(_window.get(), title + QPoint(1, 0));
    QTest::mouseDClick(_window.get(), Qt::LeftButton, {}, title);
    ASSERT_TRUE(test_support::waitUntil([&] { return _window->visibility() == QWindow::Maximized; }));
    // Waits out the double-click interval so that the next press starts a new double click and is
    // not counted with the previous one: an interval of 400 ms makes this 450 ms.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    // The bar lies elsewhere in the window once the frame's margin has gone, so the point is
    // mapped again.
    const QPoint again = item(u"titleBar"_s)->mapToScene(QPointF(60, 22)).toPoint();
    QTest::mouseDClick(_window.get(), Qt::LeftButton, {}, again);
    ASSERT_TRUE(test_support::waitUntil([&] { return _window->visibility() == QWindow::Windowed; }));
}

// A grip's name ends in the number of its Qt::Edges value: LeftEdge is 2, and RightEdge (4) with
// BottomEdge (8) makes 12, so the two looked up are "resizeGrip2" and "resizeGrip12".
TEST_F(WindowFrame, EdgesOfferResizeGripsOnlyWhileNotSquare) {
    EXPECT_NE(item(u"resizeGrip"_s + QString::number(int(Qt::LeftEdge))), nullptr);
    EXPECT_NE(item(u"resizeGrip"_s + QString::number(int(Qt::RightEdge) | int(Qt::BottomEdge))), nullptr);
    _window->showMaximized();
    ASSERT_TRUE(test_support::waitUntil([&] { return _frame->property("square").toBool(); }));
    // Gives the interface a pass of events to take the grips out of the visual tree, since the
    // wait ends as soon as `square` changes.
    QCoreApplication::processEvents();
    EXPECT_EQ(item(u"resizeGrip"_s + QString::number(int(Qt::LeftEdge))), nullptr);
}

// `square` holds for a maximized and for a full-screen window, whereas the label turns to
// "Restore" for a maximized one alone.
TEST_F(WindowFrame, FullScreenIsSquareButKeepsTheMaximizeLabel) {
    _window->showFullScreen();
    ASSERT_TRUE(test_support::waitUntil([&] { return _frame->property("fullScreen").toBool(); }));
    EXPECT_TRUE(_frame->property("square").toBool());
    EXPECT_EQ(item(u"maximizeButton"_s)->property("label").toString(), u"Maximize"_s);
}

TEST_F(WindowFrame, MinimizeAndCloseButtons) {
    click(u"minimizeButton"_s);
    ASSERT_TRUE(test_support::waitUntil([&] { return _window->visibility() == QWindow::Minimized; }));
    // Brings the window back before the close button is tried, as a minimized window is no target
    // for a click.
    _window->showNormal();
    ASSERT_TRUE(test_support::waitUntil([&] { return _window->visibility() == QWindow::Windowed; }));

    QSignalSpy closing(_window.get(), &QQuickWindow::closing);
    click(u"closeButton"_s);
    // The simulated click is delivered before mouseClick() returns, so the signal can be counted
    // at once.
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(WindowFrame, CloseButtonTurnsErrorColouredOnHover) {
    QQuickItem* close = item(u"closeButton"_s);
    QQuickItem* minimize = item(u"minimizeButton"_s);
    const QColor error = ThemeController::instance()->current().colors.error;
    // Stops one pixel short of the centre first, so that the next move is a real change of
    // position and raises a hover event even if the pointer was already there.
    QTest::mouseMove(_window.get(), centreOf(u"closeButton"_s) - QPoint(1, 1));
    QTest::mouseMove(_window.get(), centreOf(u"closeButton"_s));
    ASSERT_TRUE(test_support::waitUntil([&] { return close->property("hovered").toBool(); }));
    EXPECT_EQ(close->property("color").value<QColor>(), QColor::fromRgba(error.rgba()));

    QTest::mouseMove(_window.get(), centreOf(u"minimizeButton"_s));
    ASSERT_TRUE(test_support::waitUntil([&] { return minimize->property("hovered").toBool(); }));
    EXPECT_FALSE(close->property("hovered").toBool());
    // The ordinary hover look is a nearly transparent layer rather than a solid colour. The
    // tolerance covers rounding to 8 bits: 0.08 of 255 is 20.4, stored as 20, which reads back as
    // about 0.078.
    EXPECT_NEAR(minimize->property("color").value<QColor>().alphaF(), 0.08, 0.01);
}

// Measures the drawn pixels rather than the layout, since a glyph can sit off centre inside a
// correctly placed item. It checks the vertical position only.
TEST_F(WindowFrame, EveryWindowButtonGlyphIsCentredInItsButton) {
    const QImage image = _window->grabWindow();
    ASSERT_FALSE(image.isNull());
    // The grabbed image is in device pixels while items are in logical ones, so positions are
    // multiplied by the ratio: at 1.5 a button at x 100 starts at pixel 150.
    const qreal ratio = image.devicePixelRatio();
    for (const QString& name : {u"minimizeButton"_s, u"maximizeButton"_s, u"closeButton"_s}) {
        QQuickItem* button = item(name);
        const QRect box = QRectF(button->mapToScene(QPointF(0, 0)) * ratio, button->size() * ratio).toRect();
        // The glyph is every pixel that differs from the button's own background.
        const QRgb background = image.pixel(box.topLeft() + QPoint(2, 2));
        // The bounds start crossed over, top at the box's last row and bottom at its first, so
        // that the first differing pixel sets both. With no glyph they stay crossed, and the
        // ASSERT_LE below reports it.
        int top = box.bottom();
        int bottom = box.top();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (image.pixel(x, y) != background) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        ASSERT_LE(top, bottom) << name << ": no glyph drawn";
        // The allowance is 1.5 logical pixels, which is 3 device pixels at a ratio of 2. It also
        // absorbs QRect::center() rounding down: rows 0 to 39 give 19, not 19.5.
        EXPECT_NEAR((top + bottom) / 2.0, box.center().y(), 1.5 * ratio) << name;
    }
}

TEST_F(WindowFrame, PressingAndLeavingAButtonRunsNothing) {
    QQuickItem* close = item(u"closeButton"_s);
    QSignalSpy closing(_window.get(), &QQuickWindow::closing);
    QTest::mouseMove(_window.get(), centreOf(u"closeButton"_s));
    QTest::mousePress(_window.get(), Qt::LeftButton, {}, centreOf(u"closeButton"_s));
    EXPECT_TRUE(close->property("pressed").toBool());
    // Leaving with the button held must drop the pressed state. The release then lands on the
    // minimize button, which was never pressed, so it must not run either: the window has to stay
    // both open and windowed.
    QTest::mouseMove(_window.get(), centreOf(u"minimizeButton"_s));
    EXPECT_FALSE(close->property("pressed").toBool());
    EXPECT_FALSE(close->property("hovered").toBool());
    QTest::mouseRelease(_window.get(), Qt::LeftButton, {}, centreOf(u"minimizeButton"_s));
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(_window->visibility(), QWindow::Windowed);
}

TEST_F(WindowFrame, InactiveWindowGetsTheQuietLook) {
    QQuickItem* titleBar = item(u"titleBar"_s);
    const ColorRoles& colors = ThemeController::instance()->current().colors;
    EXPECT_TRUE(_frame->property("focused").toBool());
    EXPECT_EQ(titleBar->property("color").value<QColor>().rgba(), colors.surfaceContainerHigh);

    // A second window takes the activation away, which is what makes the frame lose its focus
    // look.
    QWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(test_support::waitUntil([&] { return !_frame->property("focused").toBool(); }));
    // The colour has its own wait because it may reach its final value later than the `focused`
    // flag changes.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return titleBar->property("color").value<QColor>().rgba() == colors.surfaceContainer; }));

    _window->requestActivate();
    ASSERT_TRUE(test_support::waitUntil([&] { return _frame->property("focused").toBool(); }));
}

TEST_F(WindowFrame, TitleBarStaysLeftToRightInPersianWhileTheInterfaceMirrors) {
    LocalizationController::instance()->setOption(AppLocaleOption::persian);
    QCoreApplication::processEvents();
    // With the title bar mirrored, the close button would stand to the left of the minimize
    // button.
    EXPECT_LT(centreOf(u"minimizeButton"_s).x(), centreOf(u"closeButton"_s).x());
    // Ties the close button to the right edge as well: in a window 1120 wide its centre must lie
    // beyond 1060.
    EXPECT_GT(centreOf(u"closeButton"_s).x(), _window->width() - 60);
    QQuickItem* viewport = item(u"interfaceViewport"_s);
    QQmlExpression mirrored(qmlContext(viewport), viewport, u"LayoutMirroring.enabled"_s);  // inherited from the window
    EXPECT_TRUE(mirrored.evaluate().toBool());
    QQuickItem* titleBar = item(u"titleBar"_s);
    // `LayoutMirroring` is an attached property, so it is read through an expression, as for the
    // viewport. The title bar must switch off the mirroring that the viewport inherits.
    QQmlExpression titleMirrored(qmlContext(titleBar), titleBar, u"LayoutMirroring.enabled"_s);
    EXPECT_FALSE(titleMirrored.evaluate().toBool());
}

// Dialogs and sheets open in the window's overlay, beside the mirrored interface: their content
// lays out right to left as well.
TEST(WindowPopups, LayOutRightToLeftInPersian) {
    // Without the fixture the test has to make its own root and harness, and to put language and
    // theme back itself at the end.
    AppComposition root{AppServices::processWide()};
    QmlHarness harness;
    ThemeInputs inputs;
    // Reduced motion lets the popups reach their final place without a transition, so positions
    // can be read as soon as they are opened.
    inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced});
    ThemeController::instance()->setInputs(inputs);
    LocalizationController::instance()->setOption(AppLocaleOption::persian);
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness
                                                                         .create(uR"(
        AppWindow {
            visible: true
            AppDialog {
                objectName: "dialog"
                Row { Item { objectName: "dialogFirst"; width: 40; height: 10 } Item { width: 40; height: 10 } }
            }
            AppBottomSheet {
                objectName: "sheet"
                Row { Item { objectName: "sheetFirst"; width: 40; height: 10 } Item { width: 40; height: 10 } }
            }
        })"_s)
                                                                         .release()));
    ASSERT_NE(window, nullptr) << harness.warnings().join(u'\n');
    ASSERT_TRUE(test_support::waitForExposed(window.get()));
    for (const QString& name : {u"dialog"_s, u"sheet"_s}) {
        QObject* popup = window->findChild<QObject*>(name);
        ASSERT_NE(popup, nullptr);
        QMetaObject::invokeMethod(popup, "open");
        ASSERT_TRUE(test_support::waitUntil([&] { return popup->property("opened").toBool(); })) << name;
        QQuickItem* first = window->findChild<QQuickItem*>(name + u"First"_s);
        ASSERT_NE(first, nullptr);
        // The row holds two items of width 40. Left to right the first one would be at x 0;
        // mirrored, the second takes 0 and the first stands at 40.
        EXPECT_EQ(first->x(), 40) << name << ": the first item stands on the right";
        // The popup must be fully gone before the next one opens, so that they are tested one at a
        // time.
        QMetaObject::invokeMethod(popup, "close");
        ASSERT_TRUE(test_support::waitUntil([&] { return !popup->property("visible").toBool(); }));
    }
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
}

// A sheet lies within the part of the window the interface fills, at full size and at 420 px:
// never over the frame's margins, its shadow or its title bar, and flush with the interface's
// bottom edge; a sheet that is not scroll-controlled takes at most half of that height.
TEST(WindowPopups, SheetsStayWithinTheInterfaceAtFullAndNarrowSize) {
    AppComposition root{AppServices::processWide()};
    QmlHarness harness;
    ThemeInputs inputs;
    inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced});
    ThemeController::instance()->setInputs(inputs);
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness
                                                                         .create(uR"(
        AppWindow {
            visible: true
            AppBottomSheet { objectName: "tall"; isScrollControlled: true; Item { implicitHeight: 2000 } }
            AppBottomSheet { objectName: "half"; Item { implicitHeight: 2000 } }
        })"_s)
                                                                         .release()));
    ASSERT_NE(window, nullptr) << harness.warnings().join(u'\n');
    ASSERT_TRUE(test_support::waitForExposed(window.get()));
    // The window is resized while it lives, so the sheets must follow a change of size and not
    // just the size at creation.
    for (const QSize size : {QSize(1120, 760), QSize(420, 760)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        QQuickItem* viewport = window->findChild<QQuickItem*>(u"interfaceViewport"_s);
        const QRectF interface(viewport->mapToScene(QPointF(0, 0)), viewport->size());
        // `popupArea` is the area the popups are meant to keep to; it is first checked against
        // where the viewport really lies, because the limits below rest on it.
        ASSERT_EQ(window->property("popupArea").toRectF(), interface) << size.width();
        // Both sheets hold content 2000 high, far more than the window's 760, so each is pushed to
        // its own height limit.
        for (const QString& name : {u"tall"_s, u"half"_s}) {
            QObject* sheet = window->findChild<QObject*>(name);
            QMetaObject::invokeMethod(sheet, "open");
            ASSERT_TRUE(test_support::waitUntil([&] { return sheet->property("opened").toBool(); })) << name;
            // What shows of the sheet: the drawer less the strip it leaves empty at the bottom.
            const QRectF shown(sheet->property("x").toReal(), sheet->property("y").toReal(),
                               sheet->property("width").toReal(),
                               sheet->property("height").toReal() - sheet->property("bottomInset").toReal());
            EXPECT_GE(shown.left(), interface.left()) << name << " at " << size.width();
            EXPECT_LE(shown.right(), interface.right()) << name << " at " << size.width();
            EXPECT_GE(shown.top(), interface.top()) << name << " at " << size.width();
            // The bottom edge is compared from both sides: a sheet may neither run past the
            // interface nor float above its lower edge by more than half a pixel.
            EXPECT_NEAR(shown.bottom(), interface.bottom(), 0.5) << name << " at " << size.width();
            if (name == u"half"_s) {
                // With an interface 700 high, for example, the sheet may show 350.5 at most; the
                // half pixel allows for rounding.
                EXPECT_LE(shown.height(), interface.height() / 2 + 0.5) << size.width();
            }
            QMetaObject::invokeMethod(sheet, "close");
            ASSERT_TRUE(test_support::waitUntil([&] { return !sheet->property("visible").toBool(); })) << name;
        }
    }
    ThemeController::instance()->setInputs({});
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
}

// Dialogs and menus keep within the part of the window the interface fills, at full size and at
// 420 px: a dialog whose content asks for more width stays 16 inside it and wraps its heading, and
// a menu opened at the interface's bottom corner stays 8 inside it, clear of the frame's edge.
TEST(WindowPopups, DialogsAndMenusKeepAMarginWithinTheInterface) {
    // The menu's parent item sits in the bottom right corner of `popupArea` and the menu asks to
    // open below it, so it would lie outside the interface unless it is moved back. The dialog's
    // content asks for a width of 520, which with a margin of 16 on both sides needs 552 and
    // cannot fit into 420.
    AppComposition root{AppServices::processWide()};
    QmlHarness harness;
    ThemeInputs inputs;
    inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced});
    ThemeController::instance()->setInputs(inputs);
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness
                                                                         .create(uR"(
        AppWindow {
            id: window
            visible: true
            AppDialog {
                objectName: "dialog"
                heading: "Remove 12 downloads from this library?"
                Item { implicitWidth: 520; implicitHeight: 40 }
            }
            Item {
                objectName: "corner"
                x: window.popupArea.x + window.popupArea.width - width
                y: window.popupArea.y + window.popupArea.height - height
                width: 40
                height: 40
                AppMenu {
                    objectName: "menu"
                    y: parent.height
                    AppMenuItem { text: "View details" }
                    AppMenuItem { text: "Open file" }
                    AppMenuItem { text: "Copy source link" }
                    AppMenuSeparator {}
                    AppMenuItem { text: "Remove…" }
                }
            }
        })"_s)
                                                                         .release()));
    ASSERT_NE(window, nullptr) << harness.warnings().join(u'\n');
    ASSERT_TRUE(test_support::waitForExposed(window.get()));
    // Writes an area as "x,y widthxheight" for the failure message.
    const auto placeOf = [](const QRectF& area) {
        return u"%1,%2 %3x%4"_s.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).toStdString();
    };
    for (const QSize size : {QSize(1120, 760), QSize(420, 760)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        const QRectF interface = window->property("popupArea").toRectF();
        for (const auto& [name, margin] : {std::pair{u"dialog"_s, 16.0}, std::pair{u"menu"_s, 8.0}}) {
            QObject* popup = window->findChild<QObject*>(name);
            ASSERT_NE(popup, nullptr);
            QMetaObject::invokeMethod(popup, "open");
            ASSERT_TRUE(test_support::waitUntil([&] { return popup->property("opened").toBool(); })) << name;
            // Another pass of events after `opened`, so that a late change of layout or position
            // is in the measured place.
            QCoreApplication::processEvents();
            // The content item leaves out the popup's padding, header and footer. Its parent is
            // the item that spans the whole popup, so that one is measured, in scene coordinates
            // like `popupArea`.
            QQuickItem* shown = qvariant_cast<QQuickItem*>(popup->property("contentItem"))->parentItem();
            const QRectF place = shown->mapRectToScene(shown->boundingRect());
            // Shrinks the interface by the margin less half a pixel on all four sides and requires
            // the popup to lie inside: for the dialog's 16 that is 15.5 per side, so a rounding
            // error passes and a missing margin does not.
            EXPECT_TRUE(interface.adjusted(margin - 0.5, margin - 0.5, 0.5 - margin, 0.5 - margin).contains(place))
                << name << " at " << size.width() << " lies at " << placeOf(place) << " in " << placeOf(interface);
            if (name == u"dialog"_s) {
                auto* heading = qvariant_cast<QQuickItem*>(popup->property("header"));
                EXPECT_FALSE(heading->property("truncated").toBool()) << size.width();
                // The heading must take several lines in the narrow window and exactly one in the
                // wide one: the right-hand side is true at 420 and false at 1120. The check above
                // rules out that it was shortened with an ellipsis instead.
                EXPECT_EQ(heading->property("lineCount").toInt() > 1, size.width() < 500) << size.width();
            }
            QMetaObject::invokeMethod(popup, "close");
            ASSERT_TRUE(test_support::waitUntil([&] { return !popup->property("visible").toBool(); })) << name;
        }
    }
    ThemeController::instance()->setInputs({});
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
}

// One existing text item has to follow both language changes. No events are handled in between, so
// the new text must be there as soon as setOption() returns.
TEST_F(WindowFrame, TextsRetranslateWhenTheLanguageChanges) {
    auto text = _harness.create(u"AppText { english: \"Home\" }"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), u"Home"_s);
    LocalizationController::instance()->setOption(AppLocaleOption::persian);
    EXPECT_EQ(text->property("text").toString(), u"خانه"_s);
    // The font family stays the same for Persian; a language change alone must not swap it.
    EXPECT_EQ(ThemeController::instance()->fontFamily(), u"Roboto"_s);
    LocalizationController::instance()->setOption(AppLocaleOption::german);
    EXPECT_EQ(text->property("text").toString(), u"Start"_s);
}

// The logical size is the real size divided by the scale, so that the content, laid out at that
// size and drawn scaled, fills the viewport again.
TEST(InterfaceScaledViewport, LaysOutLargerAndShrinksToFit) {
    QmlHarness harness;
    struct Case {
        double scale;
        QSizeF logical;
        bool stretched;
    };
    // At 0.8 the sides are 1000 / 0.8 = 1250 and 700 / 0.8 = 875. 1.0005 counts as no scaling:
    // dividing would give about 999.5, well outside the tolerance of 0.01. 0.3 is held at 0.5,
    // which gives 2000 by 1400 and not 3333 by 2333.
    for (const Case& c : {Case{0.8, {1250, 875}, true}, Case{1.0005, {1000, 700}, false},
                          Case{1.2, {1000 / 1.2, 700 / 1.2}, true}, Case{0.3, {2000, 1400}, true}}) {
        auto viewport = harness.create(
            QStringLiteral("InterfaceScaledViewport { width: 1000; height: 700; interfaceScale: %1 }").arg(c.scale));
        ASSERT_NE(viewport, nullptr);
        const QSizeF logical = viewport->property("logicalSize").toSizeF();
        EXPECT_NEAR(logical.width(), c.logical.width(), 0.01) << c.scale;
        EXPECT_NEAR(logical.height(), c.logical.height(), 0.01) << c.scale;
        EXPECT_EQ(viewport->property("stretched").toBool(), c.stretched) << c.scale;
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
}

}  // namespace
