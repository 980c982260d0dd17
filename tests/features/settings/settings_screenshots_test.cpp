// Pictures of the settings screen on a real X server (Xvfb), saved into the build's test-output
// folder for people to look at: its top, middle and bottom at 1280x800 and 400x700, in light,
// dark and Persian, with the tool cards showing an installed yt-dlp that has an update and the
// system's FFmpeg, as on Linux; and the banner of a reset that failed. Each picture is checked to
// show the page's background.

#include "screen_look.h"
#include "settings_page_fixture.h"

#include "controls/notifications/app_notification_center.h"
#include "features/settings/app_reset_flow.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;

namespace {

class SettingsScreenshots : public SettingsPageFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        SettingsPageFixture::SetUp();
        installYtDlp("2025.03.10");
        publishYtDlp("2025.04.01");
    }
    bool systemFFmpeg() const override { return true; }

    void take(const ScreenLook& shot, QSize size, const AppAppearanceSettings& appearance = stillPictures()) {
        applyScreenLook(shot.mode, shot.language, AppThemeColor::violet, appearance);
        await(root().appLocale()->setLocale(shot.language, false));
        show(size);
        ASSERT_NE(_window, nullptr);
        QQuickItem* scroll = item(u"settingsScroll"_s);
        ASSERT_NE(scroll, nullptr);
        // The tool cards have read their versions.
        ASSERT_TRUE(
            test_support::waitUntil([&] { return item(u"checkSpinner"_s) && !item(u"checkSpinner"_s)->isVisible(); },
                                    std::chrono::milliseconds(10000)));
        const double range = scroll->property("contentHeight").toDouble() - scroll->height();
        const std::pair<const char*, double> places[] = {{"top", 0}, {"middle", range / 2}, {"bottom", range}};
        for (const auto& [place, y] : places) {
            scroll->setProperty("contentY", y);
            const QString name =
                u"settings-%1-%2x%3-%4"_s.arg(shot.name).arg(size.width()).arg(size.height()).arg(QLatin1String(place));
            expectPage(saveShot(name), name);
        }
        _window.reset();
    }
};

TEST_F(SettingsScreenshots, TopMiddleAndBottomInLightDarkAndPersian) {
    for (const ScreenLook& shot : standardLooks()) {
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            take(shot, size);
        }
    }
}

// German, whose words are long, with text at 130 %: nothing cut, no labels running together.
TEST_F(SettingsScreenshots, GermanWithLargeText) {
    for (const QSize size : {QSize(1280, 800), QSize(420, 760)}) {
        take({u"german-130"_s, AppThemeMode::light, AppLocaleOption::german}, size,
             stillPictures().copyWith({.textScale = 1.3}));
    }
}

// The banner of a reset that failed part-way, its error naming a real path: the error keeps to the
// banner's three lines and the restart it asks for stands whole beneath them, in every look and
// in German, on a narrow window.
TEST_F(SettingsScreenshots, AFailedResetAsksForARestartBeneathItsError) {
    QList<ScreenLook> looks = standardLooks();
    looks.append({u"german"_s, AppThemeMode::light, AppLocaleOption::german});
    for (const ScreenLook& shot : looks) {
        applyScreenLook(shot.mode, shot.language, AppThemeColor::violet, stillPictures());
        await(root().appLocale()->setLocale(shot.language, false));
        show({420, 760});
        ASSERT_NE(_window, nullptr);
        auto* flow = page()->findChild<AppResetFlow*>();
        ASSERT_NE(flow, nullptr);
        emit flow->notice(
            u"Failed to reset app: Could not remove app data after 3 attempts: Permission denied, "
            u"path = '/home/morgan/.local/share/KovraDownloader/tools/ffmpeg/ffprobe'\n"
            u"Still on disk: /home/morgan/.local/share/KovraDownloader"_s,
            u"Settings"_s, AppNotificationKind::error, u"Restart Tavrane to finish the reset."_s);
        ASSERT_TRUE(
            test_support::waitUntil([] { return AppNotificationCenter::instance()->shownBanner() != nullptr; }));
        settle();
        const QString name = u"settings-failed-reset-%1-420x760"_s.arg(shot.name);
        expectPage(saveShot(name), name);
        _window.reset();
    }
}

}  // namespace
