/*
 * Stores the download history and the recent links by turning each request into a job for a single
 * worker. Queries pass through guarded, which opens the file on the worker if needed, runs the
 * job, and logs and rethrows what it throws. Progress is first gathered by row id in
 * _scheduledWrites and sent on by a timer, so that frequent updates of one row become few
 * statements. The map and the timer belong to the calling thread, while the connection, its column
 * set and the prepared progress statement belong to the worker.
 */
#include "services/database/database_service.h"

#include "services/database/database_schema.h"
#include "services/database/download_rows.h"
#include "services/database/sql_rows.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/private_files.h"
#include "shared/utils/replaceable_instance.h"

#include <QDir>

#include <sqlite3.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>
#include <utility>

namespace {

// Made once and kept for the whole process: it must outlive every late database call.
ReplaceableInstance<DatabaseService> databaseInstance([] { return new DatabaseService(); });

// A write nobody awaits: its failure has been logged by the query's guard already.
QCoro::Task<> writeInBackground(QCoro::Task<int> write) {
    try {
        // Taken by value, the task lives in this coroutine's frame until it is done, though
        // writeScheduled drops the returned task at once.
        co_await std::move(write);
    } catch (...) {
    }
}

// A commit appends to the log without waiting for the disk; the log is flushed into the file
// now and then. A file system that cannot hold the log keeps the rollback journal.
void useWriteAheadLog(SQLite::Database& db) {
    // SQLite answers with the mode now in force, and a refused change need not be an error, so the
    // answer has to be compared.
    const std::string mode = db.execAndGet("PRAGMA journal_mode = WAL").getString();
    if (mode != "wal") {
        AppLogger::warning(QStringLiteral("The database stays in journal mode ") + QString::fromStdString(mode));
    }
    db.exec("PRAGMA synchronous = NORMAL");
}

int deleteById(SQLite::Database& db, const char* table, qint64 id) {
    // A table name cannot be bound as a value, so it is joined into the text; the callers pass
    // literals. The result is 0 when no row has the id.
    SQLite::Statement statement(db, std::string("DELETE FROM ") + table + " WHERE id = ?");
    statement.bind(1, static_cast<std::int64_t>(id));
    return statement.exec();
}

}  // namespace

DatabaseService::DatabaseService(std::chrono::milliseconds progressWriteInterval, std::chrono::milliseconds busyWait)
    : _progressWriteInterval(progressWriteInterval), _busyWait(busyWait) {
    // Each turn of the timer is started by hand, and only after a write, so the turns end by
    // themselves once no progress comes in.
    _scheduledWriteTimer.setSingleShot(true);
    QObject::connect(&_scheduledWriteTimer, &QTimer::timeout, [this] {
        // With an interval of 1000 ms, copies of one row at 0, 200, 700 and 2500 ms give three
        // writes: the first at once, the one of 700 at 1000 (it replaced that of 200), and, as the
        // turn ending at 2000 finds nothing, the last at once again.
        if (!_scheduledWrites.isEmpty()) {
            writeScheduled();
            _scheduledWriteTimer.start(_progressWriteInterval);
        }
    });
}

// Defined here because the header only declares the SQLite classes, and deleting the held pointers
// needs their full definitions.
DatabaseService::~DatabaseService() = default;

DatabaseService& DatabaseService::instance() {
    return databaseInstance.get();
}

QCoro::Task<> DatabaseService::initialize() {
    { SQLite::Database probe(":memory:", SQLite::OPEN_READWRITE); }
    AppLogger::info(QStringLiteral("SQLite engine initialized for the desktop platform"));
    co_return;
}

SQLite::Database& DatabaseService::openDatabase() {
    if (_connection) {
        return *_connection;
    }
    const QString folder = PrivateFiles::ensureFolder(AppFolders::appDataFolder());
    const QString path = QDir(folder).filePath(QString::fromLatin1(fileName));
    AppLogger::info(QStringLiteral("Initializing database at: ") + QDir::toNativeSeparators(path));
    // SQLite makes new files 0644 and gives its journals the database file's mode: a database
    // file that exists 0600 before the open keeps them all private.
    PrivateFiles::createFile(path);
    // The empty suffix stands for the database file itself, which may be older than this run, as
    // may the journals beside it.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        PrivateFiles::restrictToOwner(path + QLatin1String(suffix));
    }
    // Only the worker thread ever touches the connection, so SQLite's own locking is not needed.
    auto db = std::make_unique<SQLite::Database>(path.toStdString(),
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
    // Set before the next two calls, since both may meet a lock that another program holds.
    db->setBusyTimeout(static_cast<int>(_busyWait.count()));
    // SQLite cannot switch to or from the write-ahead log inside a transaction, so this stays
    // outside those that prepare opens.
    useWriteAheadLog(*db);
    _downloadColumns = DatabaseSchema::prepare(*db);  // a failure closes the file again as `db` goes
    // Stored only after every step has succeeded: a half-prepared file is never taken for an open
    // one, and the next job starts again from the top.
    _connection = std::move(db);
    return *_connection;
}

