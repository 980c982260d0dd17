#include "state/download_queue.h"

#include "downloads_fixture.h"
#include "services/database/database_files.h"
#include "support/qt_printing.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

class DownloadQueueTest : public DownloadsFixture {
protected:
    DownloadQueue& queue = notifier.queue();
};

TEST_F(DownloadQueueTest, RunsOneDownloadAtATimeInOrder) {
    await(notifier.build());
    const DownloadItem first = await(queue.enqueueDownload(newItem("first"), YtDlpSettings()));
    const DownloadItem second = await(queue.enqueueDownload(newItem("second"), YtDlpSettings()));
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
    await(queue.stopForAppReset());
    EXPECT_EQ(stored(*first.id())->status(), DownloadStatus::completed);
    EXPECT_EQ(stored(*first.id())->progress(), 100) << "no progress line lands after the end";
}

// A stop after which the program goes on (a failed reset, update install or quit) is undone: the
// download it ended and those it took off the queue run again in their order, then the one
// added during the stop, without waiting for a later one. A download the user cancelled during
// the stop stays cancelled, and its Retry runs it (no trace of the stop ends it at once).
TEST_F(DownloadQueueTest, AStopAfterWhichTheProgramGoesOnIsUndone) {
    await(notifier.build());
    using Stop = std::function<QCoro::Task<>(DownloadQueue&)>;
    const QList<std::pair<const char*, Stop>> stops{
        {"reset", [](DownloadQueue& stopped) { return stopped.stopForAppReset(); }},
        {"quit", [](DownloadQueue& stopped) { return stopped.stopForQuit(); }}};
    for (const auto& [name, stop] : stops) {
        runner.started.clear();
        const qint64 running = *await(queue.enqueueDownload(newItem("running"), YtDlpSettings())).id();
        ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; })) << name;
        const qint64 first = *await(queue.enqueueDownload(newItem("first"), YtDlpSettings())).id();
        const qint64 dropped = *await(queue.enqueueDownload(newItem("dropped"), YtDlpSettings())).id();
        const qint64 second = *await(queue.enqueueDownload(newItem("second"), YtDlpSettings())).id();
        await(stop(queue));
        const qint64 during = *await(queue.enqueueDownload(newItem("during"), YtDlpSettings())).id();
        await(queue.cancelDownload(*listed(dropped)));
        QCoreApplication::processEvents();
        EXPECT_EQ(runner.started, QList<qint64>{running}) << name << ": a stopped queue started a download";

        await(queue.resumeAfterStop());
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
        await(queue.retryDownload(*listed(dropped), YtDlpSettings()));
        ASSERT_TRUE(waitUntil([&] {
            return listedStatus(dropped) != DownloadStatus::pending && !queue.hasUnfinishedDownloads();
        })) << name;
        EXPECT_EQ(listedStatus(dropped), DownloadStatus::completed) << name;
    }
}

// A quit that comes while a stop is being undone (a failed install) wins: nothing starts during
// it, and every download the undo put back on the queue is recorded as ended by the quit.
TEST_F(DownloadQueueTest, AQuitWhileAStopIsUndoneWins) {
    await(notifier.build());
    const qint64 running = *await(queue.enqueueDownload(newItem("running"), YtDlpSettings())).id();
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; }));
    const qint64 waiting = *await(queue.enqueueDownload(newItem("waiting"), YtDlpSettings())).id();
    await(queue.stopForQuit());

    // The undo writes its downloads back as waiting; the quit comes before those writes land.
    // Another connection holds the file's write lock meanwhile: a write can finish on the
    // database's thread before the undo looks for its end, and then the undo would be over
    // before the quit came.
    auto holder = database_files::open(database_files::databasePath(appData.appData()));
    holder->exec("BEGIN IMMEDIATE");
    QCoro::Task<> undo = queue.resumeAfterStop();
    QCoro::Task<> quit = queue.stopForQuit();
    holder.reset();
    await(std::move(undo));
    await(std::move(quit));
    const qint64 late = *await(queue.enqueueDownload(newItem("late"), YtDlpSettings())).id();
    EXPECT_FALSE(waitUntil([&] { return runner.started.size() > 1; }, 500ms)) << "a download started during the quit";
    EXPECT_EQ(runner.started, QList<qint64>{running});
    const QString closed = QStringLiteral("The app closed before this download finished. Tap Retry to continue.");
    for (const qint64 id : {running, waiting}) {
        EXPECT_EQ(listedStatus(id), DownloadStatus::failed) << id;
        EXPECT_EQ(listed(id)->errorMessage(), closed) << id;
        EXPECT_EQ(stored(id)->status(), DownloadStatus::failed) << id;
    }
    EXPECT_EQ(listedStatus(late), DownloadStatus::pending);
}

