#pragma once

#include "shared/models/download_item.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>

struct sqlite3_stmt;

// Reading the table "downloads" fast enough for a history of years: the columns are named in
// the query and read by position straight into the record, with no map per row. Short texts
// that most rows repeat (codecs, qualities, phases, labels, error texts) are shared between the
// records of one read instead of being held once per row.
namespace DownloadRows {

// "SELECT <the 24 columns in field order> FROM downloads"; the caller appends its ordering.
const char* selectAll();

// The number of columns selectAll() names.
inline constexpr int columnCount = 24;

// Hands out one shared copy of each distinct short text of a read.
class TextPool {
public:
    // The text of `column` (below columnCount) in the current row.
    QString take(int column, const char* utf8, int bytes);
    // Room for the search keys of the read's records, side by side.
    DownloadSearchKey::Arena& searchKeys() { return _searchKeys; }

private:
    struct Recent {
        QByteArray bytes;
        QString text;
    };
    QHash<QByteArray, QString> _texts;
    // Each column's text in the row before: most rows repeat it, and comparing the bytes costs
    // less than hashing them.
    std::array<Recent, columnCount> _recent;
    DownloadSearchKey::Arena _searchKeys;
};

// The current row of a statement made from selectAll(). Throws JsonTypeError or
// ModelErrors::RangeError for a value the record cannot hold, as DownloadItem::fromMap does.
DownloadItem read(sqlite3_stmt* statement, TextPool& pool);

}  // namespace DownloadRows
