/*
 * Drives a DatabaseService against a real SQLite file in a temporary data folder and checks what
 * it stores, what it reads back and when its writes land. Tests talk to the service through
 * awaited calls, then look at the result twice: through the service's own reads and through
 * file(), a second connection that sees only what has been committed. ScheduledWritesTest builds
 * on the same fixture with one stored row and a trigger that counts updates, so that coalesced
 * writes can be told from single ones. The last test runs the writer in another process, kills it
 * and reads the file it leaves behind.
 */
#include "services/database/database_service.h"
#include "database_files.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using test_support::await;
using namespace std::chrono_literals;

// The item has no id, so it stands for a download not yet stored; tests add the id with copyWith
// after the insert. createdAtMs decides its place in the sorted lists.
DownloadItem newDownload(const QString& title, qint64 createdAtMs) {
    DownloadItem::Fields f;
    f.url = QStringLiteral("https://media.example.test/") + title;
    f.title = title;
    f.createdAt = QDateTime::fromMSecsSinceEpoch(createdAtMs);
    f.formatId = QStringLiteral("137+140");
    f.subtitlePaths = {QStringLiteral("/s/a.vtt")};
    return DownloadItem(f);
}

RecentLink newLink(const QString& url, const QString& title, qint64 createdAtMs) {
    return RecentLink({.id = std::nullopt,
                       .url = url,
                       .title = title,
                       .thumbnail = QStringLiteral("https://img.test/") + title,
                       .formatsJson = QStringLiteral("[]"),
                       .videoInfoJson = QStringLiteral("{}"),
                       .createdAt = QDateTime::fromMSecsSinceEpoch(createdAtMs)});
}

class DatabaseServiceTest : public ::testing::Test {
protected:
    // Closes the service while the temporary folder still exists. Members are destroyed in reverse
    // order, so the service also goes before folders.
    void TearDown() override { await(service.close()); }

    std::unique_ptr<SQLite::Database> file() const {
        return database_files::open(database_files::databasePath(folders.appData()));
    }

    test_support::KeptLogLevel logLevel;
    TempAppData folders;
    DatabaseService service{200ms};
};

TEST_F(DatabaseServiceTest, DownloadsRoundTripThroughTheTable) {
    const qint64 first = await(service.insertDownload(newDownload(QStringLiteral("old"), 1000)));
    const qint64 second = await(service.insertDownload(newDownload(QStringLiteral("new"), 2000)));
    EXPECT_EQ(second, first + 1);

    // Starts from the same title and time as the inserted row, so the fields not named here match
    // what the insert stored and the whole maps can be compared below.
    const DownloadItem done = newDownload(QStringLiteral("old"), 1000)
                                  .copyWith({
                                      .id = first,
                                      .status = DownloadStatus::completed,
                                      .filePath = QStringLiteral("/v/old.mp4"),
                                      .fileSize = 99,
                                      .completedAt = QDateTime::fromMSecsSinceEpoch(1500),
                                      .progress = 100,
                                      .relatedFilePaths = QStringList{QStringLiteral("/v/old.info.json")},
                                  });
    EXPECT_EQ(await(service.updateDownload(done)), 1);
    // An item without an id matches no row: the result is a count of 0, not a failure.
    EXPECT_EQ(await(service.updateDownload(newDownload(QStringLiteral("unstored"), 5))), 0);

    const QList<DownloadItem> newest = await(service.getAllDownloads());
    ASSERT_EQ(newest.size(), 2);
    EXPECT_EQ(newest[0].title(), QStringLiteral("new"));
    EXPECT_EQ(newest[1].toMap(), done.toMap());
    const QList<DownloadItem> oldest = await(service.getAllDownloads(DownloadSortOrder::oldestFirst));
    EXPECT_EQ(oldest[0].id(), first);

    EXPECT_EQ(await(service.deleteDownload(first)), 1);
    EXPECT_EQ(await(service.deleteDownload(first)), 0);
    EXPECT_EQ(await(service.getAllDownloads()).size(), 1);
}

