#include "state/downloads_notifier.h"

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "services/downloader/engine_exceptions.h"
#include "state/youtube_auth_issue_notifier.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

// An engine whose runs the test steers: each run reports "downloading", then waits until the
// test finishes it (with progress, success or a failure) or cancels it. A later run of a
// cancelled id starts afresh.
class ScriptedRunner : public DownloadRunner {
public:
    struct Finish {
        QList<double> progress;
        std::optional<QString> failure;
    };

    int initializeCalls = 0;
    QList<qint64> started;
    QList<qint64> cancelled;
    QSet<qint64> running;
    QSet<qint64> stopping;
    QHash<qint64, Finish> finishes;
    QHash<qint64, UpdateCallback> callbacks;
    DatabaseService* database = nullptr;

    QCoro::Task<> initialize() override {
        ++initializeCalls;
        co_return;
    }

    QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings) override {
        const qint64 id = *item.id();
        started << id;
        running.insert(id);
        const auto ended = qScopeGuard([this, id] { running.remove(id); });
        callbacks.insert(id, onUpdate);
        DownloadItem::Changes downloading;
        downloading.status = DownloadStatus::downloading;
        DownloadItem current = item.copyWith(downloading);
        co_await database->updateDownload(current);
        onUpdate(current);
        while (!finishes.contains(id) && !stopping.contains(id)) {
            co_await QCoro::sleepFor(2ms);
        }
        if (stopping.remove(id)) {
            // A stopped run still reports its last progress and its own cancelled state.
            DownloadItem::Changes late;
            late.progress = 99;
            onUpdate(current.copyWith(late));
            DownloadItem::Changes stopped;
            stopped.status = DownloadStatus::cancelled;
            stopped.errorMessage = QStringLiteral("Download cancelled by user");
            current = current.copyWith(stopped);
            co_await database->updateDownload(current);
            onUpdate(current);
            co_return;
        }
        const Finish finish = finishes.value(id);
        for (const double value : finish.progress) {
            DownloadItem::Changes progress;
            progress.progress = value;
            current = current.copyWith(progress);
            onUpdate(current);
        }
        if (finish.failure) {
            throw YtDlpDownloadFailure(*finish.failure);
        }
        DownloadItem::Changes completed;
        completed.status = DownloadStatus::completed;
        completed.progress = 100;
        current = current.copyWith(completed);
        co_await database->updateDownload(current);
        onUpdate(current);
    }

    QCoro::Task<> cancelDownload(qint64 id) override {
        cancelled << id;
        if (running.contains(id)) {
            stopping.insert(id);
        }
        co_return;
    }
};

DownloadItem newItem(const QString& title, const QString& url = QStringLiteral("https://example.com/v")) {
    DownloadItem::Fields fields;
    fields.url = url;
    fields.title = title;
    fields.createdAt = QDateTime::currentDateTime();
    return DownloadItem(fields);
}

class DownloadsNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        await(DatabaseService::initialize());
        runner.database = &database;
    }
    void TearDown() override { await(database.close()); }

    std::optional<DownloadItem> stored(qint64 id) {
        for (const DownloadItem& item : await(database.getAllDownloads())) {
            if (item.id() == id) {
                return item;
            }
        }
        return std::nullopt;
    }
    std::optional<DownloadItem> listed(qint64 id) {
        for (const DownloadItem& item : notifier.items()) {
            if (item.id() == id) {
                return item;
            }
        }
        return std::nullopt;
    }
    DownloadStatus listedStatus(qint64 id) { return listed(id).value_or(DownloadItem()).status(); }

    TempAppData appData;
    DatabaseService database{0ms};
    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{[this] { return appData.path("cache"); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    ScriptedRunner runner;
    DownloadsNotifier notifier{authIssues, runner, {&database, &thumbnails}};
};

TEST_F(DownloadsNotifierTest, StartUpMarksUnfinishedDownloadsFailed) {
    QList<qint64> ids;
    for (const DownloadStatus status : kAllDownloadStatuses) {
        DownloadItem::Changes changes;
        changes.status = status;
        changes.progress = 42;
        changes.currentPhase = QStringLiteral("Preparing");
        ids << await(database.insertDownload(newItem(downloadStatusName(status)).copyWith(changes)));
    }
    const QList<DownloadItem> loaded = await(notifier.build());
    ASSERT_EQ(loaded.size(), 6);
    for (qsizetype index = 0; index < ids.size(); ++index) {
        const DownloadStatus before = kAllDownloadStatuses[index];
        const bool unfinished = index < 3;
        for (const std::optional<DownloadItem>& item : {listed(ids[index]), stored(ids[index])}) {
            ASSERT_TRUE(item.has_value());
            EXPECT_EQ(item->status(), unfinished ? DownloadStatus::failed : before);
            EXPECT_EQ(item->progress(), 42);
            EXPECT_EQ(item->currentPhase().has_value(), !unfinished);
            if (unfinished) {
                EXPECT_EQ(item->errorMessage(),
                          QStringLiteral("The app closed before this download finished. Tap Retry to continue."));
            }
        }
    }
    EXPECT_EQ(notifier.loadState(), DownloadsNotifier::LoadState::loaded);
}

TEST_F(DownloadsNotifierTest, RunsOneDownloadAtATimeInOrder) {
    await(notifier.build());
    const DownloadItem first = await(notifier.enqueueDownload(newItem("first"), YtDlpSettings()));
    const DownloadItem second = await(notifier.enqueueDownload(newItem("second"), YtDlpSettings()));
    EXPECT_EQ(notifier.items().first().id(), second.id()) << "new items go in front";
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; }));
    EXPECT_EQ(listedStatus(*second.id()), DownloadStatus::pending);
    EXPECT_EQ(listed(*first.id())->currentPhase(), QStringLiteral("Preparing"));

    runner.finishes.insert(*first.id(), {{10, 55.5}, std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 2; }));
    EXPECT_EQ(runner.started, (QList<qint64>{*first.id(), *second.id()}));
    EXPECT_EQ(listedStatus(*first.id()), DownloadStatus::completed);
    runner.finishes.insert(*second.id(), {});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*second.id()) == DownloadStatus::completed; }));
    EXPECT_EQ(runner.initializeCalls, 1);
    await(notifier.stopForAppReset());
    EXPECT_EQ(stored(*first.id())->status(), DownloadStatus::completed);
    EXPECT_EQ(stored(*first.id())->progress(), 100) << "no progress line lands after the end";
}

// A stop after which the program goes on (a failed reset, update install or quit) is undone: the
// download it ended and those it took off the queue run again in their order, then the one
// added during the stop, without waiting for a later one. A download the user cancelled during
// the stop stays cancelled, and its Retry runs it (no trace of the stop ends it at once).
TEST_F(DownloadsNotifierTest, AStopAfterWhichTheProgramGoesOnIsUndone) {
    await(notifier.build());
    using Stop = std::function<QCoro::Task<>(DownloadsNotifier&)>;
    const QList<std::pair<const char*, Stop>> stops{
        {"reset", [](DownloadsNotifier& queue) { return queue.stopForAppReset(); }},
        {"quit", [](DownloadsNotifier& queue) { return queue.stopForQuit(); }}};
    for (const auto& [name, stop] : stops) {
        runner.started.clear();
        const qint64 running = *await(notifier.enqueueDownload(newItem("running"), YtDlpSettings())).id();
        ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; })) << name;
        const qint64 first = *await(notifier.enqueueDownload(newItem("first"), YtDlpSettings())).id();
        const qint64 dropped = *await(notifier.enqueueDownload(newItem("dropped"), YtDlpSettings())).id();
        const qint64 second = *await(notifier.enqueueDownload(newItem("second"), YtDlpSettings())).id();
        await(stop(notifier));
        const qint64 during = *await(notifier.enqueueDownload(newItem("during"), YtDlpSettings())).id();
        await(notifier.cancelDownload(*listed(dropped)));
        QCoreApplication::processEvents();
        EXPECT_EQ(runner.started, QList<qint64>{running}) << name << ": a stopped queue started a download";

        await(notifier.resumeAfterStop());
        const QList<qint64> order{running, first, second, during};
        for (qsizetype turn = 0; turn < order.size(); ++turn) {
            ASSERT_TRUE(waitUntil([&] { return runner.started.size() == turn + 2; })) << name << ": turn " << turn;
            EXPECT_EQ(runner.started.last(), order[turn]) << name;
            runner.finishes.insert(order[turn], {});
        }
        ASSERT_TRUE(waitUntil([&] { return listedStatus(during) == DownloadStatus::completed; })) << name;
        for (const qint64 id : order) {
            EXPECT_EQ(listedStatus(id), DownloadStatus::completed) << name;
            EXPECT_EQ(stored(id)->status(), DownloadStatus::completed) << name;
        }
        EXPECT_EQ(listedStatus(dropped), DownloadStatus::cancelled) << name;

        runner.finishes.insert(dropped, {});
        await(notifier.retryDownload(*listed(dropped), YtDlpSettings()));
        ASSERT_TRUE(waitUntil([&] { return listedStatus(dropped) != DownloadStatus::pending && !notifier.hasUnfinishedDownloads(); }))
            << name;
        EXPECT_EQ(listedStatus(dropped), DownloadStatus::completed) << name;
    }
}

