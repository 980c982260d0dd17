// Pictures of the main screens on a real X server (Xvfb) in the languages whose texts are the
// longest (German), right-to-left (Persian, Arabic) or of another script (Chinese), wide and
// narrow, saved into the build's test-output folder for people to look at.

#include "screen_walk_fixture.h"

#include "controls/notifications/app_notification_center.h"
#include "core/localization/app_locale.h"
#include "features/home/home_view_model.h"
#include "features/settings/tool_card_view_model.h"
#include "support/await.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {

// Each test runs once per language, taking its AppLocaleOption from GetParam(), on top of the
// fixture's navigation and stored data. A failed ASSERT ends that language's run, so the pictures
// after it are not taken, while the other languages still run.
class ScreenWalkScreenshots : public ScreenWalkFixture, public ::testing::WithParamInterface<AppLocaleOption> {
protected:
    // GoogleTest still calls TearDown after a skip here, so the inherited TearDown must cope with
    // a base SetUp that never ran.
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        ScreenWalkFixture::SetUp();
        // The theme is held at light, so the pictures of one screen differ by language and window
        // size alone.
        useLook(AppThemeMode::light, GetParam());
    }
};

// Each size gives six pictures: four routes, the removal question and the language page. That
// makes twelve per language.
TEST_P(ScreenWalkScreenshots, MainScreensWideAndNarrow) {
    storeLibrary();
    const QString language = app_locale::languageCode(GetParam());
    for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
        // The suffix keeps the files of different languages and sizes apart: code `de` at 400 by
        // 700 gives `de-400x700`, and the home picture becomes `walk-home-de-400x700`.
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
        // The question is asked by id, so the stored download is first looked up by its title. Its
        // id is dereferenced unchecked, which relies on stored items having one.
        for (const DownloadItem& item : root().downloads()->items()) {
            if (item.title() == namedDownloadTitle) {
                // Untyped parameters of a QML function arrive as QVariant, so both arguments must
                // be wrapped that way. The call goes by name: renaming `askRemove` in the QML
                // breaks it at run time, not at compile time.
                QMetaObject::invokeMethod(page, "askRemove", Q_ARG(QVariant, u"one"_s),
                                          Q_ARG(QVariant, QVariant(*item.id())));
            }
        }
        settle();
        // A Qt Quick popup is not itself an item, so it is searched for as a plain QObject and its
        // contentItem is handed to the check below.
        auto* dialog = page->findChild<QObject*>(u"downloadRemoveDialog"_s);
        ASSERT_NE(dialog, nullptr);
        expectCovered(saveShot(u"walk-remove-one-"_s + suffix),
                      qvariant_cast<QQuickItem*>(dialog->property("contentItem")), u"remove one "_s + suffix);
        // Escape closes the question before the walk moves on, so that it does not lie over the
        // language page pictured next.
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        settle();
        goTo(u"/settings"_s);
        openShellPage(u"LanguageSelectionPage"_s, {{u"isFirstRun"_s, false}});
        expectPage(saveShot(u"walk-language-"_s + suffix), u"language "_s + suffix);
    }
}

