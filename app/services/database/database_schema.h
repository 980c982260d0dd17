#pragma once

#include <SQLiteCpp/Database.h>

// The schema of the application database (tables "downloads" and "recent_links", three
// indexes) and the step-by-step migrations of older files. The schema version is SQLite's
// user_version.
class DatabaseSchema {
public:
    DatabaseSchema() = delete;

    static constexpr int version = 5;

    // Brings a freshly opened file to the current schema inside one exclusive transaction: a new
    // file is created, versions 1 to 4 are migrated, a version 5 file without the downloads'
    // output template column gains it, then the version mark is set. A file of a
    // newer version is left exactly as it is, version mark included, so that the newer
    // application that wrote it still finds it intact. On failure nothing is changed.
    static void prepare(SQLite::Database& db);

    static int userVersion(SQLite::Database& db);

private:
    static void onCreate(SQLite::Database& db);
    static void onUpgrade(SQLite::Database& db, int oldVersion, int newVersion);
    static bool hasColumn(SQLite::Database& db, const char* table, const char* column);
    static void addOutputTemplateColumn(SQLite::Database& db);
};
