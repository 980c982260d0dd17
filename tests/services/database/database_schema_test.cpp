#include "database_files.h"
#include "services/database/database_service.h"
#include "support/await.h"
#include "support/missing_program.h"
#include "support/read_only_mount.h"
#include "support/temp_app_data.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using test_support::await;

const QStringList kNewDownloadColumns{"id",
                                      "url",
                                      "title",
                                      "thumbnail",
                                      "status",
                                      "filePath",
                                      "fileSize",
                                      "errorMessage",
                                      "createdAt",
                                      "completedAt",
                                      "progress",
                                      "formatId",
                                      "videoCodec",
                                      "audioCodec",
                                      "fileExtension",
                                      "quality",
                                      "downloadType",
                                      "currentPhase",
                                      "formatLabel",
                                      "sourceEngine",
                                      "coverPath",
                                      "subtitlePaths",
                                      "relatedFilePaths",
                                      "publicUris",
                                      "outputTemplate"};
const QStringList kRecentLinkColumns{"id", "url", "title", "thumbnail", "formatsJson", "videoInfoJson", "createdAt"};
const QStringList kIndexes{"idx_createdAt", "idx_recent_links_createdAt", "idx_status"};

class DatabaseSchemaTest : public ::testing::Test {
protected:
    void TearDown() override { await(service.close()); }

    QString path() const { return database_files::databasePath(folders.appData()); }

    TempAppData folders;
    DatabaseService service;
};

TEST_F(DatabaseSchemaTest, MissingFileIsCreatedAtVersionFive) {
    await(service.database());
    auto db = database_files::open(path());
    EXPECT_EQ(database_files::userVersion(*db), 5);
    EXPECT_EQ(database_files::columns(*db, "downloads"), kNewDownloadColumns);
    EXPECT_EQ(database_files::columns(*db, "recent_links"), kRecentLinkColumns);
    EXPECT_EQ(database_files::indexes(*db), kIndexes);
}

TEST_F(DatabaseSchemaTest, CurrentFileIsOpenedWithoutSchemaStatements) {
    await(service.database());
    await(service.close());
    database_files::open(path())->exec("DROP INDEX idx_status");
    await(service.database());
    auto db = database_files::open(path());
    EXPECT_EQ(database_files::indexes(*db), (QStringList{"idx_createdAt", "idx_recent_links_createdAt"}));
}

// Every older file, a version 5 file from before downloads kept their output template among them,
// opens with every row, and a row stored before has no template.
TEST_F(DatabaseSchemaTest, EveryOlderVersionMigratesKeepingEveryRow) {
    for (int version = 1; version <= 5; ++version) {
        SCOPED_TRACE(version);
        await(service.close());
        QFile::remove(path());
        database_files::writeLegacyFile(path(), version);

        const QList<DownloadItem> items = await(service.getAllDownloads());
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[2].title(), QStringLiteral("First"));
        EXPECT_EQ(items[2].status(), DownloadStatus::completed);
        EXPECT_EQ(items[2].fileSize(), 2048);
        EXPECT_EQ(items[2].completedAt()->toMSecsSinceEpoch(), 1500);
        EXPECT_DOUBLE_EQ(items[1].progress(), 42.5);
        EXPECT_TRUE(items[1].subtitlePaths().isEmpty());
        EXPECT_FALSE(items[1].sourceEngine().has_value());
        EXPECT_FALSE(items[1].outputTemplate().has_value());
        EXPECT_EQ(await(service.getAllRecentLinks()).size(), version >= 3 ? 2 : 0);

        auto db = database_files::open(path());
        EXPECT_EQ(database_files::userVersion(*db), 5);
        QStringList columns = database_files::columns(*db, "downloads");
        EXPECT_EQ(columns.last(), QStringLiteral("outputTemplate"));
        columns.sort();
        QStringList expected = kNewDownloadColumns;
        expected.sort();
        EXPECT_EQ(columns, expected);
        EXPECT_EQ(database_files::columns(*db, "recent_links"), kRecentLinkColumns);
        EXPECT_EQ(database_files::indexes(*db), kIndexes);
        EXPECT_EQ(
            db->execAndGet("SELECT COUNT(*) FROM downloads WHERE subtitlePaths = '[]' AND publicUris = '[]'").getInt(),
            3);
        db.reset();

        // A download stored now keeps its template in the migrated file.
        DownloadItem::Fields queued = items[0].fields();
        queued.id.reset();
        queued.outputTemplate = QStringLiteral("%(title)s (copy 2).%(ext)s");
        const qint64 id = await(service.insertDownload(DownloadItem(queued)));
        for (const DownloadItem& item : await(service.getAllDownloads())) {
            EXPECT_EQ(item.outputTemplate(), item.id() == id ? queued.outputTemplate : std::nullopt);
        }
    }
}