// A quit leaves the unfinished downloads as the next start would find them: failed with the
// app-closed text, their phase cleared and their progress kept, in the list as in the file, so
// that the next start finds nothing to rewrite.
TEST_F(DownloadQueueTest, AQuitLeavesTheUnfinishedDownloadsAsTheNextStartFindsThem) {
    await(notifier.build());
    const qint64 running = *await(queue.enqueueDownload(newItem("running"), YtDlpSettings())).id();
    ASSERT_TRUE(waitUntil([&] { return listedStatus(running) == DownloadStatus::downloading; }));
    DownloadItem::Changes progress;
    progress.progress = 42;
    progress.currentPhase = QStringLiteral("Downloading");
    runner.callbacks.value(running)(listed(running)->copyWith(progress));
    const qint64 waiting = *await(queue.enqueueDownload(newItem("waiting"), YtDlpSettings())).id();
    await(queue.stopForQuit());

    DownloadsNotifier nextStart{authIssues, runner, database, thumbnails};
    await(nextStart.build());
    for (const auto& [id, kept] : {std::pair{running, 42.0}, std::pair{waiting, 0.0}}) {
        for (const std::optional<DownloadItem>& item : {listed(id), stored(id), nextStart.findById(id)}) {
            ASSERT_TRUE(item.has_value());
            EXPECT_EQ(item->status(), DownloadStatus::failed) << item->title();
            EXPECT_EQ(item->errorMessage(),
                      QStringLiteral("The app closed before this download finished. Tap Retry to continue."))
                << item->title();
            EXPECT_FALSE(item->currentPhase().has_value()) << item->title();
            EXPECT_EQ(item->progress(), kept) << item->title();
        }
    }
}

// The running download's end is the quit's, also when its run ends while the quit's record of it
// is still on its way to the file: the queue's own record of a cancelled run must not follow it.
TEST_F(DownloadQueueTest, ARunThatEndsBeforeTheQuitsRecordLandsIsStillEndedByTheQuit) {
    await(notifier.build());
    const qint64 running = *await(queue.enqueueDownload(newItem("running"), YtDlpSettings())).id();
    ASSERT_TRUE(waitUntil([&] { return listedStatus(running) == DownloadStatus::downloading; }));
    // Another connection holds the file's write lock until the run has seen its stop, so the
    // quit's record is still pending when the run ends.
    auto holder = database_files::open(database_files::databasePath(appData.appData()));
    holder->exec("BEGIN IMMEDIATE");
    QCoro::Task<> quit = queue.stopForQuit();
    ASSERT_TRUE(waitUntil([&] { return !runner.stopping.contains(running); }));
    holder.reset();
    await(std::move(quit));
    const QString closed = QStringLiteral("The app closed before this download finished. Tap Retry to continue.");
    EXPECT_EQ(listed(running)->errorMessage(), closed);
    EXPECT_EQ(stored(running)->errorMessage(), closed);
}

