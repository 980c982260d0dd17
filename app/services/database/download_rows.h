#pragma once

#include "shared/models/download_item.h"

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3_stmt;

// Reading the table "downloads" fast enough for a history of years: the columns are named in
// the query and read by position straight into the record, with no map per row. Short texts
// that most rows repeat (codecs, qualities, phases, labels, error texts) are shared between the
// records of one read instead of being held once per row.
namespace DownloadRows {

// "SELECT <the 24 columns in field order> FROM downloads"; the caller appends its ordering.
const char* selectAll();

// Hands out one shared copy of each distinct short text of a read.
class TextPool {
public:
    QString take(const char* utf8, int bytes);

private:
    QHash<QByteArray, QString> _texts;
};

// The current row of a statement made from selectAll(). Throws JsonTypeError or
// ModelErrors::RangeError for a value the record cannot hold, as DownloadItem::fromMap does.
DownloadItem read(sqlite3_stmt* statement, TextPool& pool);

}  // namespace DownloadRows