// A row that no record can hold (an unknown status, a text where a time belongs, a number
// where a title belongs) is left out and logged; the rest of the history still shows.
TEST_F(DatabaseServiceTest, DamagedRowsAreSkippedAndLoggedWhileTheRestLoads) {
    AppLogger::setCurrentLevel(LogLevel::trace);
    await(AppLogger::initialize());
    // The rows get times 1000 to 1004 and, in a new table, ids 1 to 5, so the three damaged ones
    // are ids 2, 3 and 4.
    qint64 createdAt = 1000;
    for (const char* title : {"good", "bad status", "bad time", "bad title", "also good"}) {
        await(service.insertDownload(newDownload(QString::fromLatin1(title), createdAt++)));
    }
    file()->exec("UPDATE downloads SET status = 6 WHERE title = 'bad status'");
    // SQLite keeps text that is not a number as text even in an integer column, so the row really
    // holds 'yesterday'.
    file()->exec("UPDATE downloads SET createdAt = 'yesterday' WHERE title = 'bad time'");
    // A blob literal is stored as a blob whatever the column's affinity, while a plain number
    // would become text in a TEXT column.
    file()->exec("UPDATE downloads SET title = X'0102' WHERE title = 'bad title'");

    const QList<DownloadItem> items = await(service.getAllDownloads(DownloadSortOrder::oldestFirst));
    AppLogger::flush();
    const QString log = await(AppLogger::getLogContent());
    // Closed before the first ASSERT, which returns from the test at once when it fails and would
    // leave the logger open.
    AppLogger::close();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title(), QStringLiteral("good"));
    EXPECT_EQ(items[1].title(), QStringLiteral("also good"));
    EXPECT_EQ(items[1].subtitlePaths(), QStringList{QStringLiteral("/s/a.vtt")});
    for (const char* id : {"ID: 2", "ID: 3", "ID: 4"}) {
        EXPECT_TRUE(log.contains(QStringLiteral("Skipped a damaged download row with ") + QLatin1String(id)))
            << log.toStdString();
    }
    EXPECT_EQ(database_files::count(*file(), "downloads"), 5);  // nothing is deleted
}

// A loaded history has one owner, the caller: when it lets the list go, the records go at once,
// not later on the UI thread while the worker is reading the next list.
TEST_F(DatabaseServiceTest, ALoadedHistoryBelongsToTheCallerAlone) {
    await(service.insertDownload(newDownload(QStringLiteral("only"), 1000)));
    DownloadItem kept;
    QString title;
    {
        const QList<DownloadItem> items = await(service.getAllDownloads());
        ASSERT_EQ(items.size(), 1);
        kept = items[0];
        title = items[0].title();
    }
    // QString shares its characters by reference count, and detached means this is the only
    // reference. As kept still holds the record, title() must have given out characters of its
    // own.
    EXPECT_TRUE(title.isDetached());
    EXPECT_EQ(title, QStringLiteral("only"));
    EXPECT_EQ(kept.title(), QStringLiteral("only"));
}

TEST_F(DatabaseServiceTest, MissingAppDataFolderFailsEveryQuery) {
    // The service was built before this body runs, so this works only because the folder is looked
    // up at the first query, not in the constructor.
    qunsetenv("APPDATA");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("HOME");
    try {
        await(service.getAllRecentLinks());
        FAIL() << "expected a failure";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "APPDATA environment variable not found");
    }
    // A second call fails as well: the first failure does not leave the service half open.
    EXPECT_THROW(await(service.database()), std::exception);
}