// A Retry pressed once the cancelled run has ended, while the end of its turn still writes the
// cancel once more, is the user's last word: it lands after that write, in the list as in the
// file, and the download runs to its end.
TEST_F(DownloadQueueTest, ARetryPressedWhileTheCancelledTurnEndsRunsTheDownload) {
    await(notifier.build());
    const qint64 id = *await(queue.enqueueDownload(newItem("retried"), YtDlpSettings())).id();
    ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::downloading; }));
    runner.stopsEndRuns = false;
    // Another connection holds the file's write lock, so the cancel's record has not reached the
    // list when the stopped run ends: the end of the turn reads the download as still running.
    auto holder = database_files::open(database_files::databasePath(appData.appData()));
    holder->exec("BEGIN IMMEDIATE");
    QCoro::Task<bool> cancel = queue.cancelDownload(*listed(id));
    runner.finishes.insert(id, {{}, QStringLiteral("ERROR: Interrupted by user")});
    // The end of the turn follows the end of its run without a turn of the event loop.
    ASSERT_TRUE(waitUntil([&] { return !runner.running.contains(id); }));
    runner.finishes.insert(id, {});
    holder.reset();
    // The card offers Retry once it shows the cancel.
    ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::cancelled; }));
    EXPECT_TRUE(await(queue.retryDownload(*listed(id), YtDlpSettings())));
    await(std::move(cancel));

    ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));
    EXPECT_EQ(runner.started, (QList<qint64>{id, id}));
    EXPECT_EQ(listedStatus(id), DownloadStatus::completed);
    EXPECT_EQ(stored(id)->status(), DownloadStatus::completed);
}

// A run that has reported its failure is under way until it has tidied up, and a Retry accepted
// meanwhile queues the download again. A Cancel then stops that run as well, whether the Retry's
// record has landed or is still on its way (another connection holds the file's write lock): the
// download ends cancelled after its one run. Without a Cancel, the end of that run leaves the
// Retry be: the list never shows the download failed again, and it runs once more.
TEST_F(DownloadQueueTest, ARetryAcceptedWhileAFailedRunEndsQueuesItAgainAndACancelStopsThatRun) {
    await(notifier.build());
    struct Case {
        const char* name;
        bool retryLanded;
        bool cancelled;
    };
    const QList<Case> cases{{"the Retry's record landed, then a Cancel", true, true},
                            {"the Retry's record on its way, then a Cancel", false, true},
                            {"the Retry's record landed", true, false}};
    for (const Case& pressed : cases) {
        SCOPED_TRACE(pressed.name);
        const qint64 id = *await(queue.enqueueDownload(newItem(pressed.name), YtDlpSettings())).id();
        ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::downloading; }));
        runner.heldEnds.insert(id);
        runner.finishes.insert(id, {{}, QStringLiteral("ERROR: the site went away")});
        ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::failed; }));
        runner.finishes.remove(id);
        ASSERT_TRUE(runner.running.contains(id));

        std::unique_ptr<SQLite::Database> holder;
        if (!pressed.retryLanded) {
            holder = database_files::open(database_files::databasePath(appData.appData()));
            holder->exec("BEGIN IMMEDIATE");
        }
        auto retry = queue.retryDownload(*listed(id), YtDlpSettings());
        if (pressed.retryLanded) {
            ASSERT_TRUE(await(std::move(retry)));
        }
        QList<DownloadStatus> shown;
        const QMetaObject::Connection watch =
            QObject::connect(&notifier, &DownloadsNotifier::itemChanged, [&](int row) {
                if (notifier.items().at(row).id() == id) {
                    shown << notifier.items().at(row).status();
                }
            });
        if (!pressed.cancelled) {
            runner.heldEnds.remove(id);
            ASSERT_TRUE(waitUntil([&] { return runner.started.count(id) == 2; }));
            runner.finishes.insert(id, {});
            ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));
            QObject::disconnect(watch);
            EXPECT_FALSE(shown.contains(DownloadStatus::failed)) << "the ended run took the Retry back";
            EXPECT_EQ(listedStatus(id), DownloadStatus::completed);
            EXPECT_EQ(stored(id)->status(), DownloadStatus::completed);
            continue;
        }
        auto cancel = queue.cancelDownload(*listed(id));
        holder.reset();
        if (!pressed.retryLanded) {
            EXPECT_TRUE(await(std::move(retry)));
        }
        await(std::move(cancel));
        EXPECT_TRUE(runner.cancelled.contains(id));
        EXPECT_TRUE(waitUntil([&] { return !runner.running.contains(id); }, 1s)) << "the ending run was left to go on";
        runner.heldEnds.remove(id);
        ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));
        QObject::disconnect(watch);
        EXPECT_EQ(runner.started.count(id), 1);
        EXPECT_EQ(listedStatus(id), DownloadStatus::cancelled);
        EXPECT_EQ(stored(id)->status(), DownloadStatus::cancelled);
    }
}

