/*
 * Reads the user_version of an open database and brings its tables to the shape the queries
 * expect, then says which optional columns of "downloads" may be named. A negative version is
 * refused, a newer one is only inspected, an equal one at most gains optional columns, and the
 * rest are created or migrated. onCreate and onUpgrade run inside the transaction that prepare
 * holds, and the version mark is written there too, so tables and mark change together or not at
 * all.
 */
#include "services/database/database_schema.h"

#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"

#include <sqlite3.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include <string>

namespace {

// Used by both onCreate and onUpgrade, so a new and a migrated file get the same table. Without IF
// NOT EXISTS, a table already there makes the whole step fail.
constexpr const char* kCreateRecentLinks =
    "CREATE TABLE recent_links ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "url TEXT NOT NULL UNIQUE, "
    "title TEXT NOT NULL, "
    "thumbnail TEXT, "
    "formatsJson TEXT NOT NULL, "
    "videoInfoJson TEXT NOT NULL, "
    "createdAt INTEGER NOT NULL)";

// Matches the newest-first reading of the links, which can then stop at its limit without sorting
// the table.
constexpr const char* kCreateRecentLinksIndex =
    "CREATE INDEX idx_recent_links_createdAt ON recent_links(createdAt DESC)";

// A failure of the storage to take a write, as against one of the file or the statement.
bool refusesWrites(const SQLite::Exception& error) {
    // An extended result code keeps its primary code in the low byte: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff gives 10, SQLITE_IOERR.
    switch (error.getErrorCode() & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR: return true;
    default: return false;
    }
}

}  // namespace

int DatabaseSchema::userVersion(SQLite::Database& db) {
    // SQLite gives 0 for a file whose version was never set, which is how prepare knows a new
    // database.
    return db.execAndGet("PRAGMA user_version").getInt();
}

DownloadColumns DatabaseSchema::prepare(SQLite::Database& db) {
    const int stored = userVersion(db);
    // The mark is a signed number. Without this test -1 would pass the next two and be migrated as
    // an old file.
    if (stored < 0) {
        throw FormatError(QStringLiteral("Unsupported database version: %1").arg(stored));
    }
    if (stored > version) {
        AppLogger::warning(QStringLiteral("Database version %1 is newer than %2; opened without schema changes")
                               .arg(stored)
                               .arg(version));
        return DownloadColumns::of(db);
    }
    if (stored == version) {
        const DownloadColumns present = DownloadColumns::of(db);
        // A complete file is opened without a transaction, so the usual start needs no write lock.
        return present.missing().empty() ? present : addColumnsWherePossible(db, present);
    }
    // The lock is taken before the first change. An exception in a later step skips the commit,
    // and the transaction's destructor rolls everything back.
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::EXCLUSIVE);
    if (stored == 0) {
        onCreate(db);
    } else {
        onUpgrade(db, stored, version);
        // Asked after the migration, since adding a column that is already there is an error in
        // SQLite.
        addColumns(db, DownloadColumns::of(db).missing());
    }
    db.exec("PRAGMA user_version = " + std::to_string(version));
    transaction.commit();
    return DownloadColumns::all();
}

void DatabaseSchema::addColumns(SQLite::Database& db, const std::vector<DownloadColumns::Optional>& columns) {
    for (const DownloadColumns::Optional& column : columns) {
        db.exec(std::string("ALTER TABLE downloads ADD COLUMN ") + column.name + " " + column.definition);
        AppLogger::info(QStringLiteral("Added the column %1 of downloads").arg(QLatin1String(column.name)));
    }
}

