// Pictures of the yt-dlp settings screen on a real X server (Xvfb), saved into the build's
// test-output folder for people to look at: each tab wide and narrow, light, dark and Persian,
// with a refused text showing its message.

#include "yt_dlp_settings_page_fixture.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class YtDlpSettingsScreenshots : public YtDlpSettingsPageFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        YtDlpSettingsPageFixture::SetUp();
    }
};

TEST_F(YtDlpSettingsScreenshots, EveryTabWideAndNarrow) {
    const QStringList& tabs = tabLabels();
    for (const ScreenLook& look : standardLooks()) {
        useLook(look.mode, look.language);
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            showPage(u"YtDlpSettingsPage"_s, size);
            for (int tab = 0; tab < tabs.size(); ++tab) {
                item(u"ytDlpTabPages"_s)->setProperty("currentIndex", tab);
                waitForPagesAtRest();
                ASSERT_TRUE(onlyPageInView(tab));
                settle();
                const QString shot = u"ytdlp-settings-%1-%2-%3x%4"_s.arg(tabs[tab].toLower(), look.name)
                                         .arg(size.width())
                                         .arg(size.height());
                expectPage(saveShot(shot), shot);
            }
        }
    }
}

TEST_F(YtDlpSettingsScreenshots, ARefusedTextAndTheSaveAction) {
    useLook(AppThemeMode::light, AppLocaleOption::english);
    showPage(u"YtDlpSettingsPage"_s, QSize(1280, 800));
    item(u"ytDlpTabPages"_s)->setProperty("currentIndex", 1);
    settle();
    click(item(u"bufferSizeField"_s));
    type(u"16K"_s);
    click(item(u"rateLimitField"_s));
    type(u"abc"_s);
    settle();
    expectPage(saveShot(u"ytdlp-settings-refused-text-1280x800"_s), u"refused text"_s);
}

}  // namespace