// The texts the program stores or builds in English, in place: the cards further down the library
// (cancelled, audio only), the details of the audio download, a refused field, the hint of the
// home screen and a tool's update under way.
TEST_P(ScreenWalkScreenshots, StoredAndBuiltTextsInPlace) {
    AppNotificationCenter::instance()->setDisplayTimeScale(1.0);
    storeLibrary();
    const QString language = app_locale::languageCode(GetParam());
    for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
        const QString suffix = u"%1-%2x%3"_s.arg(language).arg(size.width()).arg(size.height());
        showMirroredRouter(size);
        goTo(u"/downloads"_s);
        // A list view creates delegates only around its visible part, so the last cards have to be
        // scrolled to and settled before they can be pictured.
        QMetaObject::invokeMethod(item(u"libraryList"_s), "positionViewAtEnd");
        settle();
        expectPage(saveShot(u"walk-library-end-"_s + suffix), u"library end "_s + suffix);
        QQuickItem* page = itemOfType(u"DownloadsLibraryPage"_s);
        ASSERT_NE(page, nullptr);
        for (const DownloadItem& item : root().downloads()->items()) {
            if (item.title() == audioDownloadTitle) {
                QMetaObject::invokeMethod(page, "showDetails", Q_ARG(QVariant, QVariant(*item.id())));
            }
        }
        settle();
        auto* sheet = page->findChild<QObject*>(u"downloadDetailsSheet"_s);
        ASSERT_NE(sheet, nullptr);
        expectCovered(saveShot(u"walk-audio-details-"_s + suffix),
                      qvariant_cast<QQuickItem*>(sheet->property("contentItem")), u"audio details "_s + suffix);
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        settle();
    }

    // The size written here must match the default size of showMirroredRouter, which is called
    // without one below. That call also brings the window back from the narrow size the loop ended
    // on.
    const QString suffix = language + u"-1280x800"_s;
    showMirroredRouter();
    goTo(u"/home"_s);
    // Emitting the view model's signal directly brings up the hint without playing through what
    // would lead to it. The home page must already be shown, as the view model is found beneath
    // it.
    emit itemOfType(u"HomePage"_s)->findChild<HomeViewModel*>()->youTubeQuestions()->gentleHintRequested();
    settle();
    expectPage(saveShot(u"walk-gentle-hint-"_s + suffix), u"gentle hint "_s + suffix);
    // It stays until closed.
    QMetaObject::invokeMethod(
        AppNotificationCenter::instance()->shownBanner()->property("notification").value<QObject*>(), "dismiss");

    // By pointer, as a user does it: the tab, then the field.
    goTo(u"/ytdlp-settings"_s);
    // The tab is matched by its model value, which is the English word in every language, and not
    // by the translated label on screen.
    click(find(
        [](QQuickItem* tab) { return tab->isVisible() && tab->property("modelData").toString() == u"Connection"_s; }));
    settle();
    // The click gives the field focus, so the typed letters land in it. The word is no number,
    // hence the refusal being pictured.
    click(item(u"rateLimitField"_s));
    type(u"fast"_s);
    settle();
    expectPage(saveShot(u"walk-refused-field-"_s + suffix), u"refused field "_s + suffix);

    // The offered version is later than the installed one, which is what makes an update
    // available. It is set up before the check for updates asks the release source.
    offerYtDlpUpdate("2025.01.15", "2025.04.01");
    goTo(u"/settings"_s);
    ToolCardViewModel* ytDlp = nullptr;
    for (ToolCardViewModel* card : _window->findChildren<ToolCardViewModel*>()) {
        ytDlp = card->toolName() == u"ytdlp"_s ? card : ytDlp;
    }
    ASSERT_NE(ytDlp, nullptr);
    ytDlp->checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return ytDlp->updateAvailable(); }, 10s));
    ytDlp->downloadUpdate();
    // The program is held back until handOutYtDlp, so the download cannot finish between this wait
    // and the picture. The status is compared in English whatever the interface language.
    ASSERT_TRUE(waitUntil([&] { return ytDlp->status().startsWith(u"Downloading yt-dlp "_s); }, 10s));
    QQuickItem* scroll = item(u"settingsScroll"_s);
    QQuickItem* panel = item(u"progressPanel"_s);
    ASSERT_NE(panel, nullptr);
    // Scrolls so that the panel sits 200 pixels below the top of the view: a panel 900 down the
    // body gives a contentY of 700.
    scroll->setProperty("contentY", panel->mapToItem(item(u"settingsBody"_s), QPointF()).y() - 200);
    settle();
    expectPage(saveShot(u"walk-tool-update-"_s + suffix), u"tool update "_s + suffix);
    // Releasing the program lets the held download end, and the wait keeps the test from finishing
    // while it is still running.
    handOutYtDlp();
    ASSERT_TRUE(waitUntil([&] { return !ytDlp->downloading(); }, 10s));
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenWalkScreenshots,
                         ::testing::Values(AppLocaleOption::persian, AppLocaleOption::arabic, AppLocaleOption::german,
                                           AppLocaleOption::chinese),
                         [](const ::testing::TestParamInfo<AppLocaleOption>& info) {
                             // The code becomes the last part of the test's name, as in
                             // `MainScreensWideAndNarrow/de`. GoogleTest accepts only letters,
                             // digits and underscores there, and the names must be unique.
                             return app_locale::languageCode(info.param).toStdString();
                         });

}  // namespace