TEST_F(DownloadsNotifierTest, CancellingAQueuedItemDropsItAndRetryRunsIt) {
    await(notifier.build());
    const DownloadItem running = await(notifier.enqueueDownload(newItem("running"), YtDlpSettings()));
    const DownloadItem queued = await(notifier.enqueueDownload(newItem("queued"), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; }));
    await(notifier.cancelDownload(*listed(*queued.id())));
    EXPECT_TRUE(runner.cancelled.isEmpty()) << "a queued item has no run to stop";
    EXPECT_EQ(listed(*queued.id())->errorMessage(), QStringLiteral("Download cancelled by user."));
    EXPECT_EQ(stored(*queued.id())->status(), DownloadStatus::cancelled);

    runner.finishes.insert(*running.id(), {});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*running.id()) == DownloadStatus::completed; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.started, QList<qint64>{*running.id()});

    runner.finishes.insert(*queued.id(), {});
    await(notifier.retryDownload(*listed(*queued.id()), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*queued.id()) == DownloadStatus::completed; }));
    EXPECT_FALSE(listed(*queued.id())->errorMessage().has_value());
}

TEST_F(DownloadsNotifierTest, CancellingTheRunningItemIgnoresItsLaterUpdatesInListAndDatabase) {
    await(notifier.build());
    const DownloadItem running = await(notifier.enqueueDownload(newItem("running"), YtDlpSettings()));
    const DownloadItem next = await(notifier.enqueueDownload(newItem("next"), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; }));
    const qint64 id = *running.id();
    ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::downloading; }));
    // A burst of progress just before the cancellation: its writes are still chained when the
    // cancellation is written, and none of them may land after it.
    const auto report = runner.callbacks.value(id);
    DownloadItem current = *listed(id);
    for (int step = 1; step <= 50; ++step) {
        DownloadItem::Changes progress;
        progress.progress = step;
        current = current.copyWith(progress);
        report(current);
    }
    await(notifier.cancelDownload(*listed(id)));
    EXPECT_EQ(runner.cancelled, QList<qint64>{id});
    EXPECT_EQ(listedStatus(id), DownloadStatus::cancelled);

    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 2; }));
    runner.finishes.insert(*next.id(), {});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*next.id()) == DownloadStatus::completed; }));
    await(notifier.stopForAppReset());
    EXPECT_EQ(listedStatus(id), DownloadStatus::cancelled);
    EXPECT_EQ(listed(id)->errorMessage(), QStringLiteral("Download cancelled by user."));
    EXPECT_NE(listed(id)->progress(), 99) << "the stopped run's late update is ignored";
    EXPECT_EQ(stored(id)->status(), DownloadStatus::cancelled);
    EXPECT_NE(stored(id)->progress(), 99);
}

TEST_F(DownloadsNotifierTest, AFailedYouTubeSignInIsReportedAndTheItemFails) {
    await(notifier.build());
    QSignalSpy reports(&authIssues, &YouTubeAuthIssueNotifier::changed);
    const QString botCheck = QStringLiteral("ERROR: [youtube] x: Sign in to confirm you're not a bot");
    const QString friendly = QStringLiteral(
        "YouTube sign-in is required: YouTube rejected anonymous access or requested a bot check. Connect or refresh a "
        "YouTube account, then retry.");
    // The same failure on a link that is not YouTube's fails the item but is not reported.
    const DownloadItem other = await(notifier.enqueueDownload(newItem("other"), YtDlpSettings()));
    const DownloadItem youtube =
        await(notifier.enqueueDownload(newItem("yt", QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ")),
                                       YtDlpSettings()));
    runner.finishes.insert(*other.id(), {{30}, botCheck});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*other.id()) == DownloadStatus::failed; }));
    EXPECT_EQ(listed(*other.id())->errorMessage(), friendly);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_FALSE(authIssues.hasIssue());

    runner.finishes.insert(*youtube.id(), {{12}, botCheck});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*youtube.id()) == DownloadStatus::failed; }));
    EXPECT_EQ(listed(*youtube.id())->errorMessage(), friendly);
    EXPECT_EQ(listed(*youtube.id())->progress(), 12) << "progress is kept";
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(authIssues.message(), friendly);
    EXPECT_FALSE(listed(*youtube.id())->currentPhase().has_value());
    await(notifier.stopForAppReset());
    EXPECT_EQ(stored(*youtube.id())->status(), DownloadStatus::failed);
    EXPECT_EQ(stored(*youtube.id())->progress(), 12);
}