TEST_F(DatabaseServiceTest, RecentLinksReplaceByUrlAndComeNewestFirst) {
    for (int i = 0; i < 60; ++i) {
        await(service.insertRecentLink(
            newLink(QStringLiteral("https://a.test/%1").arg(i), QStringLiteral("t%1").arg(i), 1000 + i)));
    }
    QList<RecentLink> links = await(service.getAllRecentLinks());
    // Times run from 1000 to 1059 and the default read stops at 50 links, so it gives t59 down to
    // t10. The other ten stay in the table, as the read with a limit of 100 shows.
    ASSERT_EQ(links.size(), 50);
    EXPECT_EQ(links.first().title(), QStringLiteral("t59"));
    EXPECT_EQ(links.last().title(), QStringLiteral("t10"));

    const qint64 oldId = *links.last().id();
    const qint64 newId =
        await(service.insertRecentLink(newLink(QStringLiteral("https://a.test/10"), QStringLiteral("again"), 5000)));
    // A higher id shows that the old row was replaced by a new one, not updated in place. The
    // count stays at 60, and time 5000 moves the link to the front.
    EXPECT_GT(newId, oldId);
    links = await(service.getAllRecentLinks(100));
    EXPECT_EQ(links.size(), 60);
    EXPECT_EQ(links.first().id(), newId);
    EXPECT_EQ(links.first().title(), QStringLiteral("again"));
    EXPECT_EQ(links.first().createdAt().toMSecsSinceEpoch(), 5000);
    EXPECT_EQ(file()->execAndGet("SELECT COUNT(*) FROM recent_links WHERE url = 'https://a.test/10'").getInt(), 1);

    EXPECT_EQ(await(service.deleteRecentLink(newId)), 1);
    EXPECT_EQ(await(service.clearAllRecentLinks()), 59);
    EXPECT_TRUE(await(service.getAllRecentLinks()).isEmpty());
}

TEST_F(DatabaseServiceTest, TheFileKeepsAWriteAheadLog) {
    await(service.database());
    // The journal mode is stored in the database file itself, so this separate connection sees
    // what the service set when it opened the file.
    EXPECT_EQ(file()->execAndGet("PRAGMA journal_mode").getString(), "wal");
}

TEST_F(DatabaseServiceTest, CloseLetsGoOfTheFileAndTheNextQueryOpensItAgain) {
    await(service.insertDownload(newDownload(QStringLiteral("a"), 1)));
    await(service.close());
    await(service.close());  // closing twice is harmless
    // A connection still open would follow the moved file on Linux and go on returning row "a";
    // the empty list below shows that the service opened the old path afresh.
    QFile::rename(database_files::databasePath(folders.appData()), folders.path(QStringLiteral("moved.db")));
    EXPECT_TRUE(await(service.getAllDownloads()).isEmpty());  // a new, empty file
    EXPECT_TRUE(QFile::exists(database_files::databasePath(folders.appData())));
}

class ScheduledWritesTest : public DatabaseServiceTest {
protected:
    // The insert comes first because it makes the service create the downloads table that the
    // trigger needs. The downloading status is set only on the copy in memory; the stored row
    // keeps the status it was inserted with.
    void SetUp() override {
        id = await(service.insertDownload(newDownload(QStringLiteral("running"), 1)));
        running = newDownload(QStringLiteral("running"), 1).copyWith({.id = id, .status = DownloadStatus::downloading});
        // Count the row writes that reach the file.
        auto db = file();
        db->exec("CREATE TABLE writes (n INTEGER NOT NULL)");
        db->exec("INSERT INTO writes VALUES (0)");
        // The trigger belongs to the file's schema, so it also fires for updates made through the
        // service's connection. It fires once for each row updated, and not for inserts.
        db->exec("CREATE TRIGGER count_writes AFTER UPDATE ON downloads BEGIN UPDATE writes SET n = n + 1; END");
    }

    int writes() const { return file()->execAndGet("SELECT n FROM writes").getInt(); }
    double storedProgress() const {
        return file()->execAndGet("SELECT progress FROM downloads WHERE id = " + std::to_string(id)).getDouble();
    }

    qint64 id = 0;
    DownloadItem running;
};

