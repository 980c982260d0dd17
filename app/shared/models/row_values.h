#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// Strict reading and writing of database rows. A row is a map from column name to value, in
// column order, as SQLite gives it: integer, real, text or null. Reading never coerces: a
// value of another kind, or a missing required value, throws ModelErrors::TypeError; a time the
// date-time type cannot hold throws ModelErrors::RangeError.
namespace RowValues {

using RowMap = nlohmann::ordered_json;

// Times are whole milliseconds since the Unix epoch. The bound is the one of the stored format's
// date-time type (100,000,000 days either side of the epoch).
inline constexpr qint64 kMaxEpochMillis = 8'640'000'000'000'000;

QString requiredText(const RowMap& row, const char* key);
std::optional<QString> optionalText(const RowMap& row, const char* key);
qint64 requiredInteger(const RowMap& row, const char* key);
std::optional<qint64> optionalInteger(const RowMap& row, const char* key);
QDateTime requiredTime(const RowMap& row, const char* key);
std::optional<QDateTime> optionalTime(const RowMap& row, const char* key);
// The value under `key`, or a null value when the key is missing.
const RowMap& valueOrNull(const RowMap& row, const char* key);

// Milliseconds since the epoch read back as a local date-time.
QDateTime localTimeFromEpochMillis(qint64 millis);

RowMap text(const QString& value);
RowMap textOrNull(const std::optional<QString>& value);
RowMap integerOrNull(const std::optional<qint64>& value);
RowMap timeOrNull(const std::optional<QDateTime>& value);

}  // namespace RowValues
