#pragma once

#include "services/database/download_columns.h"
#include "shared/models/download_item.h"

#include <string>

struct sqlite3_stmt;

// Reading the table "downloads" fast enough for a history of years: the columns are named in
// the query and read by position straight into the packed record, with no map per row and no
// text decoded.
namespace DownloadRows {

// "SELECT <the 25 columns in field order> FROM downloads"; the caller appends its ordering. A
// column the file lacks is selected as a null in its place, so every column keeps its position.
std::string selectAll(const DownloadColumns& columns);

// The number of columns selectAll() names.
inline constexpr int columnCount = 25;

// The current row of a statement made from selectAll(). Throws JsonTypeError or
// ModelErrors::RangeError for a value the record cannot hold, as DownloadItem::fromMap does.
DownloadItem read(sqlite3_stmt* statement);

}  // namespace DownloadRows
