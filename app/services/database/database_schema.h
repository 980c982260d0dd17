#pragma once

#include "services/database/download_columns.h"

#include <SQLiteCpp/Database.h>

// The schema of the application database (tables "downloads" and "recent_links", three
// indexes) and the step-by-step migrations of older files. The schema version is SQLite's
// user_version.
class DatabaseSchema {
public:
    DatabaseSchema() = delete;

    static constexpr int version = 5;

    // Brings a freshly opened file to the current schema inside one exclusive transaction: a new
    // file is created, versions 1 to 4 are migrated, then the version mark is set. On failure
    // nothing is changed. A version 5 file that lacks optional columns of "downloads" gains them
    // when it can be written, and is used without them when it cannot (read-only storage, a
    // database another program holds locked), as it was before they came. A file of a newer
    // version is left exactly as it is, version mark included, so that the newer application
    // that wrote it still finds it intact. Gives the optional columns the file then has.
    static DownloadColumns prepare(SQLite::Database& db);

    static int userVersion(SQLite::Database& db);

private:
    static void onCreate(SQLite::Database& db);
    static void onUpgrade(SQLite::Database& db, int oldVersion, int newVersion);
    static void addColumns(SQLite::Database& db, const std::vector<DownloadColumns::Optional>& columns);
    static DownloadColumns addColumnsWherePossible(SQLite::Database& db, const DownloadColumns& present);
};