// A Cancel made from a copy taken while the download ran ("Cancel all" works through such copies,
// and a card's Cancel can land as the run ends) lands once the download has ended, also while the
// record of that end is still on its way to the file: the download stays as it ended, in the list
// as in the file, no run is asked to stop, and the Retry of a failed one runs it.
TEST_F(DownloadQueueTest, ACancelThatLandsAfterTheDownloadEndedLeavesItAsItEnded) {
    await(notifier.build());
    struct Case {
        const char* name;
        std::optional<QString> failure;
        bool endOnItsWay;
    };
    const QList<Case> cases{{"completed", std::nullopt, false},
                            {"completed, its record on its way", std::nullopt, true},
                            {"failed", QStringLiteral("ERROR: the site went away"), false}};
    for (const Case& ended : cases) {
        SCOPED_TRACE(ended.name);
        const qint64 id = *await(queue.enqueueDownload(newItem(ended.name), YtDlpSettings())).id();
        ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::downloading; }));
        const DownloadItem whileRunning = *listed(id);
        std::unique_ptr<SQLite::Database> holder;
        if (ended.endOnItsWay) {
            holder = database_files::open(database_files::databasePath(appData.appData()));
            holder->exec("BEGIN IMMEDIATE");
        }
        runner.finishes.insert(id, {{50}, ended.failure});
        const DownloadStatus end = ended.failure ? DownloadStatus::failed : DownloadStatus::completed;
        ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == end; }));
        if (!ended.endOnItsWay) {
            ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));
        }
        auto cancel = queue.cancelDownload(whileRunning);
        holder.reset();
        await(std::move(cancel));
        ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));
        EXPECT_FALSE(runner.cancelled.contains(id));
        EXPECT_EQ(listedStatus(id), end);
        EXPECT_EQ(stored(id)->status(), end);
        if (ended.failure) {
            runner.finishes.insert(id, {});
            EXPECT_TRUE(await(queue.retryDownload(*listed(id), YtDlpSettings())));
            EXPECT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::completed; }, 2s))
                << "the Retry never ran";
            EXPECT_EQ(runner.started.count(id), 2);
        }
    }
}

// The queue is done only once what its last turn reported is in the file: while another
// connection holds the file's write lock, the download whose run has ended still counts as under
// way and the queue does not fall idle; once the record lands, the file holds the download's end.
TEST_F(DownloadQueueTest, TheQueueIsDoneOnlyOnceItsLastTurnsRecordHasLanded) {
    await(notifier.build());
    const qint64 id = *await(queue.enqueueDownload(newItem("held end"), YtDlpSettings())).id();
    ASSERT_TRUE(waitUntil([&] { return stored(id)->status() == DownloadStatus::downloading; }));
    QSignalSpy idle(&queue, &DownloadQueue::idle);
    auto holder = database_files::open(database_files::databasePath(appData.appData()));
    holder->exec("BEGIN IMMEDIATE");
    runner.finishes.insert(id, {});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::completed; }));
    EXPECT_FALSE(waitUntil([&] { return !queue.hasUnfinishedDownloads() || idle.count() > 0; }, 300ms))
        << "the queue was done before its turn's record had landed";
    holder.reset();
    ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));
    EXPECT_EQ(idle.count(), 1);
    EXPECT_EQ(stored(id)->status(), DownloadStatus::completed);
}