// `failureText` is kept as a bare pointer while the job runs, so it must outlive the wait; the
// callers pass string literals.
template <typename T>
QCoro::Task<T> DatabaseService::guarded(const char* failureText, std::function<T(SQLite::Database&)> job) {
    try {
        // The file is opened inside the job, which keeps the connection on the worker and lets a
        // failed open be logged like a failed query.
        std::function<T()> withDatabase = [this, job = std::move(job)]() { return job(openDatabase()); };
        co_return co_await _executor.run<T>(std::move(withDatabase));
    } catch (const std::exception& error) {
        AppLogger::error(QString::fromLatin1(failureText), AppLogger::describe(error));
        throw;
    }
}

QCoro::Task<> DatabaseService::database() {
    // Handed over without guarded, as there is no query to run: a failed open goes to the caller
    // without an error being logged here.
    std::function<void()> open = [this] { openDatabase(); };
    co_await _executor.run<void>(std::move(open));
}

QCoro::Task<qint64> DatabaseService::insertDownload(const DownloadItem& item) {
    const QString title = item.title();
    // The job holds its own copy of the record, because the caller's may change or be gone by the
    // time the worker gets to it.
    std::function<qint64(SQLite::Database&)> insert = [this, item](SQLite::Database& db) {
        // Has to run in the job: _downloadColumns is filled when the file is opened, which may
        // happen just before this line.
        const RowValues::RowMap row = _downloadColumns.fitted(item.toMap());
        SQLite::Statement statement(db, SqlRows::insertStatement("downloads", row, false));
        SqlRows::bind(statement, row);
        statement.exec();
        // The connection remembers only its latest insert, so the id is read in the same job,
        // before another can insert.
        return static_cast<qint64>(db.getLastInsertRowid());
    };
    const qint64 id = co_await guarded<qint64>("Failed to insert download", std::move(insert));
    AppLogger::info(QStringLiteral("Inserted download: %1 with ID: %2").arg(title).arg(id));
    co_return id;
}

QCoro::Task<int> DatabaseService::updateDownload(const DownloadItem& item) {
    if (item.id()) {
        _scheduledWrites.remove(*item.id());  // this copy is newer than any one still waiting
    }
    const QString title = item.title();
    std::function<int(SQLite::Database&)> update = [this, item](SQLite::Database& db) {
        const RowValues::RowMap row = _downloadColumns.fitted(item.toMap());
        SQLite::Statement statement(db, SqlRows::updateStatement("downloads", row));
        // The values of the row come first in the statement; the index returned is that of the id
        // in the WHERE clause.
        const int idIndex = SqlRows::bind(statement, row);
        if (item.id()) {
            statement.bind(idIndex, static_cast<std::int64_t>(*item.id()));
        } else {
            statement.bind(idIndex);  // "id = NULL" matches no row
        }
        return statement.exec();
    };
    const int changed = co_await guarded<int>("Failed to update download", std::move(update));
    AppLogger::trace(QStringLiteral("Updated download: ") + title);
    co_return changed;
}

