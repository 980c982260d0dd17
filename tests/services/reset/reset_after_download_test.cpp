// The reset after a real download run: the temp folder the run made in the kept download folder
// goes, the finished media stays.
#include "services/download_path/download_temp_folder.h"
#include "services/downloader/engine_fixture.h"
#include "services/reset/app_reset_service.h"

#include "bundled_yt_dlp.h"

#include <QDirIterator>

namespace {

using engine_test::EngineTest;
using engine_test::Updates;
using test_support::await;

QCoro::Task<> nothingToClear() {
    co_return;
}

TEST_F(EngineTest, TheResetRemovesTheTempFolderADownloadRunMade) {
    const QString downloads = appData.path(QStringLiteral("Downloads"));
    Updates updates;
    await(
        engine.runner.startDownload(storedItem(url(QStringLiteral("/clip.mp4"))), updates.callback(), settingsIn({})));
    ASSERT_EQ(updates.last().status(), DownloadStatus::completed);
    const QString temp = DownloadTempFolder::pathFor(downloads);
    ASSERT_TRUE(QFileInfo(temp).isDir());
    QFile leftover(QDir(temp).filePath(QStringLiteral("clip.f18.mp4.part")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    AppResetService reset(
        {[] { return AppResetLocations{}; }, [this] { return database.close(); }, nothingToClear, nothingToClear});
    await(reset.reset(downloads));

    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(QFileInfo::exists(*updates.last().filePath()));
}

// A "temp" folder the user had beside their downloads is used by the run but never made the
// application's, so the reset leaves it.
TEST_F(EngineTest, TheResetLeavesATempFolderTheUserHadBeforeTheRun) {
    const QString downloads = appData.path(QStringLiteral("Downloads"));
    const QString mine = QDir(DownloadTempFolder::pathFor(downloads)).filePath(QStringLiteral("mine.txt"));
    QDir().mkpath(QFileInfo(mine).absolutePath());
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Updates updates;
    await(
        engine.runner.startDownload(storedItem(url(QStringLiteral("/clip.mp4"))), updates.callback(), settingsIn({})));
    ASSERT_EQ(updates.last().status(), DownloadStatus::completed);

    AppResetService reset(
        {[] { return AppResetLocations{}; }, [this] { return database.close(); }, nothingToClear, nothingToClear});
    await(reset.reset(downloads));
    EXPECT_TRUE(QFileInfo::exists(mine));
}

// A Linux user's first start readies the tools the program's way (the bundled yt-dlp becomes the
// managed copy, FFmpeg is the system's); the reset then leaves no tool folder anywhere in their
// home or data folders.
TEST_F(EngineTest, AfterTheResetNoToolFolderIsLeft) {
    qunsetenv("APPDATA");
    YtDlpManager bundled{YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")),
                                              QStringLiteral(TAVRANE_BUNDLED_YT_DLP_FOLDER)}};
    FFmpegManager systemFFmpeg;
    DownloadEngine firstStart(parts.with(bundled, systemFFmpeg, database));
    await(firstStart.runner.initialize());
    ASSERT_TRUE(firstStart.tools.ytDlpPath().has_value());
    EXPECT_TRUE(await(firstStart.probe.ensureFFmpegReady({}, {})));

    AppResetService reset(
        {AppResetLocations::resolveDefault, [this] { return database.close(); }, nothingToClear, nothingToClear});
    await(reset.reset(appData.path(QStringLiteral("Downloads"))));

    QStringList left;
    for (const QString& root : {appData.home(), appData.path(QStringLiteral("xdg"))}) {
        QDirIterator entries(root,
                             {QStringLiteral("KovraDownloader"), QStringLiteral("ffmpeg*"), QStringLiteral("yt-dlp*")},
                             QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            left << entries.next();
        }
    }
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
