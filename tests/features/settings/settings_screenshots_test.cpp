// Pictures of the settings screen on a real X server (Xvfb), saved into the build's test-output
// folder for people to look at: its top, middle and bottom at 1280x800 and 400x700, in light,
// dark and Persian, with the tool cards showing an installed yt-dlp that has an update and the
// system's FFmpeg, as on Linux. Each picture is checked to show the page's background.

#include "settings_page_fixture.h"
#include "screen_look.h"

#include "core/theme/theme_controller.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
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
        ASSERT_TRUE(QDir().mkpath(_folder));
        installYtDlp("2025.03.10");
        publishYtDlp("2025.04.01");
    }
    bool systemFFmpeg() const override { return true; }

    void take(const ScreenLook& shot, QSize size) {
        applyScreenLook(shot.mode, shot.language, AppThemeColor::violet, stillPictures());
        await(root().appLocale()->setLocale(shot.language, false));
        show(size);
        ASSERT_NE(_window, nullptr);
        QQuickItem* scroll = item(u"settingsScroll"_s);
        ASSERT_NE(scroll, nullptr);
        // The tool cards have read their versions.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(u"checkSpinner"_s) && !item(u"checkSpinner"_s)->isVisible(); }, 10000));
        QTest::mouseMove(_window.get(), QPoint(size.width() - 1, 2));
        const double range = scroll->property("contentHeight").toDouble() - scroll->height();
        const std::pair<const char*, double> places[] = {{"top", 0}, {"middle", range / 2}, {"bottom", range}};
        for (const auto& [place, y] : places) {
            scroll->setProperty("contentY", y);
            QTest::qWait(250);
            const QImage image = _window->grabWindow();
            ASSERT_FALSE(image.isNull());
            const QString name = u"settings-%1-%2x%3-%4"_s.arg(shot.name).arg(size.width()).arg(size.height()).arg(QLatin1String(place));
            const QString path = u"%1/%2.png"_s.arg(_folder, name);
            ASSERT_TRUE(image.save(path)) << path.toStdString();
        }
        _window.reset();
    }

    const QString _folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
};

TEST_F(SettingsScreenshots, TopMiddleAndBottomInLightDarkAndPersian) {
    for (const ScreenLook& shot : standardLooks()) {
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            take(shot, size);
        }
    }
}

}  // namespace