TEST_F(DownloadsNotifierTest, AfterStopForAppResetNothingRuns) {
    await(notifier.build());
    const DownloadItem running = await(notifier.enqueueDownload(newItem("running"), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; }));
    const DownloadItem waiting = await(notifier.enqueueDownload(newItem("waiting"), YtDlpSettings()));
    QSignalSpy idle(&notifier, &DownloadsNotifier::queueIdle);
    await(notifier.stopForAppReset());
    EXPECT_EQ(runner.cancelled, (QList<qint64>{*waiting.id(), *running.id()}));
    const DownloadItem late = await(notifier.enqueueDownload(newItem("late"), YtDlpSettings()));
    // The engine's run still reports after the stop.
    DownloadItem::Changes progress;
    progress.progress = 80;
    runner.callbacks.value(*running.id())(listed(*running.id())->copyWith(progress));
    // The queue falls idle once the cancelled run has ended; a turn it started for the late item
    // would have kept it busy, or written the item as processing by the time this read, queued
    // behind that write, comes back.
    ASSERT_TRUE(waitUntil([&] { return idle.count() > 0; }, 10s)) << "the queue went on after the stop";
    EXPECT_EQ(stored(*late.id())->status(), DownloadStatus::pending);
    EXPECT_EQ(runner.started, QList<qint64>{*running.id()});
    EXPECT_EQ(listedStatus(*late.id()), DownloadStatus::pending);
    EXPECT_EQ(listed(*running.id())->progress(), 0) << "engine updates are ignored after the stop";
    EXPECT_EQ(stored(*running.id())->progress(), 0);
}

// The program stops the queue and then lets the holders go at once. A write chained by a writer
// that a landed write woke (here a second cancellation) lands before the stop returns, so that
// nothing of the notifier is left running when it goes.
TEST_F(DownloadsNotifierTest, StopReturnsOnlyOnceWritesChainedByWokenWritersHaveLanded) {
    DownloadItem::Changes done;
    done.status = DownloadStatus::completed;
    const qint64 firstId = await(database.insertDownload(newItem("first").copyWith(done)));
    const qint64 secondId = await(database.insertDownload(newItem("second").copyWith(done)));
    auto doomed = std::make_unique<DownloadsNotifier>(authIssues, runner,
                                                      DownloadsNotifier::Dependencies{&database, &thumbnails});
    await(doomed->build());
    const DownloadItem second = *stored(secondId);
    bool chained = false;
    QObject::connect(doomed.get(), &DownloadsNotifier::writesLanded, doomed.get(), [&] {
        if (!std::exchange(chained, true)) {
            doomed->cancelDownload(second);
        }
    });
    doomed->cancelDownload(*stored(firstId));
    await(doomed->stopForAppReset());
    ASSERT_TRUE(chained);
    // Read the list before anything else turns the event loop.
    const auto secondListed = std::find_if(doomed->items().cbegin(), doomed->items().cend(),
                                           [&](const DownloadItem& item) { return item.id() == secondId; });
    ASSERT_NE(secondListed, doomed->items().cend());
    EXPECT_EQ(secondListed->status(), DownloadStatus::cancelled) << "the chained write landed before the stop returned";
    doomed.reset();
    // Whatever was still under way would resume into the freed notifier while this read, queued
    // behind its writes, waits (the sanitizer run fails on it).
    EXPECT_EQ(stored(firstId)->status(), DownloadStatus::cancelled);
}

TEST_F(DownloadsNotifierTest, DeleteRemovesTheRowAndTheListEntry) {
    await(notifier.build());
    const DownloadItem item = await(notifier.addDownload(newItem("gone")));
    await(notifier.deleteDownload(*item.id()));
    EXPECT_FALSE(listed(*item.id()).has_value());
    EXPECT_FALSE(stored(*item.id()).has_value());
}

}  // namespace