TEST_F(ScheduledWritesTest, RapidProgressIsCoalescedAndTheLastValueLands) {
    for (int percent = 1; percent <= 100; ++percent) {
        service.scheduleProgressWrite(running.copyWith({.progress = percent}));
    }
    // The first copy goes out at once; the rest wait for the interval and collapse into one.
    EXPECT_TRUE(test_support::waitUntil([&] { return storedProgress() == 100.0; }, 5s));
    // 100 calls give two writes, progress 1 and progress 100; the values between never reach the
    // file.
    EXPECT_EQ(writes(), 2);
}

TEST_F(ScheduledWritesTest, FlushWritesTheWaitingCopyAtOnce) {
    service.scheduleProgressWrite(running.copyWith({.progress = 10}));
    service.scheduleProgressWrite(running.copyWith({.progress = 20}));
    // Progress 10 went out at once and 20 is waiting for the interval; the flush returns once both
    // have landed.
    await(service.flushScheduledWrites());
    EXPECT_EQ(storedProgress(), 20.0);
    EXPECT_EQ(writes(), 2);
}

// With every write landed, a flush has nothing to wait for: it ends within the call, so that what
// follows it (a quit closing the window) happens in the same call as what asked for it.
TEST_F(ScheduledWritesTest, AFlushWithNothingWaitingEndsWithinTheCall) {
    service.scheduleProgressWrite(running.copyWith({.progress = 10}));
    await(service.flushScheduledWrites());
    // A QCoro task starts running inside the call and is ready on return only if it never had to
    // suspend.
    QCoro::Task<> idle = service.flushScheduledWrites();
    EXPECT_TRUE(idle.isReady());
    await(std::move(idle));
    EXPECT_EQ(storedProgress(), 10.0);
}

TEST_F(ScheduledWritesTest, AStatusWriteIsNotOverwrittenByAnOlderWaitingCopy) {
    service.scheduleProgressWrite(running.copyWith({.progress = 10}));
    // This copy waits behind the first one. The status write below must drop it, or 99 would land
    // on top of 100.
    service.scheduleProgressWrite(running.copyWith({.progress = 99}));
    const DownloadItem done = running.copyWith({.status = DownloadStatus::completed, .progress = 100});
    EXPECT_EQ(await(service.updateDownload(done)), 1);
    await(service.flushScheduledWrites());
    // A copy still waiting would land no later than the waiting copy of another download.
    const qint64 otherId = await(service.insertDownload(newDownload(QStringLiteral("other"), 0)));
    const DownloadItem other = newDownload(QStringLiteral("other"), 0).copyWith({.id = otherId});
    service.scheduleProgressWrite(other.copyWith({.progress = 1}));
    service.scheduleProgressWrite(other.copyWith({.progress = 2}));
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            return file()
                       ->execAndGet("SELECT progress FROM downloads WHERE id = " + std::to_string(otherId))
                       .getDouble() == 2.0;
        },
        5s));
    // The other download was created at 0 and the running one at 1, so newest first puts the
    // running one in front.
    const QList<DownloadItem> items = await(service.getAllDownloads());
    EXPECT_EQ(items.first().status(), DownloadStatus::completed);
    // Progress writes leave the status alone, so a stale copy landing late would show here, as 99.
    EXPECT_EQ(items.first().progress(), 100.0);
}

TEST_F(ScheduledWritesTest, AProgressWriteLeavesEveryOtherColumnAlone) {
    // The status lands first (the run writes it itself); a progress copy made before it still
    // carries the old status, and must not bring it back.
    const DownloadItem done = running.copyWith(
        {.status = DownloadStatus::completed, .filePath = QStringLiteral("/v/running.mp4"), .progress = 100});
    EXPECT_EQ(await(service.updateDownload(done)), 1);
    // This copy still says downloading and has no file path, so writing the whole row would undo
    // both. The stored progress does go down from 100 to 42: the latest copy wins, not the
    // highest.
    service.scheduleProgressWrite(running.copyWith({.progress = 42, .currentPhase = QStringLiteral("Merging")}));
    await(service.flushScheduledWrites());
    const DownloadItem stored = await(service.getAllDownloads()).first();
    EXPECT_EQ(stored.status(), DownloadStatus::completed);
    EXPECT_EQ(stored.filePath(), QStringLiteral("/v/running.mp4"));
    EXPECT_EQ(stored.progress(), 42.0);
    EXPECT_EQ(stored.currentPhase(), QStringLiteral("Merging"));
}

