// Pictures of the download folder screen on a real X server (Xvfb), saved into the build's
// test-output folder for people to look at: wide and narrow, light, dark and Persian.

#include "settings_page_fixture.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

class DownloadFolderScreenshots : public SettingsPageFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        SettingsPageFixture::SetUp();
    }
};

TEST_F(DownloadFolderScreenshots, WideAndNarrow) {
    for (const ScreenLook& look : standardLooks()) {
        useLook(look.mode, look.language);
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            showPage(u"DownloadPathSettings"_s, size);
            settle();
            const QString shot = u"download-folder-%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height());
            expectPage(saveShot(shot), shot);
        }
    }
}

}  // namespace
