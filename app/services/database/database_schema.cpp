#include "services/database/database_schema.h"

#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <string>

namespace {

constexpr const char* kCreateRecentLinks =
    "CREATE TABLE recent_links ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "url TEXT NOT NULL UNIQUE, "
    "title TEXT NOT NULL, "
    "thumbnail TEXT, "
    "formatsJson TEXT NOT NULL, "
    "videoInfoJson TEXT NOT NULL, "
    "createdAt INTEGER NOT NULL)";

constexpr const char* kCreateRecentLinksIndex =
    "CREATE INDEX idx_recent_links_createdAt ON recent_links(createdAt DESC)";

}  // namespace

int DatabaseSchema::userVersion(SQLite::Database& db) {
    return db.execAndGet("PRAGMA user_version").getInt();
}

void DatabaseSchema::prepare(SQLite::Database& db) {
    const int stored = userVersion(db);
    if (stored < 0) {
        throw FormatError(QStringLiteral("Unsupported database version: %1").arg(stored));
    }
    if (stored > version) {
        AppLogger::warning(QStringLiteral("Database version %1 is newer than %2; opened without schema changes")
                               .arg(stored)
                               .arg(version));
        return;
    }
    if (stored == version && hasColumn(db, "downloads", "outputTemplate")) {
        return;
    }
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::EXCLUSIVE);
    if (stored == 0) {
        onCreate(db);
    } else {
        if (stored < version) {
            onUpgrade(db, stored, version);
        }
        addOutputTemplateColumn(db);
    }
    db.exec("PRAGMA user_version = " + std::to_string(version));
    transaction.commit();
}

bool DatabaseSchema::hasColumn(SQLite::Database& db, const char* table, const char* column) {
    SQLite::Statement columns(db, std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?");
    columns.bind(1, column);
    return columns.executeStep();
}

// The output template a download was queued with came after version 5 was set, and files of
// that version are read by earlier builds too: it is added to such a file without a new version,
// as a column those builds never name. Rows stored before it stay without one.
void DatabaseSchema::addOutputTemplateColumn(SQLite::Database& db) {
    db.exec("ALTER TABLE downloads ADD COLUMN outputTemplate TEXT");
    AppLogger::info(QStringLiteral("Added the output template column of downloads"));
}

void DatabaseSchema::onCreate(SQLite::Database& db) {
    AppLogger::info(QStringLiteral("Creating database tables"));
    db.exec(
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
        "publicUris TEXT NOT NULL DEFAULT '[]', "
        "outputTemplate TEXT)");
    db.exec("CREATE INDEX idx_status ON downloads(status)");
    db.exec("CREATE INDEX idx_createdAt ON downloads(createdAt DESC)");
    db.exec(kCreateRecentLinks);
    db.exec(kCreateRecentLinksIndex);
    AppLogger::info(QStringLiteral("Database tables created successfully"));
}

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
