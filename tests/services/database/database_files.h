/*
 * Lets a test build, open and inspect SQLite files through its own connection. open() gives the
 * connection that the reading helpers take, and writeLegacyFile() uses it to build an old file
 * step by step. Table names go straight into the SQL text, because SQLite cannot bind them as
 * parameters, so callers pass fixed names.
 */
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

// Direct access to database files for the tests: files written by earlier versions of the
// application, and a look at what a file holds, without the service in between.
namespace database_files {

// Creates the folder as well, since SQLite creates a missing file but not a missing folder.
inline QString databasePath(const QString& appData) {
    QDir().mkpath(appData + QStringLiteral("/KovraDownloader"));
    return appData + QStringLiteral("/KovraDownloader/kovra_downloader.db");
}

// A missing file is created empty rather than reported, so a wrong path shows up as version 0 and
// no tables.
inline std::unique_ptr<SQLite::Database> open(const QString& path) {
    auto db = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db->setBusyTimeout(5000);  // the service may be writing at the same moment
    return db;
}

inline int userVersion(SQLite::Database& db) {
    return db.execAndGet("PRAGMA user_version").getInt();
}

// Column 1 of table_info is the name, and rows come in table order. An unknown table gives an
// empty list, not an error.
inline QStringList columns(SQLite::Database& db, const char* table) {
    SQLite::Statement query(db, std::string("PRAGMA table_info(") + table + ")");
    QStringList names;
    while (query.executeStep()) {
        names << QString::fromStdString(query.getColumn(1).getString());
    }
    return names;
}

// Leaves out the indexes SQLite makes itself, such as the one behind the UNIQUE url of
// recent_links. Sorting gives a fixed order to compare with.
inline QStringList indexes(SQLite::Database& db) {
    SQLite::Statement query(
        db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    QStringList names;
    while (query.executeStep()) {
        names << QString::fromStdString(query.getColumn(0).getString());
    }
    return names;
}

inline int count(SQLite::Database& db, const char* table) {
    std::string sql = "SELECT COUNT(*) FROM ";
    sql += table;
    return db.execAndGet(sql).getInt();
}

// A file as the application left it at `version` (1 to 5; 5 as it was before downloads kept their
// output template), holding three downloads and, from version 3 on, two recent links.
inline void writeLegacyFile(const QString& path, int version) {
    auto db = open(path);
    db->exec(
        "CREATE TABLE downloads (id INTEGER PRIMARY KEY AUTOINCREMENT, url TEXT NOT NULL, title TEXT NOT NULL, "
        "thumbnail TEXT, status INTEGER NOT NULL, filePath TEXT, fileSize INTEGER, errorMessage TEXT, "
        "createdAt INTEGER NOT NULL, completedAt INTEGER, progress REAL NOT NULL DEFAULT 0.0)");
    db->exec("CREATE INDEX idx_status ON downloads(status)");
    db->exec("CREATE INDEX idx_createdAt ON downloads(createdAt DESC)");
    if (version >= 2) {
        for (const char* column :
             {"formatId", "videoCodec", "audioCodec", "fileExtension", "quality", "downloadType", "currentPhase"}) {
            db->exec(std::string("ALTER TABLE downloads ADD COLUMN ") + column + " TEXT");
        }
    }
    if (version >= 3) {
        db->exec(
            "CREATE TABLE recent_links (id INTEGER PRIMARY KEY AUTOINCREMENT, url TEXT NOT NULL UNIQUE, "
            "title TEXT NOT NULL, thumbnail TEXT, formatsJson TEXT NOT NULL, videoInfoJson TEXT NOT NULL, "
            "createdAt INTEGER NOT NULL)");
        db->exec("CREATE INDEX idx_recent_links_createdAt ON recent_links(createdAt DESC)");
        db->exec(
            "INSERT INTO recent_links (url, title, formatsJson, videoInfoJson, createdAt) VALUES "
            "('https://a.test/1', 'One', '[]', '{}', 1000), ('https://a.test/2', 'Two', '[]', '{}', 2000)");
    }
    if (version >= 4) {
        // SQLite adds a NOT NULL column only with a default that is not null, hence the '[]'.
        for (const char* column :
             {"formatLabel TEXT", "coverPath TEXT", "subtitlePaths TEXT NOT NULL DEFAULT '[]'",
              "relatedFilePaths TEXT NOT NULL DEFAULT '[]'", "publicUris TEXT NOT NULL DEFAULT '[]'"}) {
            db->exec(std::string("ALTER TABLE downloads ADD COLUMN ") + column);
        }
    }
    if (version >= 5) {
        db->exec("ALTER TABLE downloads ADD COLUMN sourceEngine TEXT");
    }
    // Names only columns that version 1 has, so one statement serves every version and later
    // columns get their defaults.
    db->exec(
        "INSERT INTO downloads (url, title, status, createdAt, completedAt, progress, fileSize) VALUES "
        "('https://a.test/v1', 'First', 3, 1000, 1500, 100.0, 2048), "
        "('https://a.test/v2', 'Second', 4, 2000, NULL, 42.5, NULL), "
        "('https://a.test/v3', 'Third', 0, 3000, NULL, 0.0, NULL)");
    db->exec("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace database_files
