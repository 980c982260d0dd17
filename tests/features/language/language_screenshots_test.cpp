// Pictures of the language screen on a real X server (Xvfb), saved into the build's test-output
// folder for people to look at: the first start at three window sizes in light, dark and
// Persian, and the settings page once. Each picture is checked to show the page's background.

#include "language_page_fixture.h"
#include "screen_look.h"

#include "core/theme/theme_controller.h"
#include "state/app_locale_notifier.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QGuiApplication>
#include <QImage>

using namespace Qt::StringLiterals;
using test_support::await;

namespace {

class LanguageScreenshots : public LanguagePageFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        LanguagePageFixture::SetUp();
    }

    void take(const ScreenLook& shot, bool isFirstRun, QSize size, const QString& name) {
        applyScreenLook(shot.mode, shot.language);
        await(locale().setLocale(shot.language, false));
        show(isFirstRun, size);
        ASSERT_NE(_window, nullptr);
        const QImage image = saveShot(u"language-"_s + name);
        expectPage(image, name);
        const QColor corner = image.pixelColor(2, image.height() - 3);
        EXPECT_EQ(corner.rgb(), ThemeController::instance()->scaffoldBackground().rgb()) << name;
    }
};

TEST_F(LanguageScreenshots, FirstStartInLightDarkAndPersian) {
    for (const ScreenLook& shot : standardLooks()) {
        for (const QSize size : {QSize(1280, 800), QSize(900, 700), QSize(400, 700)}) {
            take(shot, true, size, u"first-run-%1-%2x%3"_s.arg(shot.name).arg(size.width()).arg(size.height()));
        }
    }
}

TEST_F(LanguageScreenshots, SettingsPage) {
    take(ScreenLook{u"light"_s, AppThemeMode::light, AppLocaleOption::german}, false, QSize(900, 700),
         u"settings-german"_s);
}

}  // namespace
