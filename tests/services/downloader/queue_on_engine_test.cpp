#include "engine_fixture.h"

#include "services/cache/thumbnail_cache_service.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <csignal>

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

// A Retry pressed at once after a Cancel, while the cancelled yt-dlp is still ending, runs the
// download again to its end: the end of the cancelled run does not take it back.
TEST_F(QueueOnEngine, ARetryPressedWhileTheCancelledRunEndsRunsTheDownload) {
    serveSlowClip();
    await(notifier.build());
    const DownloadItem item = await(notifier.enqueueDownload(pending(url("/slow.mp4")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return listed(*item.id())->status() == DownloadStatus::downloading; }, 60s));
    await(notifier.cancelDownload(*listed(*item.id())));
    ASSERT_EQ(listed(*item.id())->status(), DownloadStatus::cancelled);
    // The retried run fetches the clip at full speed.
    server.serveFile("/slow.mp4", MediaSite::instance().path(QStringLiteral("clip.mp4")));
    await(notifier.retryDownload(*listed(*item.id()), settingsIn({})));

    ASSERT_TRUE(waitUntil([&] { return !notifier.hasUnfinishedDownloads(); }, 60s));
    EXPECT_EQ(listed(*item.id())->status(), DownloadStatus::completed) << listed(*item.id())->errorMessage()->toStdString();
    EXPECT_EQ(stored(*item.id()), DownloadStatus::completed);
}

// The queue's first turn does not search the tools again: the folder of private yt-dlp options
// files keeps the file a link inspection with a proxy password is using meanwhile.
TEST_F(QueueOnEngine, TheFirstDownloadLeavesTheOptionsFileOfAnInspectionUnderWay) {
    const QString inUse = QDir(YtDlpCredentialFile::folder()).filePath(QStringLiteral("options-inspection.conf"));
    test_support::writeFile(inUse, "--proxy http://user:secret@127.0.0.1:9\n");
    await(notifier.build());
    const DownloadItem item = await(notifier.enqueueDownload(pending(url("/clip.mp4")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return listed(*item.id())->status() == DownloadStatus::completed; }, 60s));
    EXPECT_TRUE(QFile::exists(inUse)) << "a download's start emptied the folder of options files";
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
    const QString closed = QStringLiteral("The app closed before this download finished. Tap Retry to continue.");
    for (const qint64 id : {*running.id(), *behind.id()}) {
        EXPECT_EQ(stored(id), DownloadStatus::cancelled);
        EXPECT_EQ(listed(id)->errorMessage(), closed);
        for (const DownloadItem& row : await(database.getAllDownloads())) {
            if (row.id() == id) {
                EXPECT_EQ(row.errorMessage(), closed) << "the quit is told as the program's end, not the user's cancel";
            }
        }
    }
    EXPECT_EQ(server.requestCount("/clip.mp4"), 0);
}

// Whether the process runs; a zombie waiting for whoever adopted it does not count.
bool processRuns(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 1 || !stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return !fields.isEmpty() && fields.first() != "Z";
}

// The program holding the queue is killed (-9: no destructor, no stop) while yt-dlp runs a
// download with the ffmpeg it started, and that ffmpeg ends with it, although it never writes to
// anyone whose end would stop it.
TEST_F(QueueOnEngine, WhatYtDlpStartedEndsWhenTheProgramIsKilled) {
    const QString ffmpegPid = appData.path(QStringLiteral("ffmpeg.pid"));
    // yt-dlp's stand-in: a current release to the version read; for a download it starts ffmpeg
    // on an endless stream, quiet, as yt-dlp starts it to fetch one, and waits for it.
    test_support::writeExecutable(
        QDir(tools.folder()).filePath(QStringLiteral("yt-dlp")),
        QStringLiteral("#!/bin/sh\n"
                       "if [ \"$1\" = --version ]; then echo 2025.11.12; exit 0; fi\n"
                       "ffmpeg -nostdin -loglevel quiet -re -f lavfi -i testsrc=size=32x32:rate=5 -f null - "
                       "</dev/null >/dev/null 2>&1 &\n"
                       "echo $! > '%1'\n"
                       "wait\n")
            .arg(ffmpegPid)
            .toUtf8());
    QProcess program;
    program.setProgram(QStringLiteral(QUEUE_HOLDER_PATH));
    program.setArguments({url(QStringLiteral("/clip.mp4")), appData.path(QStringLiteral("Downloads"))});
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }, 60s)) << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.readLine().trimmed(), QByteArray("downloading"));
    qint64 ffmpeg = 0;
    ASSERT_TRUE(waitUntil([&] {
        ffmpeg = test_support::readFile(ffmpegPid).trimmed().toLongLong();
        return processRuns(ffmpeg);
    }, 30s));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_TRUE(waitUntil([&] { return !processRuns(ffmpeg); }, 3s)) << "the ffmpeg yt-dlp started outlived the program";
    if (processRuns(ffmpeg)) {
        ::kill(static_cast<pid_t>(ffmpeg), SIGKILL);
    }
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
