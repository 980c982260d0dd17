#include "engine_fixture.h"

#include "features/downloads/library_actions.h"
#include "features/home/download_queueing.h"
#include "features/home/earlier_downloads.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/download_path/download_temp_folder.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "shared/utils/app_folders.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "support/failed_listing/failed_listing.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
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
    DownloadsNotifier notifier{authIssues, engine.runner, database, thumbnails};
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
    EXPECT_EQ(listed(*item.id())->status(), DownloadStatus::completed)
        << listed(*item.id())->errorMessage().value_or(QString());
    EXPECT_EQ(stored(*item.id()), DownloadStatus::completed);
}

// A Retry pressed while the cancelled yt-dlp is still ending is in the database as in the list:
// the end of the cancelled run writes nothing over it. The program then ends without its quit
// (killed) while the download queued before the retried one runs: the next start finds the
// retried download ended by the program, with its Retry, not cancelled.
TEST_F(QueueOnEngine, ARetryPressedWhileTheCancelledRunEndsIsKeptInTheDatabase) {
    const QString release = appData.path(QStringLiteral("release"));
    // yt-dlp's stand-in goes on after it is asked to end, until the test lets it.
    test_support::writeExecutable(QDir(tools.folder()).filePath(QStringLiteral("yt-dlp")),
                                  QStringLiteral("#!/bin/sh\n"
                                                 "PATH=/usr/bin:/bin\n"
                                                 "[ \"$1\" = --version ] && { echo 2023.03.04; exit 0; }\n"
                                                 "asked=0\n"
                                                 "trap 'asked=1' TERM\n"
                                                 "echo 'KOVRA_PROGRESS: 5.0%'\n"
                                                 "while [ $asked = 0 ] || [ ! -e '%1' ]; do sleep 0.05; done\n"
                                                 "exit 143\n")
                                      .arg(release)
                                      .toUtf8());
    await(notifier.build());
    const qint64 retried = *await(notifier.enqueueDownload(pending(url("/clip.mp4")), settingsIn({}))).id();
    ASSERT_TRUE(waitUntil([&] { return listed(retried)->status() == DownloadStatus::downloading; }, 60s));
    const qint64 behind = *await(notifier.enqueueDownload(pending(url("/hls/index.m3u8")), settingsIn({}))).id();
    await(notifier.cancelDownload(*listed(retried)));
    ASSERT_EQ(listed(retried)->status(), DownloadStatus::cancelled);
    ASSERT_TRUE(await(notifier.retryDownload(*listed(retried), settingsIn({}))));

    test_support::writeFile(release, "");
    ASSERT_TRUE(waitUntil([&] { return listed(behind)->status() == DownloadStatus::downloading; }, 60s));
    EXPECT_EQ(listed(retried)->status(), DownloadStatus::pending);
    EXPECT_EQ(stored(retried), DownloadStatus::pending) << "the end of the cancelled run was written over the Retry";

    DownloadsNotifier nextStart{authIssues, engine.runner, database, thumbnails};
    await(nextStart.build());
    EXPECT_EQ(nextStart.findById(retried)->status(), DownloadStatus::failed);
    EXPECT_EQ(nextStart.findById(retried)->errorMessage(),
              QStringLiteral("The app closed before this download finished. Tap Retry to continue."));
    await(notifier.stopForQuit(), 20s);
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
// returns, the running download and the one queued behind, which never starts, are stored as
// ended by the program (failed, with a Retry that goes on from them).
TEST_F(QueueOnEngine, StoppingForQuitEndsTheRunningDownloadAndRecordsItEndedByTheProgram) {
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
        EXPECT_EQ(stored(id), DownloadStatus::failed);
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
    ASSERT_TRUE(waitUntil(
        [&] {
            ffmpeg = test_support::readFile(ffmpegPid).trimmed().toLongLong();
            return processRuns(ffmpeg);
        },
        30s));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_TRUE(waitUntil([&] { return !processRuns(ffmpeg); }, 3s))
        << "the ffmpeg yt-dlp started outlived the program";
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
    EXPECT_EQ(stored(*interrupted.id()), DownloadStatus::failed);
    EXPECT_GT(unfinishedFiles(folder), 0) << "the quit took the unfinished files a Retry goes on from";
}

// The bytes of the files yt-dlp keeps while a download is under way, below the temp folder of
// `downloadFolder`.
qint64 unfinishedBytes(const QString& downloadFolder) {
    qint64 bytes = 0;
    QDirIterator files(QDir(downloadFolder).filePath(QStringLiteral("temp")), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        bytes += path.contains(QStringLiteral(".part")) ? QFileInfo(path).size() : 0;
    }
    return bytes;
}

// What is left in the temp folder of `downloadFolder` besides its mark.
QStringList leftInTempFolder(const QString& downloadFolder) {
    QStringList left = QDir(DownloadTempFolder::pathFor(downloadFolder))
                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.removeAll(QString::fromLatin1(DownloadTempFolder::markerName));
    return left;
}

// A Retry after a quit goes on from the unfinished files the quit kept: at the next start, yt-dlp
// asks the site only for the bytes it lacks.
TEST_F(QueueOnEngine, ARetryAfterAQuitGoesOnFromTheUnfinishedFiles) {
    QFile media(MediaSite::instance().path(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(media.open(QIODevice::ReadOnly));
    test_support::HttpResponse clip = test_support::HttpResponse::text(media.readAll(), "video/mp4");
    clip.acceptRanges = true;
    test_support::HttpResponse slow = clip;
    slow.chunkSize = 1024;
    slow.chunkDelayMs = 200;
    server.serve("/clip-slow.mp4", slow);
    const QString folder = appData.path(QStringLiteral("Downloads"));
    await(notifier.build());
    const DownloadItem item = await(notifier.enqueueDownload(pending(url("/clip-slow.mp4")), settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return unfinishedBytes(folder) >= 4 * 1024; }, 60s));
    await(notifier.stopForQuit(), 20s);
    ASSERT_GT(unfinishedBytes(folder), 0);

    // The next start; the site answers at once now.
    server.serve("/clip-slow.mp4", clip);
    server.clearRequests();
    DownloadsNotifier restarted{authIssues, engine.runner, database, thumbnails};
    await(restarted.build());
    const std::optional<DownloadItem> interrupted = restarted.findById(item.id());
    ASSERT_TRUE(interrupted.has_value());
    ASSERT_EQ(interrupted->status(), DownloadStatus::failed);
    await(restarted.retryDownload(*interrupted, settingsIn({})));
    ASSERT_TRUE(waitUntil([&] { return !restarted.hasUnfinishedDownloads(); }, 60s));
    EXPECT_EQ(restarted.findById(item.id())->status(), DownloadStatus::completed)
        << restarted.findById(item.id())->errorMessage().value_or(QString());

    QList<QByteArray> ranges;
    for (const test_support::HttpRequest& request : server.requests()) {
        if (request.path == "/clip-slow.mp4" && !request.header("range").isEmpty()) {
            ranges << request.header("range");
        }
    }
    ASSERT_FALSE(ranges.isEmpty()) << "the retry downloaded the whole file again";
    EXPECT_TRUE(ranges.first().startsWith("bytes=") && !ranges.first().startsWith("bytes=0-"))
        << ranges.first().toStdString();
    EXPECT_TRUE(leftInTempFolder(folder).isEmpty());
}

// The library's removal over the real engine: the list, the queue and yt-dlp's files.
class RemovalOnEngine : public QueueOnEngine {
protected:
    void SetUp() override {
        QueueOnEngine::SetUp();
        QObject::connect(&actions, &LibraryActions::notice,
                         [this](const QString& message, const QString&, AppNotificationKind kind) {
                             notices << (kind == AppNotificationKind::error ? QStringLiteral("error: ")
                                                                            : QStringLiteral("other: ")) +
                                            message;
                         });
        await(notifier.build());
    }
    DownloadItem finish(const QString& link, YtDlpSettings settings) {
        const DownloadItem item = await(notifier.enqueueDownload(pending(link), settings));
        EXPECT_TRUE(waitUntil([&] { return !notifier.hasUnfinishedDownloads(); }, 60s));
        return *listed(*item.id());
    }
    static YtDlpSettings settingsFor(const QString& downloadFolder, YtDlpSettings::Changes changes = {}) {
        changes.downloadPath = downloadFolder;
        return YtDlpSettings().copyWith(changes);
    }
    static void writeFile(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
    }

    const QString folder = appData.path(QStringLiteral("Downloads"));
    // Where the actions look: the settings of the moment, and the download folders as a later
    // start of the program finds them.
    YtDlpSettings todaysSettings = settingsIn({});
    DownloadPathService laterStart{{AppFolders::downloadsFolder, AppFolders::documentsFolder}};
    // The list the page shows: the notifier, or the one a test made for the program's next start.
    DownloadsNotifier* shown = &notifier;
    LibraryActions actions{[this] { return LibraryActionContext{shown, todaysSettings, &laterStart}; }};
    QStringList notices;
};

// A folder in the temp folder that the program did not make for a download is never the
// download's: a user's own folder named as a download's run folder stays through that download's
// run, its user's cancel and its removal with files, while the run keeps its unfinished files in
// a folder of its own.
TEST_F(RemovalOnEngine, AFolderThatWasThereBeforeIsNeitherUsedNorDeleted) {
    serveSlowClip();
    const DownloadItem finished = storedItem(url(QStringLiteral("/clip.mp4")));
    const DownloadItem cancelled = storedItem(url(QStringLiteral("/slow.mp4")));
    QStringList mine;
    for (const DownloadItem& item : {finished, cancelled}) {
        mine << QDir(folder).filePath(QStringLiteral("temp/%1/mine.txt").arg(*item.id()));
        writeFile(mine.last());
    }

    Updates updates;
    await(engine.runner.startDownload(finished, updates.callback(), todaysSettings));
    ASSERT_EQ(updates.last().status(), DownloadStatus::completed);
    Updates cancelUpdates;
    bool ended = false;
    auto run = runInBackground(&engine.runner, cancelled, &cancelUpdates, todaysSettings, &ended);
    ASSERT_TRUE(waitUntil([&] { return unfinishedFiles(folder) > 0; }, 60s));
    EXPECT_EQ(QDir(QFileInfo(mine.last()).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mine.txt"})
        << "the run wrote into the user's folder";
    await(engine.runner.cancelDownloadDiscardingPartialFiles(*cancelled.id()));
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(unfinishedFiles(folder), 0);

    // What the queue would have written of the two runs.
    await(database.updateDownload(updates.last()));
    await(database.updateDownload(cancelUpdates.last()));
    await(notifier.loadDownloads());
    EXPECT_TRUE(await(actions.deleteItem(*listed(*finished.id()), true)));
    EXPECT_TRUE(await(actions.deleteItem(*listed(*cancelled.id()), true)));
    EXPECT_FALSE(QFile::exists(*updates.last().filePath()));
    for (const QString& path : mine) {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    EXPECT_EQ(leftInTempFolder(folder),
              (QStringList{QString::number(*finished.id()), QString::number(*cancelled.id())}));
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
}

// Removing a failed or an interrupted download from the list only takes the unfinished files its
// runs left (a retry, their one use, goes with the entry) and keeps every finished file.
TEST_F(RemovalOnEngine, RemovingFromTheListOnlyTakesTheUnfinishedFilesAndKeepsTheFinishedOnes) {
    serveSlowClip();
    // Cut short after 1 MB; asked again for the rest, the site refuses: the run fails, its
    // unfinished file kept.
    server.route("/broken.mp4", [](const test_support::HttpRequest& request) {
        if (!request.header("range").isEmpty()) {
            return test_support::HttpResponse::withStatus(403);
        }
        test_support::HttpResponse cut =
            test_support::HttpResponse::text(QByteArray(4 * 1024 * 1024, 'x'), "video/mp4");
        cut.sendBodyBytes = 1024 * 1024;
        return cut;
    });
    const DownloadItem failed = finish(url("/broken.mp4"), todaysSettings);
    ASSERT_EQ(failed.status(), DownloadStatus::failed);
    ASSERT_GT(unfinishedFiles(folder), 0);
    const DownloadItem interrupted = await(notifier.enqueueDownload(pending(url("/slow.mp4")), todaysSettings));
    ASSERT_TRUE(waitUntil([&] { return unfinishedFiles(folder) > 1; }, 60s));
    await(notifier.stopForQuit(), 20s);
    // A failed retry keeps the file of the run that finished before.
    const QString earlier = QDir(folder).filePath(QStringLiteral("Video/earlier run.mp4"));
    writeFile(earlier);
    DownloadItem::Changes withFile;
    withFile.filePath = earlier;
    await(notifier.updateDownload(failed.copyWith(withFile)));

    EXPECT_TRUE(await(actions.deleteItem(*listed(*failed.id()), false)));
    EXPECT_TRUE(await(actions.deleteItem(*listed(*interrupted.id()), false)));
    EXPECT_EQ(unfinishedFiles(folder), 0);
    EXPECT_TRUE(leftInTempFolder(folder).isEmpty()) << leftInTempFolder(folder).join(u' ').toStdString();
    EXPECT_TRUE(QFile::exists(earlier));
    EXPECT_EQ(notifier.count(), 0);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
}

// "Remove" with files of a running download deletes them only once its run has ended. yt-dlp
// may take a moment to end after it is asked to, writing meanwhile: the stand-in for it goes on
// writing its unfinished file for a second after the request to end, making its folder again as
// yt-dlp does. Nothing of it is left, and no process outlives the removal.
TEST_F(RemovalOnEngine, RemovingARunningDownloadWaitsForItsRunToEnd) {
    test_support::writeExecutable(QDir(tools.folder()).filePath(QStringLiteral("yt-dlp")), R"sh(#!/bin/sh
PATH=/usr/bin:/bin
[ "$1" = "--version" ] && { echo 2023.03.04; exit 0; }
temp=
previous=
for arg in "$@"; do
    case "$previous" in -P) case "$arg" in temp:*) temp=${arg#temp:};; esac;; esac
    previous=$arg
done
asked=0
trap 'asked=1' TERM
echo 'KOVRA_PROGRESS: 5.0%'
left=10
while [ $left -gt 0 ]; do
    mkdir -p "$temp" && echo piece >> "$temp/clip.mp4.part"
    sleep 0.1
    [ $asked = 1 ] && left=$((left - 1))
done
exit 143
)sh");
    const DownloadItem running = await(notifier.enqueueDownload(pending(url("/clip.mp4")), todaysSettings));
    ASSERT_TRUE(waitUntil([&] { return unfinishedFiles(folder) > 0; }, 60s));

    EXPECT_TRUE(await(actions.deleteItem(*listed(*running.id()), true), 30s));
    EXPECT_EQ(processesNaming(appData.root()), 0) << "the files were deleted while yt-dlp still ran";
    EXPECT_FALSE(listed(*running.id()).has_value());
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
    ASSERT_TRUE(waitUntil([&] { return !notifier.hasUnfinishedDownloads() && processesNaming(appData.root()) == 0; }));
    EXPECT_TRUE(leftInTempFolder(folder).isEmpty()) << leftInTempFolder(folder).join(u' ').toStdString();
    EXPECT_TRUE(await(database.getAllDownloads()).isEmpty());
}

// After the download folder setting has moved on twice, removing with files deletes what the
// runs wrote in each folder it held, also after the program started again; a file a download
// names anywhere else stays, and that removal counts as failed in the bulk message as in the
// single one.
TEST_F(RemovalOnEngine, RemovalDeletesWhatRunsWroteInEveryFolderTheSettingHeld) {
    YtDlpSettings::Changes extras;
    extras.downloadSubtitlesEnabled = true;
    extras.downloadThumbnailEnabled = true;
    const DownloadItem first = finish(servePage(), settingsFor(appData.path(QStringLiteral("First")), extras));
    const DownloadItem second = finish(url("/clip.mp4"), settingsFor(appData.path(QStringLiteral("Second"))));
    ASSERT_EQ(first.status(), DownloadStatus::completed);
    ASSERT_EQ(second.status(), DownloadStatus::completed);
    const QString thesis = appData.path(QStringLiteral("elsewhere/thesis.odt"));
    writeFile(thesis);
    DownloadItem::Fields f = pending(url("/thesis")).fields();
    f.status = DownloadStatus::completed;
    f.filePath = thesis;
    const DownloadItem foreign = await(notifier.addDownload(DownloadItem(f)));
    QStringList written{*first.filePath(), *first.coverPath(), *second.filePath()};
    written << first.subtitlePaths() << first.relatedFilePaths();
    for (const QString& path : written) {
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    }

    todaysSettings = settingsFor(appData.path(QStringLiteral("Today")));
    await(actions.removeAll({first, second, foreign}, true));
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: 2 downloads removed. 1 download could not be removed.")});
    for (const QString& path : written) {
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFile::exists(thesis));
    ASSERT_EQ(notifier.count(), 1);

    notices.clear();
    EXPECT_FALSE(await(actions.deleteItem(foreign, true)));
    EXPECT_EQ(notices, QStringList{QStringLiteral("error: Some files could not be removed.")});
    EXPECT_TRUE(QFile::exists(thesis));
    EXPECT_EQ(notifier.count(), 1);
}

// Downloads of the clip's one format as the home screen queues them from the format chooser:
// after `earlier` finished downloads of it, as another copy.
class CopiesOnEngine : public RemovalOnEngine {
protected:
    DownloadItem queueFromChooser(int earlier) {
        const VideoFormat mp4 = VideoFormat::fromJson({{"format_id", "mp4"}, {"ext", "mp4"}});
        const FormatDownloadJob job{
            QStringLiteral("mp4"), QStringLiteral("combined"), QStringLiteral("Ready"), mp4, {}, std::nullopt, earlier};
        FormatSelectionResult result;
        result.jobs = {job};
        const DownloadTarget target{url(QStringLiteral("/clip.mp4")), QStringLiteral("clip"), std::nullopt};
        const DownloadItem item = DownloadQueueing::itemFor(target, job, job.selector, QDateTime::currentDateTime());
        return await(
            shown->enqueueDownload(item, DownloadQueueing::settingsFor(todaysSettings, job, result, job.selector)));
    }
    DownloadItem finished(const DownloadItem& item) {
        EXPECT_TRUE(waitUntil([&] { return !shown->hasUnfinishedDownloads(); }, 60s));
        return *shown->findById(item.id());
    }
    // The clip's start and then nothing more, the connection held open: a run of it is under way
    // until it is stopped.
    void holdTheClip() {
        test_support::HttpResponse held = test_support::HttpResponse::text(clip, "video/mp4");
        held.acceptRanges = true;
        held.sendBodyBytes = clip.size() / 2;
        held.hangAfterBody = true;
        server.serve("/clip.mp4", held);
    }
    void serveTheClip() {
        test_support::HttpResponse whole = test_support::HttpResponse::text(clip, "video/mp4");
        whole.acceptRanges = true;
        server.serve("/clip.mp4", whole);
    }

    const QByteArray clip = test_support::readFile(MediaSite::instance().path(QStringLiteral("clip.mp4")));
};

// Two downloads of one link and format under the same name: yt-dlp finds the first one's file
// already there and reports it as the second one's result. The second never takes it as its own:
// it fails and says why, and the first one's file stays whole and its only.
TEST_F(CopiesOnEngine, ARunNeverTakesAnotherDownloadsFileAsItsOwn) {
    const DownloadItem first = finished(queueFromChooser(0));
    ASSERT_EQ(first.status(), DownloadStatus::completed) << first.errorMessage().value_or(QString()).toStdString();
    const QByteArray firstBytes = test_support::readFile(*first.filePath());

    const DownloadItem second = finished(queueFromChooser(0));
    EXPECT_EQ(second.status(), DownloadStatus::failed);
    EXPECT_EQ(second.errorMessage(),
              QStringLiteral("The file belongs to another download: Another download in the list already saved its "
                             "file under this name. Inspect the link again and download another copy."));
    EXPECT_FALSE(second.filePath().has_value());
    for (const DownloadItem& row : await(database.getAllDownloads())) {
        EXPECT_EQ(row.filePath() == first.filePath(), row.id() == first.id()) << row.title().toStdString();
    }
    EXPECT_TRUE(await(actions.deleteItem(second, true)));
    EXPECT_EQ(test_support::readFile(*first.filePath()), firstBytes);
}

// The user deletes a finished download's file in the file manager and downloads the link and
// format again: the format chooser counts no earlier download (its file is gone), so the new run
// saves its file under the same name. The file is the new download's: it ends Ready with it, the
// earlier download no longer names it, and removing the earlier one with its files leaves it.
TEST_F(CopiesOnEngine, AFileTheUserDeletedIsDownloadedAgainUnderItsName) {
    const DownloadItem first = finished(queueFromChooser(0));
    ASSERT_EQ(first.status(), DownloadStatus::completed) << first.errorMessage().value_or(QString()).toStdString();
    ASSERT_TRUE(QFile::remove(*first.filePath()));

    const DownloadItem again = finished(queueFromChooser(0));
    ASSERT_EQ(again.status(), DownloadStatus::completed) << again.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(again.filePath(), first.filePath());
    ASSERT_TRUE(QFile::exists(*again.filePath()));
    EXPECT_FALSE(shown->findById(first.id())->filePath().has_value());
    for (const DownloadItem& row : await(database.getAllDownloads())) {
        EXPECT_EQ(row.filePath() == again.filePath(), row.id() == again.id()) << row.title().toStdString();
    }
    EXPECT_TRUE(await(actions.deleteItem(*shown->findById(first.id()), true)));
    EXPECT_TRUE(QFile::exists(*again.filePath())) << "removing the earlier download took the new file";
    EXPECT_EQ(shown->findById(again.id())->filePath(), again.filePath());
}

// The download folder is now reached through a link to the folder of the earlier download: the
// earlier download's file, found there by the new run under another path, is still not the new
// download's.
TEST_F(CopiesOnEngine, AnotherDownloadsFileReachedThroughALinkedFolderIsNeverTaken) {
    const QString real = appData.path(QStringLiteral("Real"));
    const QString linked = appData.path(QStringLiteral("Linked"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, linked));
    todaysSettings = settingsFor(real);
    const DownloadItem first = finished(queueFromChooser(0));
    ASSERT_EQ(first.status(), DownloadStatus::completed) << first.errorMessage().value_or(QString()).toStdString();
    const QByteArray firstBytes = test_support::readFile(*first.filePath());

    todaysSettings = settingsFor(linked);
    const DownloadItem second = finished(queueFromChooser(0));
    EXPECT_EQ(second.status(), DownloadStatus::failed);
    EXPECT_FALSE(second.filePath().has_value()) << second.filePath()->toStdString();
    EXPECT_TRUE(await(actions.deleteItem(second, true)));
    EXPECT_EQ(test_support::readFile(*first.filePath()), firstBytes);
    EXPECT_EQ(shown->findById(first.id())->filePath(), first.filePath());
}

// yt-dlp finished a download's file, in the run's own folder, and the program was killed before
// the run placed it among the downloads and recorded it: the record names no file. Its Retry
// finds the file in its own folder and takes it back.
TEST_F(CopiesOnEngine, ADownloadTakesBackTheFileItsOwnRunFinishedBeforeItWasRecorded) {
    const DownloadItem done = finished(queueFromChooser(0));
    ASSERT_EQ(done.status(), DownloadStatus::completed) << done.errorMessage().value_or(QString()).toStdString();
    DownloadItem::Fields killed = done.fields();
    killed.status = DownloadStatus::failed;
    killed.filePath.reset();
    killed.errorMessage = QStringLiteral("The app closed before this download finished. Tap Retry to continue.");
    await(notifier.updateDownload(DownloadItem(killed)));
    const QString runFolder = DownloadTempFolder::claimRunFolder(folder, done);
    ASSERT_TRUE(QFile::rename(*done.filePath(), QDir(runFolder).filePath(QFileInfo(*done.filePath()).fileName())));

    ASSERT_TRUE(await(actions.retryItem(*shown->findById(done.id()), false)));
    const DownloadItem retried = finished(done);
    EXPECT_EQ(retried.status(), DownloadStatus::completed) << retried.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(retried.filePath(), done.filePath());
}

enum class CopyStop { byTheUser, byAQuitAndAStart };

void PrintTo(CopyStop stop, std::ostream* out) {
    *out << (stop == CopyStop::byTheUser ? "cancelled by the user" : "stopped by a quit and a start");
}

class CopyRetryOnEngine : public CopiesOnEngine, public ::testing::WithParamInterface<CopyStop> {
protected:
    // Stops the copy under way, as the test's parameter says: the user's cancel, or a quit and
    // the next start, whose list the library then shows.
    void stopTheCopy(const DownloadItem& copy) {
        if (GetParam() == CopyStop::byTheUser) {
            EXPECT_TRUE(await(actions.cancelItem(*shown->findById(copy.id()), false)));
            ASSERT_TRUE(waitUntil([&] { return !shown->hasUnfinishedDownloads(); }, 30s));
        } else {
            await(notifier.stopForQuit(), 20s);
            restarted.emplace(authIssues, engine.runner, database, thumbnails);
            await(restarted->build());
            shown = &*restarted;
        }
    }

    std::optional<DownloadsNotifier> restarted;
};

// "Download another copy" of a finished download, stopped while it downloads (the user's cancel,
// or a quit and the next start) and then retried from the library: the retry downloads the
// copy's own "(copy 2)" file beside the first download's, and removing the copy with its files
// leaves the first download's file where it was.
TEST_P(CopyRetryOnEngine, ARetriedCopyDownloadsItsOwnFile) {
    serveTheClip();
    const DownloadItem first = finished(queueFromChooser(0));
    ASSERT_EQ(first.status(), DownloadStatus::completed) << first.errorMessage().value_or(QString()).toStdString();
    const QByteArray firstBytes = test_support::readFile(*first.filePath());

    holdTheClip();
    const DownloadItem copy = queueFromChooser(1);
    ASSERT_TRUE(waitUntil([&] { return unfinishedFiles(folder) > 0; }, 60s));
    stopTheCopy(copy);
    ASSERT_NE(shown->findById(copy.id())->status(), DownloadStatus::completed);

    serveTheClip();
    server.clearRequests();
    ASSERT_TRUE(await(actions.retryItem(*shown->findById(copy.id()), false)));
    const DownloadItem retried = finished(copy);
    ASSERT_EQ(retried.status(), DownloadStatus::completed) << retried.errorMessage().value_or(QString()).toStdString();
    EXPECT_GE(server.requestCount("/clip.mp4"), 2) << "the retry asked the site for no media";
    ASSERT_TRUE(retried.filePath().has_value());
    EXPECT_NE(retried.filePath(), first.filePath());
    EXPECT_TRUE(retried.filePath()->endsWith(QStringLiteral(" (copy 2).mp4"))) << retried.filePath()->toStdString();
    EXPECT_TRUE(QFile::exists(*retried.filePath()));
    EXPECT_EQ(test_support::readFile(*first.filePath()), firstBytes);

    EXPECT_TRUE(await(actions.deleteItem(retried, true)));
    EXPECT_FALSE(QFile::exists(*retried.filePath()));
    EXPECT_EQ(test_support::readFile(*first.filePath()), firstBytes) << "removing the copy took the first file";
    EXPECT_EQ(shown->findById(first.id())->filePath(), first.filePath());
}

// The first download's card was removed and its file kept: "Download another copy" names the
// copy "(copy 2)", as the file is in the folder. Stopped and retried (also after the program
// started again), the copy still downloads its own "(copy 2)" file, although the list holds no
// earlier download of the link now; removing the copy with its files keeps the first file.
TEST_P(CopyRetryOnEngine, ARetriedCopyKeepsItsNameAfterTheFirstCardWasRemoved) {
    serveTheClip();
    const DownloadItem first = finished(queueFromChooser(0));
    ASSERT_EQ(first.status(), DownloadStatus::completed) << first.errorMessage().value_or(QString()).toStdString();
    const QByteArray firstBytes = test_support::readFile(*first.filePath());
    ASSERT_TRUE(await(actions.deleteItem(first, false)));
    ASSERT_TRUE(QFile::exists(*first.filePath()));

    holdTheClip();
    const DownloadItem copy = queueFromChooser(1);
    ASSERT_TRUE(waitUntil([&] { return unfinishedFiles(folder) > 0; }, 60s));
    stopTheCopy(copy);

    serveTheClip();
    ASSERT_TRUE(await(actions.retryItem(*shown->findById(copy.id()), false)));
    const DownloadItem retried = finished(copy);
    ASSERT_EQ(retried.status(), DownloadStatus::completed) << retried.errorMessage().value_or(QString()).toStdString();
    ASSERT_TRUE(retried.filePath().has_value());
    EXPECT_TRUE(retried.filePath()->endsWith(QStringLiteral(" (copy 2).mp4"))) << retried.filePath()->toStdString();
    EXPECT_TRUE(await(actions.deleteItem(retried, true)));
    EXPECT_FALSE(QFile::exists(*retried.filePath()));
    EXPECT_EQ(test_support::readFile(*first.filePath()), firstBytes) << "removing the copy took the kept file";
}

INSTANTIATE_TEST_SUITE_P(Stops, CopyRetryOnEngine, ::testing::Values(CopyStop::byTheUser, CopyStop::byAQuitAndAStart),
                         [](const ::testing::TestParamInfo<CopyStop>& info) {
                             return info.param == CopyStop::byTheUser ? std::string("Cancel")
                                                                      : std::string("QuitAndStart");
                         });

// The texts the library shows for a download whose file could not be kept apart from others.
const QString kNameTaken = QStringLiteral(
    "A file of this name is already in the download folder: This download did not make it, so Tavrane left it as "
    "it is. Move or rename that file and retry, or inspect the link again and download another copy.");
const QString kFolderUnreadable = QStringLiteral(
    "The download folder could not be read: Tavrane could not list the files in the download folder, so it "
    "stopped. Check the folder and the disk it is on, then retry.");

// How a download of the clip that carries the first one's name came to be: refused by its own run
// (queued before the format chooser counted downloads under way), or stored by an earlier program
// (cancelled, with no name of its own kept and no file recorded).
enum class NamelessCopy { refusedByItsRun, storedByAnEarlierProgram };

void PrintTo(NamelessCopy copy, std::ostream* out) {
    *out << (copy == NamelessCopy::refusedByItsRun ? "refused by its run" : "stored by an earlier program");
}

class NamelessCopyOnEngine : public CopiesOnEngine, public ::testing::WithParamInterface<NamelessCopy> {
protected:
    DownloadItem copyOfTheFirst() {
        if (GetParam() == NamelessCopy::refusedByItsRun) {
            const DownloadItem refused = finished(queueFromChooser(0));
            EXPECT_EQ(refused.status(), DownloadStatus::failed);
            return refused;
        }
        DownloadItem::Fields earlier = pending(url(QStringLiteral("/clip.mp4"))).fields();
        earlier.status = DownloadStatus::cancelled;
        earlier.errorMessage = QStringLiteral("Download cancelled by user.");
        earlier.formatId = QStringLiteral("mp4");
        earlier.downloadType = QStringLiteral("combined");
        return await(shown->addDownload(DownloadItem(earlier)));
    }
};

// The copy's name is the first download's, and the first card was removed with its file kept:
// the copy's Retry downloads the clip, finds the kept file where its own would go, and leaves it
// as it is, saying why; removing the copy with its files leaves it too.
TEST_P(NamelessCopyOnEngine, ARetriedCopyNeverTakesTheFileTheUserKept) {
    const DownloadItem first = finished(queueFromChooser(0));
    ASSERT_EQ(first.status(), DownloadStatus::completed) << first.errorMessage().value_or(QString()).toStdString();
    const QByteArray kept = test_support::readFile(*first.filePath());
    const DownloadItem copy = copyOfTheFirst();
    ASSERT_TRUE(await(actions.deleteItem(first, false)));

    ASSERT_TRUE(await(actions.retryItem(*shown->findById(copy.id()), false)));
    const DownloadItem retried = finished(copy);
    EXPECT_EQ(retried.status(), DownloadStatus::failed);
    EXPECT_EQ(retried.errorMessage(), kNameTaken);
    EXPECT_FALSE(retried.filePath().has_value()) << retried.filePath()->toStdString();
    EXPECT_EQ(test_support::readFile(*first.filePath()), kept) << "the retry rewrote the kept file";

    EXPECT_TRUE(await(actions.deleteItem(retried, true)));
    EXPECT_EQ(test_support::readFile(*first.filePath()), kept) << "removing the copy took the kept file";
}

INSTANTIATE_TEST_SUITE_P(Copies, NamelessCopyOnEngine,
                         ::testing::Values(NamelessCopy::refusedByItsRun, NamelessCopy::storedByAnEarlierProgram),
                         [](const ::testing::TestParamInfo<NamelessCopy>& info) {
                             return info.param == NamelessCopy::refusedByItsRun
                                        ? std::string("RefusedByItsRun")
                                        : std::string("StoredByAnEarlierProgram");
                         });

// Runs of the real yt-dlp held at their start or their end by the test, with what they print
// changed on its way where a test says so: a stand-in in front of it on PATH waits while the file
// "start" or "end" is in the folder `held`, and passes the real yt-dlp's output through
// "edit.sed" when there is one.
class HeldRunsOnEngine : public CopiesOnEngine {
protected:
    void SetUp() override {
        CopiesOnEngine::SetUp();
        const QString real = QStandardPaths::findExecutable(QStringLiteral("yt-dlp"));
        ASSERT_FALSE(real.isEmpty());
        ASSERT_TRUE(QDir().mkpath(held));
        test_support::writeExecutable(QDir(tools.folder()).filePath(QStringLiteral("yt-dlp")),
                                      QStringLiteral("#!/bin/bash\n"
                                                     "set -o pipefail\n"
                                                     "[ \"$1\" = --version ] && exec '%1' \"$@\"\n"
                                                     "held='%2'\n"
                                                     "while [ -e \"$held/start\" ]; do sleep 0.05; done\n"
                                                     "if [ -e \"$held/edit.sed\" ]; then\n"
                                                     "    '%1' \"$@\" | sed -f \"$held/edit.sed\"\n"
                                                     "else\n"
                                                     "    '%1' \"$@\"\n"
                                                     "fi\n"
                                                     "code=$?\n"
                                                     "touch \"$held/ended\"\n"
                                                     "while [ -e \"$held/end\" ]; do sleep 0.05; done\n"
                                                     "exit $code\n")
                                          .arg(real, held)
                                          .toUtf8());
    }
    void hold(const QString& point) { test_support::writeFile(QDir(held).filePath(point), {}); }
    void release(const QString& point) { ASSERT_TRUE(QFile::remove(QDir(held).filePath(point))); }
    bool reached(const QString& point) const { return QFile::exists(QDir(held).filePath(point)); }

    // Queued as the home screen queues it: numbered after the downloads of the link and format
    // the format chooser was told of.
    DownloadItem queueAsTheHomeScreenDoes() {
        FormatChooserInput input;
        input.link = url(QStringLiteral("/clip.mp4"));
        input.videoId = QStringLiteral("clip");
        const EarlierDownloads::Counts counts =
            await(EarlierDownloads::count(input, shown->items(), todaysSettings.downloadPath(), &laterStart));
        int earlier = 0;
        for (const auto& [selector, count] : counts) {
            earlier = selector == QLatin1String("mp4") ? count : earlier;
        }
        return queueFromChooser(earlier);
    }

    const QString held = appData.path(QStringLiteral("held"));
};

// Two downloads of one link and format queued before the first one ends: the second is counted
// as another copy and named so, and both end Ready, each with a file of its own.
TEST_F(HeldRunsOnEngine, TwoDownloadsQueuedBeforeTheFirstEndsNeverShareAName) {
    hold(QStringLiteral("start"));
    const DownloadItem first = queueAsTheHomeScreenDoes();
    const DownloadItem second = queueAsTheHomeScreenDoes();
    release(QStringLiteral("start"));
    const DownloadItem firstDone = finished(first);
    const DownloadItem secondDone = finished(second);
    for (const DownloadItem& done : {firstDone, secondDone}) {
        ASSERT_EQ(done.status(), DownloadStatus::completed) << done.errorMessage().value_or(QString()).toStdString();
        ASSERT_TRUE(QFile::exists(*done.filePath())) << done.filePath()->toStdString();
    }
    EXPECT_FALSE(firstDone.filePath()->contains(QStringLiteral("(copy"))) << firstDone.filePath()->toStdString();
    EXPECT_TRUE(secondDone.filePath()->endsWith(QStringLiteral(" (copy 2).mp4")))
        << secondDone.filePath()->toStdString();
    EXPECT_EQ(QFileInfo(*firstDone.filePath()).path(), QFileInfo(*secondDone.filePath()).path());
}

// What yt-dlp printed as its file is not a file when the run ends (printed under another
// extension, or not at all), and meanwhile the user saved a file of their own into the folder of
// the downloads. The run takes only a file it made, named as yt-dlp named it, and otherwise fails
// with its reason; the user's file is never taken, and stays through the download's removal with
// its files.
struct LostPrint {
    const char* name;
    const char* edit;  // for sed, on yt-dlp's output
    bool found;
};

void PrintTo(const LostPrint& print, std::ostream* out) {
    *out << print.name;
}

class LostPrintOnEngine : public HeldRunsOnEngine, public ::testing::WithParamInterface<LostPrint> {};

TEST_P(LostPrintOnEngine, TheSearchTakesOnlyAFileTheRunMade) {
    test_support::writeFile(QDir(held).filePath(QStringLiteral("edit.sed")), GetParam().edit);
    hold(QStringLiteral("end"));
    const DownloadItem item = queueFromChooser(0);
    ASSERT_TRUE(waitUntil([&] { return reached(QStringLiteral("ended")); }, 60s));
    const QString mine = QDir(folder).filePath(QStringLiteral("Video/mine.mp4"));
    writeFile(mine);
    release(QStringLiteral("end"));

    const DownloadItem done = finished(item);
    if (GetParam().found) {
        ASSERT_EQ(done.status(), DownloadStatus::completed) << done.errorMessage().value_or(QString()).toStdString();
        EXPECT_EQ(done.filePath(), QDir(folder).filePath(QStringLiteral("Video/clip [clip] [mp4].mp4")));
        EXPECT_TRUE(QFile::exists(*done.filePath()));
    } else {
        EXPECT_EQ(done.status(), DownloadStatus::failed);
        EXPECT_EQ(done.errorMessage(),
                  QStringLiteral("The finished file was not found: yt-dlp ended without naming a file this download "
                                 "made. Retry once, then update yt-dlp and review the app log."));
        EXPECT_FALSE(done.filePath().has_value()) << done.filePath()->toStdString();
    }
    EXPECT_TRUE(await(actions.deleteItem(done, true)));
    EXPECT_EQ(test_support::readFile(mine), QByteArray("the user's own")) << "the download took the user's file";
}

INSTANTIATE_TEST_SUITE_P(Prints, LostPrintOnEngine,
                         ::testing::Values(LostPrint{"UnderAnotherExtension", "/^KOVRA_FILE:/s/\\.mp4\"$/.webm\"/",
                                                     true},
                                           LostPrint{"NotAtAll", "/^KOVRA_FILE:/d", false}),
                         [](const ::testing::TestParamInfo<LostPrint>& info) { return std::string(info.param.name); });

// A listing of a folder the download's run reads fails (no free descriptor, a failing disk): the
// temp folder where it looks for its own folder, its own folder, or the folder of the downloads
// where its side files are. The run does not start where it reads the folder before yt-dlp, it
// never takes another download's file for its own, and the card says why.
struct FailingFolder {
    const char* name;
    const char* folder;  // below the download folder; "%1" is the download's id
    int error;
    test_support::FailedListing::Stage stage;
    bool beforeTheRun;
};

void PrintTo(const FailingFolder& failing, std::ostream* out) {
    *out << failing.name;
}

class FailingListingOnEngine : public CopiesOnEngine, public ::testing::WithParamInterface<FailingFolder> {};

TEST_P(FailingListingOnEngine, ARunWhoseFolderCannotBeListedFailsAndSaysWhy) {
    const DownloadItem first = finished(queueFromChooser(0));
    ASSERT_EQ(first.status(), DownloadStatus::completed) << first.errorMessage().value_or(QString()).toStdString();
    const QByteArray firstBytes = test_support::readFile(*first.filePath());
    const qint64 nextId = *first.id() + 1;
    const int requests = server.requestCount("/clip.mp4");

    const test_support::FailedListing failing(QDir(folder).filePath(QString::fromLatin1(GetParam().folder).arg(nextId)),
                                              GetParam().error, GetParam().stage);
    const DownloadItem second = finished(queueFromChooser(0));
    ASSERT_EQ(second.id(), nextId);
    EXPECT_GT(failing.failures(), 0) << "the folder was never listed";
    EXPECT_EQ(second.status(), DownloadStatus::failed);
    EXPECT_EQ(second.errorMessage(), kFolderUnreadable);
    EXPECT_FALSE(second.filePath().has_value()) << second.filePath()->toStdString();
    if (GetParam().beforeTheRun) {
        EXPECT_EQ(server.requestCount("/clip.mp4"), requests) << "yt-dlp ran";
    }
    EXPECT_EQ(shown->findById(first.id())->filePath(), first.filePath());
    EXPECT_EQ(test_support::readFile(*first.filePath()), firstBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FailingListingOnEngine,
    ::testing::Values(FailingFolder{"TempFolder", "temp", EIO, test_support::FailedListing::Stage::opening, true},
                      FailingFolder{"RunFolder", "temp/%1", EIO, test_support::FailedListing::Stage::reading, true},
                      FailingFolder{"VideoFolder", "Video", EMFILE, test_support::FailedListing::Stage::opening,
                                    false}),
    [](const ::testing::TestParamInfo<FailingFolder>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine_test
