// Pictures of the main screens on a real X server (Xvfb) in the languages whose texts are the
// longest (German), right-to-left (Persian, Arabic) or of another script (Chinese), wide and
// narrow, saved into the build's test-output folder for people to look at.

#include "screen_walk_fixture.h"

#include "core/localization/app_locale.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ScreenWalkScreenshots : public ScreenWalkFixture, public ::testing::WithParamInterface<AppLocaleOption> {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        ScreenWalkFixture::SetUp();
        useLook(AppThemeMode::light, GetParam());
    }
};

TEST_P(ScreenWalkScreenshots, MainScreensWideAndNarrow) {
    storeLibrary();
    const QString language = app_locale::languageCode(GetParam());
    for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
        const QString suffix = u"%1-%2x%3"_s.arg(language).arg(size.width()).arg(size.height());
        showMirroredRouter(size);
        for (const auto& [location, name] :
             {std::pair(u"/home"_s, u"home"_s), std::pair(u"/downloads"_s, u"library"_s),
              std::pair(u"/settings"_s, u"settings"_s), std::pair(u"/ytdlp-settings"_s, u"ytdlp-settings"_s)}) {
            goTo(location);
            expectPage(saveShot(u"walk-%1-%2"_s.arg(name, suffix)), name + suffix);
        }
        // The question before one download leaves the library, its title as the user has it.
        goTo(u"/downloads"_s);
        QQuickItem* page = itemOfType(u"DownloadsLibraryPage"_s);
        ASSERT_NE(page, nullptr);
        for (const DownloadItem& item : root().downloads()->items()) {
            if (item.title() == namedDownloadTitle) {
                QMetaObject::invokeMethod(page, "askRemove", Q_ARG(QVariant, u"one"_s),
                                          Q_ARG(QVariant, QVariant(*item.id())));
            }
        }
        settle();
        auto* dialog = page->findChild<QObject*>(u"downloadRemoveDialog"_s);
        ASSERT_NE(dialog, nullptr);
        expectCovered(saveShot(u"walk-remove-one-"_s + suffix),
                      qvariant_cast<QQuickItem*>(dialog->property("contentItem")), u"remove one "_s + suffix);
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        settle();
        goTo(u"/settings"_s);
        openShellPage(u"LanguageSelectionPage"_s, {{u"isFirstRun"_s, false}});
        expectPage(saveShot(u"walk-language-"_s + suffix), u"language "_s + suffix);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenWalkScreenshots,
                         ::testing::Values(AppLocaleOption::persian, AppLocaleOption::arabic, AppLocaleOption::german,
                                           AppLocaleOption::chinese),
                         [](const ::testing::TestParamInfo<AppLocaleOption>& info) {
                             return app_locale::languageCode(info.param).toStdString();
                         });

}  // namespace
