/*
 * Holds the optional columns a file lacks rather than those it has, so an empty list means a
 * complete file, which is also what a newly made object stands for. The list is filled once from
 * SQLite's own table information, and the other methods only consult it.
 */
#include "services/database/download_columns.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <string>

namespace {

constexpr DownloadColumns::Optional kOptional[] = {
    {"outputTemplate", "TEXT"},
};

}  // namespace

std::span<const DownloadColumns::Optional> DownloadColumns::optional() {
    return kOptional;
}

DownloadColumns DownloadColumns::of(SQLite::Database& db) {
    DownloadColumns columns;
    SQLite::Statement present(db, "SELECT 1 FROM pragma_table_info('downloads') WHERE name = ?");
    for (const Optional& column : optional()) {
        present.reset();
        present.bind(1, column.name);
        if (!present.executeStep()) {
            // The list keeps a view, not a copy: the names are literals in kOptional and outlive
            // it.
            columns._missing.push_back(column.name);
        }
    }
    return columns;
}

bool DownloadColumns::has(std::string_view column) const {
    return std::find(_missing.begin(), _missing.end(), column) == _missing.end();
}

std::vector<DownloadColumns::Optional> DownloadColumns::missing() const {
    std::vector<Optional> result;
    for (const Optional& column : optional()) {
        if (!has(column.name)) {
            result.push_back(column);
        }
    }
    return result;
}

RowValues::RowMap DownloadColumns::fitted(RowValues::RowMap row) const {
    for (const std::string_view column : _missing) {
        row.erase(std::string(column));
    }
    return row;
}