// Another program holds the file's write lock for longer than the queue's writes wait for it. The
// download that finishes meanwhile shows its end; those whose turns come can record neither that
// they run nor that they failed, and each shows failed with its reason, not waiting for a turn
// that will not come, without a run. Their Retry fails while the lock is held; once the database
// takes writes again, the next write records every end it refused before, and the Retry runs the
// download.
TEST_F(DownloadQueueTest, ATurnThatCannotBeRecordedShowsTheDownloadFailedWithItsReason) {
    DatabaseService impatient{0ms, 100ms};
    DownloadsNotifier list{authIssues, runner, impatient, thumbnails};
    await(list.build());
    const auto find = [&list](qint64 id) { return list.findById(id).value_or(DownloadItem()); };
    const qint64 finishing = *await(list.enqueueDownload(newItem("finishing"), YtDlpSettings())).id();
    ASSERT_TRUE(waitUntil([&] { return find(finishing).status() == DownloadStatus::downloading; }));
    const qint64 first = *await(list.enqueueDownload(newItem("first"), YtDlpSettings())).id();
    const qint64 second = *await(list.enqueueDownload(newItem("second"), YtDlpSettings())).id();
    auto holder = database_files::open(database_files::databasePath(appData.appData()));
    holder->exec("BEGIN IMMEDIATE");
    runner.finishes.insert(finishing, {});
    for (const qint64 id : {first, second}) {
        ASSERT_TRUE(waitUntil([&] { return find(id).status() == DownloadStatus::failed; }, 5s))
            << find(id).title().toStdString() << " was left waiting";
    }
    const QString reason = QStringLiteral(
        "The download could not be recorded: Tavrane could not write to its download history. Close other programs "
        "that may be using it, check the disk, then retry.");
    EXPECT_EQ(find(first).errorMessage(), reason);
    EXPECT_EQ(find(finishing).status(), DownloadStatus::completed);
    EXPECT_EQ(runner.started, QList<qint64>{finishing});
    EXPECT_THROW(await(list.retryDownload(find(first), YtDlpSettings())), std::exception);
    EXPECT_EQ(find(first).status(), DownloadStatus::failed);

    holder.reset();
    runner.finishes.insert(first, {});
    EXPECT_TRUE(await(list.retryDownload(find(first), YtDlpSettings())));
    EXPECT_EQ(stored(finishing)->status(), DownloadStatus::completed);
    EXPECT_EQ(stored(second)->status(), DownloadStatus::failed);
    EXPECT_EQ(stored(second)->errorMessage(), reason);
    ASSERT_TRUE(waitUntil([&] { return find(first).status() == DownloadStatus::completed; }));
    await(list.stopForAppReset());
    EXPECT_EQ(stored(first)->status(), DownloadStatus::completed);
    await(impatient.close());
}

