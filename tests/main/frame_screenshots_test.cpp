// Pictures of the window frame in light, dark, dark AMOLED and Persian, taken on a real X
// server (Xvfb) and saved into the build's test-output folder for people to look at. They are
// not compared pixel by pixel; the test checks that each picture shows the frame it asked for.

#include "qml_harness.h"
#include "main/app_composition.h"
#include "support/qt_printing.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Shot {
    const char* name;
    AppThemeMode mode;
    AppLocaleOption language;
};

TEST(FrameScreenshots, LightDarkAmoledAndPersian) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    const QString folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The root component reads the run's holders, as it does in the program.
    AppComposition root(AppServices::processWide());
    for (const Shot& shot : {Shot{"light", AppThemeMode::light, AppLocaleOption::english},
                             Shot{"dark", AppThemeMode::dark, AppLocaleOption::english},
                             Shot{"amoled", AppThemeMode::darkAmoled, AppLocaleOption::english},
                             Shot{"persian", AppThemeMode::light, AppLocaleOption::persian}}) {
        LocalizationController::instance()->setOption(shot.language);
        ThemeInputs inputs;
        inputs.mode = shot.mode;
        inputs.color = AppThemeColor::violet;
        inputs.rightToLeft = app_locale::isRtl(shot.language);
        ThemeController::instance()->setInputs(inputs);

        QmlHarness harness;
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness.create(QStringLiteral("Main {}")).release()));
        ASSERT_NE(window, nullptr) << harness.warnings().join(QLatin1Char('\n'));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(300);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull()) << shot.name;
        const QString path = QStringLiteral("%1/window-frame-%2.png").arg(folder, QLatin1String(shot.name));
        ASSERT_TRUE(image.save(path)) << path;

        // The middle of the title bar and of the interface show the theme's colours.
        const ThemeController* theme = ThemeController::instance();
        const QColor titleBar = image.pixelColor(image.width() / 2, int(30 * image.devicePixelRatio()));
        EXPECT_EQ(titleBar.rgb(), QColor::fromRgba(theme->current().colors.surfaceContainerHigh).rgb()) << shot.name;
        const QColor body = image.pixelColor(image.width() / 8, image.height() / 2);
        EXPECT_EQ(body.rgb(), theme->scaffoldBackground().rgb()) << shot.name;
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n'));
    }
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ThemeController::instance()->setInputs({});
}

// Our control set on one card, light and dark, for people to look at.
TEST(FrameScreenshots, ControlGallery) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
    }
    const QString folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [name, mode] : {std::pair{"light", AppThemeMode::light}, std::pair{"dark", AppThemeMode::dark}}) {
        ThemeInputs inputs;
        inputs.mode = mode;
        inputs.color = AppThemeColor::oceanSunset;
        ThemeController::instance()->setInputs(inputs);
        QmlHarness harness;
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(harness.create(QStringLiteral(R"(
Window {
    width: 720; height: 520; visible: true; color: Theme.scaffoldBackground
    AppCard {
        x: 20; y: 20; width: 680; height: 480
        Column {
            spacing: 14
            Row { spacing: 10
                AppButton { text: "Save" }
                AppButton { text: "Cancel"; kind: "tonal" }
                AppButton { text: "Retry"; kind: "outlined"; iconName: "refresh" }
                AppButton { text: "Clear"; kind: "text" }
                AppIconButton { iconName: "settings"; text: "Settings" }
            }
            Row { spacing: 10
                AppChip { text: "Video"; checked: true }
                AppChip { text: "Audio"; iconName: "music_note" }
                AppSwitch { checked: true }
                AppSwitch { checked: false }
            }
            AppSegmentedButton { labels: ["Light", "Dark", "System Default"]; currentIndex: 1 }
            AppTextField { label: "Media link"; width: 400 }
            AppTextField { label: "Proxy"; text: "socks9://"; errorText: "Format: protocol://host:port"; width: 400 }
            AppSlider { value: 0.4; width: 400 }
            Row { spacing: 16
                AppNavigationItem { text: "Home"; iconName: "home"; selected: true }
                AppNavigationItem { text: "History"; iconName: "history" }
                AppBrandMark { size: 48 }
                AppLocaleFlag { option: 1 }
                AppLocaleFlag { option: 7 }
            }
        }
    }
})")).release()));
        ASSERT_NE(window, nullptr) << harness.warnings().join(QLatin1Char('\n'));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(300);
        ASSERT_TRUE(window->grabWindow().save(QStringLiteral("%1/controls-%2.png").arg(folder, QLatin1String(name))));
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n'));
    }
    ThemeController::instance()->setInputs({});
}

}  // namespace
