#include "engine_fixture.h"

#include "services/cache/thumbnail_cache_service.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace engine_test {
namespace {

using test_support::await;
using test_support::waitUntil;

class QueueOnEngine : public EngineTest {
protected:
    DownloadItem pending(const QString& link) {
        DownloadItem::Fields fields;
        fields.url = link;
        fields.title = QStringLiteral("queued");
        fields.createdAt = QDateTime::currentDateTime();
        return DownloadItem(fields);
    }
    // "/slow.mp4": 4 MB in small chunks with pauses, so a download of it is still running when a
    // test stops or cancels it.
    void serveSlowClip() {
        QByteArray body(4 * 1024 * 1024, 'x');
        test_support::HttpResponse slow = test_support::HttpResponse::text(body, "video/mp4");
        slow.chunkDelayMs = 200;
        slow.chunkSize = 16 * 1024;
        server.serve("/slow.mp4", slow);
    }
    std::optional<DownloadItem> listed(qint64 id) const {
        for (const DownloadItem& item : notifier.items()) {
            if (item.id() == id) {
                return item;
            }
        }
        return std::nullopt;
    }
    DownloadStatus stored(qint64 id) {
        for (const DownloadItem& item : await(database.getAllDownloads())) {
            if (item.id() == id) {
                return item.status();
            }
        }
        return DownloadStatus::pending;
    }

    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{[this] { return appData.path("cache"); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    DownloadsNotifier notifier{authIssues, service, database, thumbnails};
};

TEST_F(QueueOnEngine, RunsQueuedDownloadsThroughYtDlpInOrder) {
    await(notifier.build());
    const DownloadItem first = await(notifier.enqueueDownload(pending(url("/clip.mp4")), settingsIn({})));
    const DownloadItem second = await(notifier.enqueueDownload(pending(url("/hls/index.m3u8")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return listed(*second.id())->status() == DownloadStatus::completed; }, 60s));
    EXPECT_LE(listed(*first.id())->completedAt(), listed(*second.id())->completedAt());
    EXPECT_EQ(listed(*first.id())->status(), DownloadStatus::completed);
    await(notifier.stopForAppReset());
    EXPECT_EQ(stored(*first.id()), DownloadStatus::completed);
    EXPECT_EQ(stored(*second.id()), DownloadStatus::completed);
}

// The cancellation lands while the turn prepares the engine (its version read of yt-dlp): yt-dlp
// must never start. The queue runs one turn at a time, so the end of the download queued behind
// marks the end of the cancelled turn; only then is the outcome looked at, in the database the
// engine writes to as well as in the list.
TEST_F(QueueOnEngine, AnEarlyCancellationNeverEndsCompleted) {
    await(notifier.build());
    const DownloadItem item = await(notifier.enqueueDownload(pending(url("/clip.mp4")), settingsIn({})));
    const DownloadItem behind = await(notifier.enqueueDownload(pending(url("/hls/index.m3u8")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return listed(*item.id())->status() == DownloadStatus::processing; }));
    await(notifier.cancelDownload(*listed(*item.id())));
    ASSERT_TRUE(waitUntil([&] { return listed(*behind.id())->status() == DownloadStatus::completed; }, 60s));
    EXPECT_EQ(server.requestCount("/clip.mp4"), 0) << "yt-dlp ran for the cancelled item";
    EXPECT_EQ(stored(*item.id()), DownloadStatus::cancelled);
    EXPECT_EQ(listed(*item.id())->status(), DownloadStatus::cancelled);
}

// Processes whose command line names `text` (yt-dlp and the ffmpeg it starts name the download
// folder of the test).
int processesNaming(const QString& text) {
    int found = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toUtf8())) {
            ++found;
        }
    }
    return found;
}

// Quitting while a download runs: yt-dlp and everything it started are gone when the stop
// returns, the running download is stored as cancelled and the one queued behind never starts.
TEST_F(QueueOnEngine, StoppingForQuitEndsTheRunningDownloadAndRecordsItCancelled) {
    serveSlowClip();
    await(notifier.build());
    const DownloadItem running = await(notifier.enqueueDownload(pending(url("/slow.mp4")), settingsIn({})));
    const DownloadItem behind = await(notifier.enqueueDownload(pending(url("/clip.mp4")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return listed(*running.id())->status() == DownloadStatus::downloading; }, 60s));
    ASSERT_TRUE(waitUntil([&] { return processesNaming(appData.root()) > 0; }, 30s));
    EXPECT_TRUE(notifier.hasUnfinishedDownloads());

    await(notifier.stopForQuit(), 20s);

    EXPECT_EQ(processesNaming(appData.root()), 0) << "a tool of the download outlived the quit";
    EXPECT_EQ(stored(*running.id()), DownloadStatus::cancelled);
    EXPECT_EQ(stored(*behind.id()), DownloadStatus::cancelled);
    EXPECT_EQ(server.requestCount("/clip.mp4"), 0);
}

// The files yt-dlp keeps while a download is under way (".part", fragments), below the temp
// folder of the test's download folder.
int unfinishedFiles(const QString& downloadFolder) {
    int found = 0;
    QDirIterator files(QDir(downloadFolder).filePath(QStringLiteral("temp")), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        found += files.next().contains(QStringLiteral(".part")) ? 1 : 0;
    }
    return found;
}

// A cancel the user asks for takes the download's unfinished files with it; a quit keeps them,
// so that a Retry after the next start goes on from them.
TEST_F(QueueOnEngine, AUsersCancelTakesTheUnfinishedFilesAndAQuitKeepsThem) {
    serveSlowClip();
    const QString folder = appData.path(QStringLiteral("Downloads"));
    await(notifier.build());

    const DownloadItem cancelled = await(notifier.enqueueDownload(pending(url("/slow.mp4")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return unfinishedFiles(folder) > 0; }, 60s));
    await(notifier.cancelDownload(*listed(*cancelled.id())));
    ASSERT_TRUE(waitUntil([&] { return !notifier.hasUnfinishedDownloads(); }, 30s));
    EXPECT_EQ(listed(*cancelled.id())->status(), DownloadStatus::cancelled);
    EXPECT_EQ(unfinishedFiles(folder), 0) << "the cancelled download left its unfinished files";

    const DownloadItem interrupted = await(notifier.enqueueDownload(pending(url("/slow.mp4")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return unfinishedFiles(folder) > 0; }, 60s));
    await(notifier.stopForQuit(), 20s);
    EXPECT_EQ(stored(*interrupted.id()), DownloadStatus::cancelled);
    EXPECT_GT(unfinishedFiles(folder), 0) << "the quit took the unfinished files a Retry goes on from";
}

}  // namespace
}  // namespace engine_test