// Presses on one download that come while the first one's record is still on its way to the
// file (a double click, a card's Retry and "Retry all"): the last one decides, and the download
// is queued at most once.
TEST_F(DownloadQueueTest, OfPressesMadeDuringAWriteTheLastDecidesAndTheDownloadRunsAtMostOnce) {
    await(notifier.build());
    enum class Press { retry, cancel };
    struct Case {
        const char* name;
        QList<Press> presses;
        DownloadStatus end;
        qsizetype runs;
    };
    const QList<Case> cases{
        {"Retry, Retry", {Press::retry, Press::retry}, DownloadStatus::completed, 1},
        {"Retry, Cancel", {Press::retry, Press::cancel}, DownloadStatus::cancelled, 0},
        {"Retry, Cancel, Retry", {Press::retry, Press::cancel, Press::retry}, DownloadStatus::completed, 1}};
    for (const Case& pressed : cases) {
        DownloadItem::Changes cancelled;
        cancelled.status = DownloadStatus::cancelled;
        const qint64 id = *await(notifier.addDownload(newItem(pressed.name).copyWith(cancelled))).id();
        runner.finishes.insert(id, {});
        auto holder = database_files::open(database_files::databasePath(appData.appData()));
        holder->exec("BEGIN IMMEDIATE");
        const auto pressOn = [this, id](Press press) -> QCoro::Task<> {
            if (press == Press::retry) {
                co_await queue.retryDownload(*listed(id), YtDlpSettings());
            } else {
                co_await queue.cancelDownload(*listed(id));
            }
        };
        std::vector<QCoro::Task<>> presses;
        for (const Press press : pressed.presses) {
            presses.push_back(pressOn(press));
        }
        holder.reset();
        for (QCoro::Task<>& press : presses) {
            await(std::move(press));
        }
        ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); })) << pressed.name;
        EXPECT_EQ(runner.started.count(id), pressed.runs) << pressed.name;
        EXPECT_EQ(listedStatus(id), pressed.end) << pressed.name;
        EXPECT_EQ(stored(id)->status(), pressed.end) << pressed.name;
    }
}

// "Retry all" works through the downloads as they were when it was pressed. A card's Retry that
// has started its turn meanwhile leaves that older copy nothing to retry: the download runs once.
// A Cancel in that window, made from the older copy too, stops the run and is recorded over the
// download as the list has it.
TEST_F(DownloadQueueTest, ARetryOfAnOlderCopyOnceTheRetriedTurnRunsQueuesNothingAndACancelStopsTheRun) {
    await(notifier.build());
    const qint64 id = *await(queue.enqueueDownload(newItem("retried"), YtDlpSettings())).id();
    runner.finishes.insert(id, {{}, QStringLiteral("ERROR: the site went away")});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::failed; }));
    ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));
    const DownloadItem older = *listed(id);
    runner.finishes.remove(id);

    EXPECT_TRUE(await(queue.retryDownload(older, YtDlpSettings())));
    ASSERT_TRUE(waitUntil([&] { return listedStatus(id) == DownloadStatus::downloading; }));
    EXPECT_FALSE(await(queue.retryDownload(older, YtDlpSettings())));
    EXPECT_EQ(listedStatus(id), DownloadStatus::downloading);

    await(queue.cancelDownload(older));
    EXPECT_TRUE(runner.cancelled.contains(id)) << "the run went on";
    ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));
    EXPECT_EQ(runner.started.count(id), 2);
    EXPECT_EQ(listedStatus(id), DownloadStatus::cancelled);
    EXPECT_EQ(stored(id)->status(), DownloadStatus::cancelled);
    EXPECT_EQ(listed(id)->errorMessage(), QStringLiteral("Download cancelled by user."));
}

// A download keeps the name its file was queued under, "(copy 2)" here: every Retry runs under it,
// whatever template the Retry's settings carry, also after the program started again.
TEST_F(DownloadQueueTest, EveryRunOfADownloadNamesItsFileAsItWasQueued) {
    await(notifier.build());
    const QString copyTwo = QStringLiteral("%(title).120s [%(id)s] [%(format_id)s] (copy 2).%(ext)s");
    const qint64 id =
        *await(queue.enqueueDownload(newItem("copy"), YtDlpSettings().copyWith({.outputTemplate = copyTwo}))).id();
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; }));
    EXPECT_EQ(listed(id)->outputTemplate(), copyTwo);
    EXPECT_EQ(stored(id)->outputTemplate(), copyTwo);
    await(queue.cancelDownload(*listed(id)));
    ASSERT_TRUE(waitUntil([&] { return !queue.hasUnfinishedDownloads(); }));

    ASSERT_TRUE(await(queue.retryDownload(*listed(id), YtDlpSettings())));
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 2; }));
    EXPECT_EQ(runner.startedWith.value(id).outputTemplate(), copyTwo);
    await(queue.stopForQuit());

    DownloadsNotifier restarted{authIssues, runner, database, thumbnails};
    await(restarted.build());
    ASSERT_EQ(restarted.findById(id)->status(), DownloadStatus::failed);
    runner.finishes.insert(id, {});
    ASSERT_TRUE(await(restarted.retryDownload(*restarted.findById(id), YtDlpSettings())));
    ASSERT_TRUE(waitUntil([&] { return restarted.findById(id)->status() == DownloadStatus::completed; }));
    EXPECT_EQ(runner.startedWith.value(id).outputTemplate(), copyTwo);
    EXPECT_EQ(restarted.findById(id)->outputTemplate(), copyTwo);
}