QCoro::Task<QList<DownloadItem>> DatabaseService::getAllDownloads(DownloadSortOrder order) {
    std::function<QList<DownloadItem>(SQLite::Database&)> read = [this, order](SQLite::Database& db) {
        // Straight on SQLite's own statement: the wrapper's column objects cost more than the
        // values they carry, and this reads every row of the history.
        const std::string sql = DownloadRows::selectAll(_downloadColumns) + " ORDER BY " + downloadSortOrderTerm(order);
        sqlite3_stmt* prepared = nullptr;
        if (const int result = sqlite3_prepare_v2(db.getHandle(), sql.c_str(), -1, &prepared, nullptr);
            result != SQLITE_OK) {
            // Thrown before the guard below exists, which leaks nothing: SQLite leaves the pointer
            // null when preparing fails.
            throw SQLite::Exception(db.getHandle(), result);
        }
        // Finalizes the statement on each way out, exceptions included.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, &sqlite3_finalize);
        QList<DownloadItem> items;
        // Only a size hint. The list comes out shorter when damaged rows are skipped.
        items.reserve(db.execAndGet("SELECT COUNT(*) FROM downloads").getInt());
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(prepared)) == SQLITE_ROW) {
            try {
                // The warning below takes column 0 for the id, so the id has to stay first in what
                // selectAll names.
                items.append(DownloadRows::read(prepared));
            } catch (const FormatError& error) {
                // One damaged row must not hide the rest of the history: it stays in the file,
                // untouched, and the others are shown.
                AppLogger::warning(
                    QStringLiteral("Skipped a damaged download row with ID: %1").arg(sqlite3_column_int64(prepared, 0)),
                    AppLogger::describe(error));
            }
        }
        // The loop ends on anything that is not a row. Without this test a read error halfway
        // would pass for a complete, shorter history.
        if (step != SQLITE_DONE) {
            throw SQLite::Exception(db.getHandle(), step);
        }
        return items;
    };
    co_return co_await guarded<QList<DownloadItem>>("Failed to get all downloads", std::move(read));
}

QCoro::Task<int> DatabaseService::deleteDownload(qint64 id) {
    // Only spares a useless statement: the update would match no row, since AUTOINCREMENT does not
    // give a deleted id to a new one.
    _scheduledWrites.remove(id);
    std::function<int(SQLite::Database&)> remove = [id](SQLite::Database& db) {
        return deleteById(db, "downloads", id);
    };
    const int deleted = co_await guarded<int>("Failed to delete download", std::move(remove));
    AppLogger::info(QStringLiteral("Deleted download with ID: %1").arg(id));
    co_return deleted;
}

QCoro::Task<QList<QPair<qint64, QString>>> DatabaseService::downloadFilesNamed(const QString& fileName) {
    using Named = QList<QPair<qint64, QString>>;
    // The path ends in the name after either separator: a record keeps the path as the run
    // reported it, with Windows' separators there.
    std::function<Named(SQLite::Database&)> read = [name = fileName.toStdString()](SQLite::Database& db) {
        // For "a.mp4" the second value is "/a.mp4", six characters: the last six of "/v/a.mp4"
        // match, those of "/v/ba.mp4" ("ba.mp4") do not. Comparing with substr rather than LIKE
        // takes % and _ in a name literally. A row whose filePath is NULL satisfies none of the
        // tests.
        SQLite::Statement statement(db,
                                    "SELECT id, filePath FROM downloads WHERE filePath = ?1 "
                                    "OR substr(filePath, -length(?2)) = ?2 OR substr(filePath, -length(?3)) = ?3");
        statement.bind(1, name);
        statement.bind(2, "/" + name);
        statement.bind(3, "\\" + name);
        Named found;
        while (statement.executeStep()) {
            found.append(
                {statement.getColumn(0).getInt64(), QString::fromStdString(statement.getColumn(1).getString())});
        }
        return found;
    };
    co_return co_await guarded<Named>("Failed to find the downloads of a file", std::move(read));
}

void DatabaseService::scheduleProgressWrite(const DownloadItem& item) {
    if (!item.id()) {
        return;  // an unstored record has no row to write
    }
    _scheduledWrites.insert(*item.id(), {item.progress(), item.currentPhase()});
    // One timer serves all rows, so the first copy of a second download waits too while it runs.
    // When it is idle, nothing but the copy just inserted is in the map, because the timer stops
    // only once the map has been emptied.
    if (!_scheduledWriteTimer.isActive()) {
        // The first copy after a quiet spell goes out at once; the timer holds back the next
        // ones, and when it runs out writes the newest copy that came meanwhile.
        writeScheduled();
        _scheduledWriteTimer.start(_progressWriteInterval);
    }
}

void DatabaseService::writeScheduled() {
    // Empties the map before the first write starts, so a copy that arrives later waits for the
    // next turn and is not lost with this batch.
    const QHash<qint64, ProgressColumns> writes = std::exchange(_scheduledWrites, {});
    for (auto write = writes.cbegin(); write != writes.cend(); ++write) {
        writeInBackground(writeProgress(write.key(), write.value()));
    }
}

