// Pictures of the main scaffold at the widths of its three layouts (extended rail, rail,
// floating bar) in light, dark and Persian, of a pushed page, and of the floating bar's blur
// over a busy page, taken under Xvfb into the build's test-output folder for people to look at.

#include "qml_harness.h"
#include "screen_look.h"
#include "main/app_composition.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString outputFolder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");

struct Look {
    const char* name;
    AppThemeMode mode;
    AppLocaleOption language;
};

void apply(const Look& look) {
    applyScreenLook(look.mode, look.language, AppThemeColor::violet, stillPictures());
}

void save(QQuickWindow* window, const QString& name) {
    QTest::qWait(200);
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull()) << name;
    ASSERT_TRUE(image.save(u"%1/%2.png"_s.arg(outputFolder, name))) << name;
}

TEST(FrameScreenshots, RouterScaffoldLayouts) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    ASSERT_TRUE(QDir().mkpath(outputFolder));
    for (const Look& look : {Look{"light", AppThemeMode::light, AppLocaleOption::english},
                             Look{"dark", AppThemeMode::dark, AppLocaleOption::english},
                             Look{"persian", AppThemeMode::light, AppLocaleOption::persian}}) {
        apply(look);
        for (const QSize size : {QSize(1280, 800), QSize(900, 700), QSize(400, 700)}) {
            AppComposition root(AppServices::processWide());
            QmlHarness harness;
            std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness.create(uR"(
Window {
    width: %1; height: %2; visible: true; color: Theme.scaffoldBackground
    Item {
        anchors.fill: parent
        LayoutMirroring.enabled: Localization.isRtl
        LayoutMirroring.childrenInherit: true
        AppRouterView { anchors.fill: parent }
    }
})"_s.arg(size.width()).arg(size.height())).release()));
            ASSERT_NE(window, nullptr) << harness.warnings().join(u'\n');
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            const QString stem = u"router-%1x%2-%3"_s.arg(size.width()).arg(size.height()).arg(QLatin1String(look.name));
            root.router()->go(u"/history"_s);
            save(window.get(), stem);
            if (size.width() < 760) {
                QWheelEvent down(QPointF(200, 300), window->mapToGlobal(QPointF(200, 300)), {}, QPoint(0, -120),
                                 Qt::NoButton, {}, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(window.get(), &down);
                save(window.get(), stem + u"-collapsed"_s);
            }
            root.router()->push(u"/ytdlp-settings"_s);
            save(window.get(), stem + u"-ytdlp-settings"_s);
            root.router()->go(u"/nowhere?x=1"_s);
            save(window.get(), stem + u"-not-found"_s);
            EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
        }
    }
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
}

// The floating bar over a colourful page: blurred behind it, and opaque with reduced
// transparency.
TEST(FrameScreenshots, FloatingBarOverABusyPage) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    ASSERT_TRUE(QDir().mkpath(outputFolder));
    for (const bool reduced : {false, true}) {
        ThemeInputs inputs;
        inputs.mode = AppThemeMode::light;
        inputs.color = AppThemeColor::oceanSunset;
        inputs.appearance = AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced, .reduceTransparency = reduced});
        ThemeController::instance()->setInputs(inputs);
        QmlHarness harness;
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness.create(uR"(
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
})"_s).release()));
        ASSERT_NE(window, nullptr) << harness.warnings().join(u'\n');
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        save(window.get(), reduced ? u"floating-bar-reduced-transparency"_s : u"floating-bar-blurred"_s);
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
    }
    ThemeController::instance()->setInputs({});
}

}  // namespace
