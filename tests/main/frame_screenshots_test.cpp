// Pictures of the window frame in light, dark, dark AMOLED and Persian, taken on a real X
// server (Xvfb) and saved into the build's test-output folder for people to look at. They are
// not compared pixel by pixel; the test checks that each picture shows the frame it asked for.

#include "qml_harness.h"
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

}  // namespace