// A download as the queue stores it, with the output template its file is named after.
DownloadItem queuedDownload(const DownloadItem& like) {
    DownloadItem::Fields queued = like.fields();
    queued.id.reset();
    queued.title = QStringLiteral("Queued");
    queued.createdAt = QDateTime::fromMSecsSinceEpoch(4000);  // the newest
    queued.outputTemplate = QStringLiteral("%(title)s (copy 2).%(ext)s");
    return DownloadItem(queued);
}

// A newer file is never changed, so one that lacks the output template column keeps lacking it:
// it is used without it. Its history is read, a download is stored and changed in it and read
// back (without a template, so a Retry names its file as a download stored before templates
// were kept), and the file keeps its version and the columns only the newer build knows.
TEST_F(DatabaseSchemaTest, NewerFileKeepsItsVersionAndData) {
    database_files::writeLegacyFile(path(), 4);
    {
        auto db = database_files::open(path());
        db->exec("ALTER TABLE downloads ADD COLUMN sourceEngine TEXT");
        db->exec("ALTER TABLE downloads ADD COLUMN addedLater TEXT");
        db->exec("PRAGMA user_version = 6");
    }
    const QList<DownloadItem> items = await(service.getAllDownloads());
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2].title(), QStringLiteral("First"));

    const qint64 id = await(service.insertDownload(queuedDownload(items[0])));
    DownloadItem::Fields changed = queuedDownload(items[0]).fields();
    changed.id = id;
    changed.progress = 50;
    EXPECT_EQ(await(service.updateDownload(DownloadItem(changed))), 1);
    const QList<DownloadItem> stored = await(service.getAllDownloads());
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].id(), id);
    EXPECT_EQ(stored[0].title(), QStringLiteral("Queued"));
    EXPECT_DOUBLE_EQ(stored[0].progress(), 50);
    EXPECT_FALSE(stored[0].outputTemplate().has_value());

    await(service.close());
    auto db = database_files::open(path());
    EXPECT_EQ(database_files::userVersion(*db), 6);
    const QStringList columns = database_files::columns(*db, "downloads");
    EXPECT_TRUE(columns.contains(QStringLiteral("addedLater")));
    EXPECT_FALSE(columns.contains(QStringLiteral("outputTemplate")));
}