TEST_F(ScheduledWritesTest, DeletedRowIsNotWrittenAgain) {
    service.scheduleProgressWrite(running.copyWith({.progress = 10}));
    service.scheduleProgressWrite(running.copyWith({.progress = 20}));
    EXPECT_EQ(await(service.deleteDownload(id)), 1);
    await(service.flushScheduledWrites());
    // The one write is progress 10, which landed before the deletion. An update that matches no
    // row fires no trigger, so the empty list below is what rules out the row being put back.
    EXPECT_EQ(writes(), 1);
    EXPECT_TRUE(await(service.getAllDownloads()).isEmpty());
}

// A process killed in the middle of a download keeps the status it wrote and loses at most the
// progress of the last write interval (one second), with some slack for a loaded machine.
TEST(DatabaseServiceKill, AKilledWriterKeepsItsStatusAndAllButTheLastSecondOfProgress) {
    // Must exist before the writer starts: the child gets no arguments and finds the data folder
    // through the environment it inherits.
    TempAppData folders;
    QProcess writer;
    // The writer's errors go straight to the test's own error output, leaving standard output for
    // the lines parsed below.
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(PROGRESS_WRITER_PATH), QStringList());
    ASSERT_TRUE(writer.waitForStarted(10000));

    QElapsedTimer clock;
    std::optional<qint64> id;
    std::vector<std::pair<qint64, double>> handedOver;  // when each progress line was read
    // The clock stays invalid until the status line arrives, so the 3000 ms of progress count from
    // the status write and not from the start of the process.
    while (clock.isValid() ? clock.elapsed() < 3000 : true) {
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << "the writer stopped talking";
        while (writer.canReadLine()) {
            const QString line = QString::fromUtf8(writer.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("status written "))) {
                // Split at spaces and counted from 0, "status written 7" has its id in section 2,
                // and "progress 0.05" its value in section 1.
                id = line.section(QLatin1Char(' '), 2).toLongLong();
                clock.start();
            } else if (line.startsWith(QStringLiteral("progress ")) && clock.isValid()) {
                handedOver.emplace_back(clock.elapsed(), line.section(QLatin1Char(' '), 1).toDouble());
            }
        }
    }
    writer.kill();  // SIGKILL: nothing runs in the writer after this
    ASSERT_TRUE(writer.waitForFinished(10000));
    // Read once the process is gone, so slightly later than the kill itself; the slack below has
    // to cover that difference too.
    const qint64 killedAt = clock.elapsed();
    ASSERT_TRUE(id.has_value());

    double mustHaveLanded = 0;
    for (const auto& [readAt, progress] : handedOver) {
        // One second of interval plus 500 ms of slack: with killedAt at 3010, lines read up to
        // 1510 count. The writer prints a line after handing it over, so a late read only makes
        // the demand milder. Progress only grows, so the last match is the highest.
        if (readAt <= killedAt - 1500) {
            mustHaveLanded = progress;
        }
    }
    // With 0 the final comparison would hold even if no progress had been stored.
    ASSERT_GT(mustHaveLanded, 0.0);
    // The killed writer never closed its connection, so its last commits may still be in the
    // write-ahead log; SQLite recovers them when the file is opened again.
    auto db = database_files::open(database_files::databasePath(folders.appData()));
    SQLite::Statement row(*db, "SELECT status, progress FROM downloads WHERE id = ?");
    row.bind(1, static_cast<std::int64_t>(*id));
    ASSERT_TRUE(row.executeStep());
    EXPECT_EQ(row.getColumn(0).getInt(), static_cast<int>(DownloadStatus::downloading));
    // At least, not equal: writes handed over after the cutoff may have landed too.
    EXPECT_GE(row.getColumn(1).getDouble(), mustHaveLanded);
}

}  // namespace
