// Pictures of the log viewer on a real X server (Xvfb), saved into the build's test-output
// folder for people to look at: wide and narrow, light, dark and Persian, with a record's
// technical details open, and the empty states.

#include "settings_page_fixture.h"

#include "features/logs/logs_viewer_view_model.h"
#include "support/await.h"

#include <QGuiApplication>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace {

class LogsViewerScreenshots : public SettingsPageFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != u"xcb"_s) {
            GTEST_SKIP() << "pictures are taken under Xvfb (the screenshot test of this folder)";
        }
        SettingsPageFixture::SetUp();
        AppLogger::setCurrentLevel(LogLevel::debug);
        AppLogger::debug(u"Probing https://example.com/watch?v=abc"_s);
        AppLogger::info(u"Loaded yt-dlp settings from /home/user/.config/settings.json"_s);
        AppLogger::warning(u"The mirror answered slowly; retrying the fragment"_s);
        AppLogger::info(u"Download completed: Clip page été 漢 [abc] [18].mp4"_s);
        AppLogger::error(u"Merge failed"_s, u"ffmpeg exited with code 1"_s,
                         u"at DownloadService::merge\nat DownloadsNotifier::process"_s);
        AppLogger::flush();
    }
    void loaded() {
        auto* model = viewModel<LogsViewerViewModel>(u"logsViewModel"_s);
        ASSERT_TRUE(test_support::waitUntil([&] { return model && !model->loading(); }));
        settle();
    }
};

TEST_F(LogsViewerScreenshots, WideAndNarrow) {
    for (const ScreenLook& look : looksWithGerman()) {
        useLook(look.mode, look.language);
        for (const QSize size : {QSize(1280, 800), QSize(400, 700)}) {
            showPage(u"LogsViewerPage"_s, size);
            loaded();
            click(text(u"Technical details"_s));
            settle();
            const QString shot = u"logs-%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height());
            expectPage(saveShot(shot), shot);
        }
    }
}

// The page's heading and the summary of what it records show every word, also with the longest
// words at large text (German at 130 %) on a narrow window and at the window's least width: they
// wrap instead of ending in "…".
TEST_F(LogsViewerScreenshots, TheHeadingAndTheSummaryShowEveryWord) {
    for (const ScreenLook& look : looksWithGermanLargeText()) {
        useLook(look.mode, look.language, stillPictures().copyWith({.textScale = look.textScale}));
        for (const QSize size : {QSize(1280, 800), QSize(420, 760), QSize(360, 700)}) {
            showPage(u"LogsViewerPage"_s, size);
            loaded();
            const QString shot = u"logs-heading-%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height());
            expectPage(saveShot(shot), shot);
            QQuickItem* heading = text(u"Application logs"_s);
            ASSERT_NE(heading, nullptr) << shot.toStdString();
            EXPECT_TRUE(showsTextsWhole(heading->parentItem())) << shot.toStdString();
            EXPECT_TRUE(showsTextsWhole(item(u"logSummary"_s))) << shot.toStdString();
        }
    }
}

// The question before the log is cleared: its title wraps where the dialog is narrow, and the
// dialog keeps clear of the window's edges.
TEST_F(LogsViewerScreenshots, ClearQuestion) {
    for (const ScreenLook& look : looksWithGerman()) {
        useLook(look.mode, look.language);
        for (const QSize size : {QSize(1280, 800), QSize(420, 700)}) {
            showPage(u"LogsViewerPage"_s, size);
            loaded();
            click(item(u"clearLogsButton"_s));
            QQuickItem* confirm = nullptr;
            ASSERT_TRUE(test_support::waitUntil([&] { return (confirm = item(u"confirmClearButton"_s)) != nullptr; }));
            settle();
            const QString shot = u"logs-clear-%1-%2x%3"_s.arg(look.name).arg(size.width()).arg(size.height());
            // The dialog's own item: its title, text and buttons.
            QQuickItem* dialog = confirm;
            while (dialog->parentItem() && !dialog->parentItem()->inherits("QQuickOverlay")) {
                dialog = dialog->parentItem();
            }
            expectCovered(saveShot(shot), dialog, shot);
            EXPECT_TRUE(showsTextsWhole(dialog)) << shot.toStdString();
        }
    }
}

TEST_F(LogsViewerScreenshots, NoMatchingEvents) {
    useLook(AppThemeMode::light, AppLocaleOption::english);
    showPage(u"LogsViewerPage"_s, QSize(400, 700));
    loaded();
    click(item(u"levelChip-Fatal"_s));
    settle();
    expectPage(saveShot(u"logs-no-match-400x700"_s), u"no match"_s);
}

}  // namespace