// The optional columns came after version 5 was set, and files of that version are read by
// earlier builds too, which never name them: a version 5 file without them is whole, so storage
// that cannot take them now (a read-only file or folder, a database another program holds
// locked) leaves the file as it is, to be used as it is. The next open tries again.
DownloadColumns DatabaseSchema::addColumnsWherePossible(SQLite::Database& db, const DownloadColumns& present) {
    try {
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::EXCLUSIVE);
        addColumns(db, present.missing());
        transaction.commit();
        return DownloadColumns::all();
    } catch (const SQLite::Exception& error) {
        // Other errors, such as a damaged file, go on to the caller and make the open fail.
        if (!refusesWrites(error)) {
            throw;
        }
        AppLogger::warning(QStringLiteral("The database is used without its newer columns, which it cannot take now"),
                           AppLogger::describe(error));
    }
    // The transaction was rolled back on leaving the try block, so `present` still describes the
    // file.
    return present;
}

void DatabaseSchema::onCreate(SQLite::Database& db) {
    AppLogger::info(QStringLiteral("Creating database tables"));
    std::string create =
        "CREATE TABLE downloads ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "url TEXT NOT NULL, "
        "title TEXT NOT NULL, "
        "thumbnail TEXT, "
        "status INTEGER NOT NULL, "
        "filePath TEXT, "
        "fileSize INTEGER, "
        "errorMessage TEXT, "
        "createdAt INTEGER NOT NULL, "
        "completedAt INTEGER, "
        "progress REAL NOT NULL DEFAULT 0.0, "
        "formatId TEXT, "
        "videoCodec TEXT, "
        "audioCodec TEXT, "
        "fileExtension TEXT, "
        "quality TEXT, "
        "downloadType TEXT, "
        "currentPhase TEXT, "
        "formatLabel TEXT, "
        "sourceEngine TEXT, "
        "coverPath TEXT, "
        "subtitlePaths TEXT NOT NULL DEFAULT '[]', "
        "relatedFilePaths TEXT NOT NULL DEFAULT '[]', "
        "publicUris TEXT NOT NULL DEFAULT '[]'";
    // The text is still without its closing parenthesis, so these columns can be appended.
    for (const DownloadColumns::Optional& column : DownloadColumns::optional()) {
        create += std::string(", ") + column.name + " " + column.definition;
    }
    db.exec(create + ")");
    db.exec("CREATE INDEX idx_status ON downloads(status)");
    db.exec("CREATE INDEX idx_createdAt ON downloads(createdAt DESC)");
    db.exec(kCreateRecentLinks);
    db.exec(kCreateRecentLinksIndex);
    AppLogger::info(QStringLiteral("Database tables created successfully"));
}

// The steps are separate tests in rising order, not alternatives: a version 3 file skips the first
// two and runs the last two.
void DatabaseSchema::onUpgrade(SQLite::Database& db, int oldVersion, int newVersion) {
    AppLogger::info(QStringLiteral("Upgrading database from version %1 to %2").arg(oldVersion).arg(newVersion));
    if (oldVersion < 2) {
        for (const char* column :
             {"formatId", "videoCodec", "audioCodec", "fileExtension", "quality", "downloadType", "currentPhase"}) {
            db.exec(std::string("ALTER TABLE downloads ADD COLUMN ") + column + " TEXT");
        }
        AppLogger::info(QStringLiteral("Added metadata columns to downloads table"));
    }
    if (oldVersion < 3) {
        db.exec(kCreateRecentLinks);
        db.exec(kCreateRecentLinksIndex);
        AppLogger::info(QStringLiteral("Added recent_links table"));
    }
    if (oldVersion < 4) {
        // SQLite adds a NOT NULL column only with a default other than NULL; existing rows then
        // read as '[]'.
        for (const char* column :
             {"formatLabel TEXT", "coverPath TEXT", "subtitlePaths TEXT NOT NULL DEFAULT '[]'",
              "relatedFilePaths TEXT NOT NULL DEFAULT '[]'", "publicUris TEXT NOT NULL DEFAULT '[]'"}) {
            db.exec(std::string("ALTER TABLE downloads ADD COLUMN ") + column);
        }
        AppLogger::info(QStringLiteral("Added downloaded artifact columns"));
    }
    if (oldVersion < 5) {
        db.exec("ALTER TABLE downloads ADD COLUMN sourceEngine TEXT");
        AppLogger::info(QStringLiteral("Added downloader source engine column"));
    }
}
