#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// Strict reading and writing of database rows. A row is a map from column name to value, in
// column order, as SQLite gives it: integer, real, text or null. Reading never coerces: a
// value of another kind, or a missing required value, throws JsonTypeError; a time the
// date-time type cannot hold throws ModelErrors::RangeError. Times are whole milliseconds since
// the Unix epoch, read back as local date-times (in the system's time zone).
namespace RowValues {

using RowMap = nlohmann::ordered_json;

// Reads the values of one row. Rows usually come with their columns in the order the reader
// asks for them, so each lookup starts where the previous one ended and a row of n columns is
// read in about n steps; any other order still works.
class Reader {
public:
    // Throws JsonTypeError when `row` is not a map.
    explicit Reader(const RowMap& row);

    QString requiredText(const char* key);
    std::optional<QString> optionalText(const char* key);
    qint64 requiredInteger(const char* key);
    std::optional<qint64> optionalInteger(const char* key);
    QDateTime requiredTime(const char* key);
    std::optional<QDateTime> optionalTime(const char* key);
    // The value under `key`, or a null value when the key is missing.
    const RowMap& value(const char* key);

private:
    const RowMap::object_t& _entries;
    size_t _cursor = 0;
};

// A stored time as a local date-time; throws ModelErrors::RangeError beyond the date-time
// type's range.
QDateTime localTimeFromEpochMillis(qint64 millis);

RowMap text(const QString& value);
RowMap textOrNull(const std::optional<QString>& value);
RowMap integerOrNull(const std::optional<qint64>& value);
RowMap timeOrNull(const std::optional<QDateTime>& value);

}  // namespace RowValues