QCoro::Task<int> DatabaseService::writeProgress(qint64 id, ProgressColumns columns) {
    std::function<int(SQLite::Database&)> update = [this, id, columns](SQLite::Database& db) {
        // Prepared on first use and kept, as this statement runs far more often than the others
        // while downloads are active.
        if (!_progressStatement) {
            _progressStatement = std::make_unique<SQLite::Statement>(
                db, "UPDATE downloads SET progress = ?, currentPhase = ? WHERE id = ?");
        }
        SQLite::Statement& statement = *_progressStatement;
        // SQLite refuses new values for a statement that has run until it is reset.
        statement.reset();
        statement.bind(1, columns.progress);
        if (columns.currentPhase) {
            statement.bind(2, columns.currentPhase->toStdString());
        } else {
            // Values survive a reset, so without this explicit NULL the phase of the row written
            // before would land in this one.
            statement.bind(2);
        }
        statement.bind(3, static_cast<std::int64_t>(id));
        return statement.exec();
    };
    co_return co_await guarded<int>("Failed to write download progress", std::move(update));
}

QCoro::Task<> DatabaseService::flushScheduledWrites() {
    _scheduledWriteTimer.stop();
    writeScheduled();
    // The writes were started without keeping their tasks, so the wait is for the executor's queue
    // instead. A failed write does not surface here.
    co_await _executor.waitForHandedOver();
}

QCoro::Task<qint64> DatabaseService::insertRecentLink(const RecentLink& link) {
    const QString title = link.title();
    // The row is made before the handover, with no call to fitted, as recent_links has no optional
    // columns.
    std::function<qint64(SQLite::Database&)> insert = [row = link.toMap()](SQLite::Database& db) {
        SQLite::Statement statement(db, SqlRows::insertStatement("recent_links", row, true));
        SqlRows::bind(statement, row);
        statement.exec();
        return static_cast<qint64>(db.getLastInsertRowid());
    };
    const qint64 id = co_await guarded<qint64>("Failed to insert recent link", std::move(insert));
    AppLogger::info(QStringLiteral("Inserted recent link: ") + title);
    co_return id;
}

QCoro::Task<QList<RecentLink>> DatabaseService::getAllRecentLinks(int limit) {
    std::function<QList<RecentLink>(SQLite::Database&)> read = [limit](SQLite::Database& db) {
        // SQLite takes a negative limit as no limit; 0 gives an empty list.
        SQLite::Statement query(db, "SELECT * FROM recent_links ORDER BY createdAt DESC LIMIT ?");
        query.bind(1, limit);
        QList<RecentLink> links;
        while (query.executeStep()) {
            links.append(RecentLink::fromMap(SqlRows::read(query)));
        }
        return links;
    };
    co_return co_await guarded<QList<RecentLink>>("Failed to get recent links", std::move(read));
}

QCoro::Task<int> DatabaseService::deleteRecentLink(qint64 id) {
    std::function<int(SQLite::Database&)> remove = [id](SQLite::Database& db) {
        return deleteById(db, "recent_links", id);
    };
    const int deleted = co_await guarded<int>("Failed to delete recent link", std::move(remove));
    AppLogger::info(QStringLiteral("Deleted recent link with ID: %1").arg(id));
    co_return deleted;
}

QCoro::Task<int> DatabaseService::clearAllRecentLinks() {
    std::function<int(SQLite::Database&)> clear = [](SQLite::Database& db) {
        // The ids go on rising after this, because AUTOINCREMENT keeps its counter outside the
        // table.
        return db.exec("DELETE FROM recent_links");
    };
    const int deleted = co_await guarded<int>("Failed to clear recent links", std::move(clear));
    AppLogger::info(QStringLiteral("Cleared all recent links: %1 items").arg(deleted));
    co_return deleted;
}

QCoro::Task<> DatabaseService::close() {
    _scheduledWriteTimer.stop();
    // Has to come before the closing job is handed over: a progress write behind it would open the
    // file again.
    writeScheduled();
    // Goes to the executor directly, since guarded would open a closed file only to close it.
    std::function<void()> closeFile = [this] {
        _progressStatement.reset();  // a statement must not outlive its connection
        // Leaves _connection null, which makes the next job open the file anew. A second close, or
        // one before first use, finds nothing to do.
        std::unique_ptr<SQLite::Database> held = std::move(_connection);
        if (held) {
            held.reset();
            AppLogger::info(QStringLiteral("Database closed"));
        }
    };
    co_await _executor.run<void>(std::move(closeFile));
}