// A queue that goes while its last turn settles leaves nothing waiting that later runs into it:
// under the sanitizers the queue's memory is given back at once, so a late wake-up would be
// caught. The run ends at once, so the queue goes with the turn's writes still on their way;
// the program stops the queue for its quit first, which waits for them.
TEST_F(DownloadQueueTest, AQueueThatGoesWhileItsTurnSettlesLeavesNothingToRunIntoIt) {
    auto shortLived = std::make_unique<DownloadsNotifier>(authIssues, runner, database, thumbnails);
    await(shortLived->build());
    const qint64 id = *await(shortLived->queue().enqueueDownload(newItem("short"), YtDlpSettings())).id();
    runner.finishes.insert(id, {});
    ASSERT_TRUE(waitUntil([&] { return shortLived->findById(id)->status() == DownloadStatus::completed; }));
    shortLived.reset();
    EXPECT_TRUE(test_support::drainPostedEvents());
    EXPECT_TRUE(stored(id).has_value()) << "the database still serves the next reader";
}

TEST_F(DownloadQueueTest, CancellingAQueuedItemDropsItAndRetryRunsIt) {
    await(notifier.build());
    const DownloadItem running = await(queue.enqueueDownload(newItem("running"), YtDlpSettings()));
    const DownloadItem queued = await(queue.enqueueDownload(newItem("queued"), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; }));
    await(queue.cancelDownload(*listed(*queued.id())));
    EXPECT_TRUE(runner.cancelled.isEmpty()) << "a queued item has no run to stop";
    EXPECT_EQ(listed(*queued.id())->errorMessage(), QStringLiteral("Download cancelled by user."));
    EXPECT_EQ(stored(*queued.id())->status(), DownloadStatus::cancelled);

    runner.finishes.insert(*running.id(), {});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*running.id()) == DownloadStatus::completed; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.started, QList<qint64>{*running.id()});

    runner.finishes.insert(*queued.id(), {});
    await(queue.retryDownload(*listed(*queued.id()), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*queued.id()) == DownloadStatus::completed; }));
    EXPECT_FALSE(listed(*queued.id())->errorMessage().has_value());
}

TEST_F(DownloadQueueTest, CancellingTheRunningItemIgnoresItsLaterUpdatesInListAndDatabase) {
    await(notifier.build());
    const DownloadItem running = await(queue.enqueueDownload(newItem("running"), YtDlpSettings()));
    const DownloadItem next = await(queue.enqueueDownload(newItem("next"), YtDlpSettings()));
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
    await(queue.cancelDownload(*listed(id)));
    EXPECT_EQ(runner.cancelled, QList<qint64>{id});
    EXPECT_EQ(listedStatus(id), DownloadStatus::cancelled);

    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 2; }));
    runner.finishes.insert(*next.id(), {});
    ASSERT_TRUE(waitUntil([&] { return listedStatus(*next.id()) == DownloadStatus::completed; }));
    await(queue.stopForAppReset());
    EXPECT_EQ(listedStatus(id), DownloadStatus::cancelled);
    EXPECT_EQ(listed(id)->errorMessage(), QStringLiteral("Download cancelled by user."));
    EXPECT_NE(listed(id)->progress(), 99) << "the stopped run's late update is ignored";
    EXPECT_EQ(stored(id)->status(), DownloadStatus::cancelled);
    EXPECT_NE(stored(id)->progress(), 99);
}

