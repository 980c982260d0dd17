#pragma once

#include "shared/models/row_values.h"

#include <span>
#include <string_view>
#include <vector>

namespace SQLite {
class Database;
}

// Which of the columns of "downloads" that came after version 5 was set a file has. They carry
// no version of their own: a version 5 file gains them when it is opened and can be written, so
// a file that could not be written then, or one of a newer version (which is never changed),
// may lack them. Such a file is read and written without them, and what it gives back has no
// value there. Every query of the table asks here which columns it may name.
class DownloadColumns {
public:
    struct Optional {
        const char* name;
        const char* definition;  // the column's type and constraints, as ALTER TABLE takes them
    };

    // Every optional column, in the order they came; a new file has them at the end of the table.
    static std::span<const Optional> optional();

    // A file that has every column.
    static DownloadColumns all() { return {}; }
    // What the downloads table of `db` has.
    static DownloadColumns of(SQLite::Database& db);

    // Whether `column` may be named: every column but an optional one the file lacks.
    bool has(std::string_view column) const;
    // The optional columns the file lacks, in their order.
    std::vector<Optional> missing() const;
    // `row` (a record's toMap) without the columns the file lacks.
    RowValues::RowMap fitted(RowValues::RowMap row) const;

private:
    std::vector<std::string_view> _missing;
};
