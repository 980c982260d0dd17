// Pictures of the main scaffold at the widths of its three layouts (extended rail, rail,
// floating bar) in light, dark and Persian, of a pushed page, and of the floating bar's blur
// over a busy page, taken under Xvfb into the build's test-output folder for people to look at.

#include "main/app_composition.h"
#include "page_window.h"
#include "qml_harness.h"
#include "screen_look.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "support/qt_waits.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// One appearance to photograph; `name` becomes the last part of the picture's file name, so it has
// to differ between looks.
struct Look {
    const char* name;
    AppThemeMode mode;
    AppLocaleOption language;
};

// The accent colour is the same for each look, so the pictures differ by brightness, language and
// direction alone.
void apply(const Look& look) {
    applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
}

// The scaffold's picture: a page in its place, on the look's background.
void save(QQuickWindow* window, const QString& name) {
    PageWindow::expectPage(PageWindow::saveShot(window, name), window, name);
}

// Both controllers are singletons whose state outlives a test, so a look left in place would leak
// into the tests that run afterwards in the same process.
void backToDefaults() {
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
}

TEST(FrameScreenshots, RouterScaffoldLayouts) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    // Set up after the skip, so a skipped run changes nothing. The guard also runs when an ASSERT
    // below returns early.
    const auto restore = qScopeGuard(backToDefaults);
    for (const Look& look : {Look{"light", AppThemeMode::light, AppLocaleOption::english},
                             Look{"dark", AppThemeMode::dark, AppLocaleOption::english},
                             Look{"persian", AppThemeMode::light, AppLocaleOption::persian}}) {
        apply(look);
        // One size for each layout: 1280 is wide enough for the extended rail, 900 falls in the
        // range of the narrow rail, and 400 gets the floating bar.
        for (const QSize size : {QSize(1280, 800), QSize(900, 700), QSize(400, 700)}) {
            // Root, harness and window are made anew for each size. They are destroyed in reverse
            // order, so the window goes before its engine, and the engine before the root whose
            // router the views follow.
            AppComposition root(AppServices::processWide());
            QmlHarness harness;
            // The cast gives null when creation failed, and the assertion below then prints the
            // recorded errors. On success release() hands the object over to `window`.
            std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness
                                                                                 .create(uR"(
Window {
    width: %1; height: %2; visible: true; color: Theme.scaffoldBackground
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        AppRouterView { anchors.fill: parent }
    }
})"_s.arg(size.width())
                                                                                             .arg(size.height()))
                                                                                 .release()));
            ASSERT_NE(window, nullptr) << harness.warnings().join(u'\n');
            ASSERT_TRUE(test_support::waitForExposed(window.get()));
            const QString stem =
                u"router-%1x%2-%3"_s.arg(size.width()).arg(size.height()).arg(QLatin1String(look.name));
            root.router()->go(u"/history"_s);
            save(window.get(), stem);
            // Of the three sizes this holds for 400 alone, the one with a bar that collapses.
            if (size.width() < 760) {
                // One wheel notch downwards over the page, not over the bar: y 300 of 700 is well
                // above it.
                QWheelEvent down(QPointF(200, 300), window->mapToGlobal(QPointF(200, 300)), {}, QPoint(0, -120),
                                 Qt::NoButton, {}, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(window.get(), &down);
                save(window.get(), stem + u"-collapsed"_s);
            }
            // The push comes after the scaffold's own pictures because the pushed page covers the
            // scaffold. The go() further down closes that page again.
            root.router()->push(u"/ytdlp-settings"_s);
            save(window.get(), stem + u"-ytdlp-settings"_s);
            root.router()->go(u"/nowhere?x=1"_s);
            save(window.get(), stem + u"-not-found"_s);
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
        }
    }
}

// The floating bar over a colourful page: blurred behind it, and opaque with reduced
// transparency.
TEST(FrameScreenshots, FloatingBarOverABusyPage) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    const auto restore = qScopeGuard(backToDefaults);
    for (const bool reduced : {false, true}) {
        // Motion is reduced in both passes, so transparency is the one setting that differs
        // between the two pictures.
        ThemeInputs inputs;
        inputs.mode = AppThemeMode::light;
        inputs.color = AppThemeColor::oceanSunset;
        inputs.appearance =
            AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced, .reduceTransparency = reduced});
        ThemeController::instance()->setInputs(inputs);
        QmlHarness harness;
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness
                                                                             .create(uR"(
Window {
    width: 400; height: 300; visible: true
    Column {
        id: page
        anchors.fill: parent
        Repeater {
            model: 15
            Rectangle {
                width: 400; height: 20
                color: Qt.hsla(index / 15, 0.7, 0.5, 1)
                AppText { x: 20 + index * 7; english: "History"; color: "white" }
            }
        }
    }
    ScaffoldFloatingBar {
        x: 38; y: 226; width: 324; height: 64
        backdrop: page
        currentIndex: 1
    }
})"_s)
                                                                             .release()));
        ASSERT_NE(window, nullptr) << harness.warnings().join(u'\n');
        ASSERT_TRUE(test_support::waitForExposed(window.get()));
        const QImage image = PageWindow::saveShot(
            window.get(), reduced ? u"floating-bar-reduced-transparency"_s : u"floating-bar-blurred"_s);
        // Inside the bar, over two stripes of different colours: the same opaque surface (but for
        // its faint shading) with reduced transparency, the stripes showing through otherwise.
        const QColor upper = PageWindow::pixelAt(image, QPointF(112, 240));
        const QColor lower = PageWindow::pixelAt(image, QPointF(112, 280));
        // The largest difference in a single colour channel, so a change of hue counts even where
        // the other channels agree.
        const int apart = std::max({std::abs(upper.red() - lower.red()), std::abs(upper.green() - lower.green()),
                                    std::abs(upper.blue() - lower.blue())});
        // One comparison tests both passes: with reduced transparency the points may differ by at
        // most 6 of 255, and without it they have to differ by more.
        EXPECT_EQ(apart <= 6, reduced) << upper.name().toStdString() << " " << lower.name().toStdString();
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
    }
}

}  // namespace