TEST_F(DownloadQueueTest, AFailedYouTubeSignInIsReportedAndTheItemFails) {
    await(notifier.build());
    QSignalSpy reports(&authIssues, &YouTubeAuthIssueNotifier::changed);
    const QString botCheck = QStringLiteral("ERROR: [youtube] x: Sign in to confirm you're not a bot");
    const QString friendly = QStringLiteral(
        "YouTube sign-in is required: YouTube rejected anonymous access or requested a bot check. Connect or refresh a "
        "YouTube account, then retry.");
    // The same failure on a link that is not YouTube's fails the item but is not reported.
    const DownloadItem other = await(queue.enqueueDownload(newItem("other"), YtDlpSettings()));
    const DownloadItem youtube = await(queue.enqueueDownload(
        newItem("yt", QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ")), YtDlpSettings()));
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
    await(queue.stopForAppReset());
    EXPECT_EQ(stored(*youtube.id())->status(), DownloadStatus::failed);
    EXPECT_EQ(stored(*youtube.id())->progress(), 12);
}

TEST_F(DownloadQueueTest, AfterStopForAppResetNothingRuns) {
    await(notifier.build());
    const DownloadItem running = await(queue.enqueueDownload(newItem("running"), YtDlpSettings()));
    ASSERT_TRUE(waitUntil([&] { return runner.started.size() == 1; }));
    const DownloadItem waiting = await(queue.enqueueDownload(newItem("waiting"), YtDlpSettings()));
    QSignalSpy idle(&queue, &DownloadQueue::idle);
    await(queue.stopForAppReset());
    EXPECT_EQ(runner.cancelled, (QList<qint64>{*waiting.id(), *running.id()}));
    const DownloadItem late = await(queue.enqueueDownload(newItem("late"), YtDlpSettings()));
    // The engine's run still reports after the stop.
    DownloadItem::Changes progress;
    progress.progress = 80;
    runner.callbacks.value (*running.id())(listed(*running.id())->copyWith(progress));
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
// that a landed write woke (here a second cancellation, made as the first one's writer puts it
// in the list) lands before the stop returns, so that nothing of the queue is left running when
// the list goes.
TEST_F(DownloadQueueTest, StopReturnsOnlyOnceWritesChainedByWokenWritersHaveLanded) {
    auto doomed = std::make_unique<DownloadsNotifier>(authIssues, runner, database, thumbnails);
    await(doomed->build());
    // Listed as waiting, without a turn of their own: a Cancel only records them as cancelled.
    const qint64 firstId = *await(doomed->addDownload(newItem("first"))).id();
    const DownloadItem second = await(doomed->addDownload(newItem("second")));
    const qint64 secondId = *second.id();
    bool chained = false;
    QObject::connect(doomed.get(), &DownloadsNotifier::itemChanged, doomed.get(), [&](int row) {
        if (doomed->items().at(row).id() == firstId && !std::exchange(chained, true)) {
            doomed->queue().cancelDownload(second);
        }
    });
    doomed->queue().cancelDownload(*doomed->findById(firstId));
    await(doomed->queue().stopForAppReset());
    ASSERT_TRUE(chained);
    // Read the list before anything else turns the event loop.
    const std::optional<DownloadItem> secondListed = doomed->findById(secondId);
    ASSERT_TRUE(secondListed.has_value());
    EXPECT_EQ(secondListed->status(), DownloadStatus::cancelled) << "the chained write landed before the stop returned";
    doomed.reset();
    // Whatever was still under way would resume into the freed queue while this read, queued
    // behind its writes, waits (the sanitizer run fails on it).
    EXPECT_EQ(stored(firstId)->status(), DownloadStatus::cancelled);
}

}  // namespace