// A version 5 file from before downloads kept their output template, on storage that cannot take
// the column, opens as it did then: its history is read, without templates. The file is in
// write-ahead-log mode, as the application leaves it; a read-only folder holds the log files a
// program that was killed left beside it, which reading there needs.
TEST_F(DatabaseSchemaTest, VersionFiveFileOnReadOnlyStorageOpensWithoutTheOutputTemplate) {
    struct Case {
        const char* what;
        QString readOnly;
        bool logFilesLeft;
    };
    const QString file = path();
    const QString folder = QFileInfo(file).absolutePath();
    const QList<Case> cases{
        {"a read-only file", file, false},
        {"a read-only folder", folder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        await(service.close());
        QDir(folder).removeRecursively();
        database_files::writeLegacyFile(database_files::databasePath(folders.appData()), 5);
        {
            auto db = database_files::open(file);
            db->execAndGet("PRAGMA journal_mode = WAL");
            int keep = c.logFilesLeft ? 1 : 0;
            sqlite3_file_control(db->getHandle(), "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
            database_files::count(*db, "downloads");  // the log is opened by the first read
        }
        ASSERT_EQ(QFile::exists(file + "-shm"), c.logFilesLeft);

        const ReadOnlyMount readOnly(c.readOnly);
        if (!readOnly.mounted()) {
            END_FOR_MISSING("No read-only mount could be made: " << readOnly.failure().toStdString());
        }
        const QList<DownloadItem> items = await(service.getAllDownloads());
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[2].title(), QStringLiteral("First"));
        EXPECT_FALSE(items[0].outputTemplate().has_value());
        EXPECT_EQ(await(service.getAllRecentLinks()).size(), 2);
        EXPECT_THROW(await(service.insertDownload(queuedDownload(items[0]))), std::exception);
        await(service.close());
    }
}

// A version 5 file that another program holds locked while it opens is used without the output
// template: its history is read, and once the lock has gone a download is stored in it (without
// its template). The next open adds the column.
TEST_F(DatabaseSchemaTest, VersionFiveFileLockedWhileItOpensIsUsedWithoutTheOutputTemplate) {
    database_files::writeLegacyFile(path(), 5);
    // It waits a moment for the lock, not the program's seconds.
    DatabaseService impatient(DatabaseService::defaultProgressWriteInterval, std::chrono::milliseconds(200));
    {
        auto other = database_files::open(path());
        other->execAndGet("PRAGMA journal_mode = WAL");
        other->exec("BEGIN IMMEDIATE");
        await(impatient.database());
        other->exec("ROLLBACK");
    }
    const QList<DownloadItem> items = await(impatient.getAllDownloads());
    ASSERT_EQ(items.size(), 3);
    const qint64 id = await(impatient.insertDownload(queuedDownload(items[0])));
    const QList<DownloadItem> stored = await(impatient.getAllDownloads());
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].id(), id);
    EXPECT_FALSE(stored[0].outputTemplate().has_value());
    EXPECT_FALSE(
        database_files::columns(*database_files::open(path()), "downloads").contains(QStringLiteral("outputTemplate")));

    await(impatient.close());
    await(impatient.database());
    EXPECT_EQ(database_files::columns(*database_files::open(path()), "downloads").last(),
              QStringLiteral("outputTemplate"));
    await(impatient.close());
}

TEST_F(DatabaseSchemaTest, FailedMigrationLeavesTheFileAsItWas) {
    database_files::writeLegacyFile(path(), 1);
    // A table the migration means to create is already there, so the upgrade fails after its
    // first step has added columns.
    database_files::open(path())->exec(
        "CREATE TABLE recent_links (id INTEGER PRIMARY KEY, url TEXT NOT NULL, title TEXT NOT NULL, "
        "thumbnail TEXT, formatsJson TEXT NOT NULL, videoInfoJson TEXT NOT NULL, createdAt INTEGER NOT NULL)");
    EXPECT_THROW(await(service.database()), std::exception);
    EXPECT_THROW(await(service.getAllDownloads()), std::exception);

    auto db = database_files::open(path());
    EXPECT_EQ(database_files::userVersion(*db), 1);
    EXPECT_EQ(database_files::columns(*db, "downloads").size(), 11);
    EXPECT_EQ(database_files::count(*db, "downloads"), 3);
}

TEST_F(DatabaseSchemaTest, NegativeVersionIsRefused) {
    database_files::writeLegacyFile(path(), 4);
    database_files::open(path())->exec("PRAGMA user_version = -3");
    EXPECT_THROW(await(service.database()), std::exception);
    EXPECT_EQ(database_files::userVersion(*database_files::open(path())), -3);
}

}  // namespace
