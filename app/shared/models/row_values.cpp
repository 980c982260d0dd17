#include "shared/models/row_values.h"

#include "shared/models/model_errors.h"

#include <limits>
#include <string>

namespace RowValues {

namespace {

const RowMap kNull;

[[noreturn]] void wrongKind(const char* key, const char* expected) {
    throw ModelErrors::TypeError(std::string("Column '") + key + "' must hold " + expected);
}

}  // namespace

const RowMap& valueOrNull(const RowMap& row, const char* key) {
    if (!row.is_object()) {
        throw ModelErrors::TypeError("A row must be a map of column names to values");
    }
    const auto found = row.find(key);
    return found == row.end() ? kNull : *found;
}

std::optional<QString> optionalText(const RowMap& row, const char* key) {
    const RowMap& value = valueOrNull(row, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        wrongKind(key, "text");
    }
    return QString::fromStdString(value.get_ref<const std::string&>());
}

QString requiredText(const RowMap& row, const char* key) {
    auto value = optionalText(row, key);
    if (!value) {
        wrongKind(key, "text");
    }
    return *value;
}

std::optional<qint64> optionalInteger(const RowMap& row, const char* key) {
    const RowMap& value = valueOrNull(row, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            throw ModelErrors::RangeError(std::string("Column '") + key + "' is out of range");
        }
        return static_cast<qint64>(unsignedValue);
    }
    if (!value.is_number_integer()) {
        wrongKind(key, "an integer");
    }
    return value.get<qint64>();
}

qint64 requiredInteger(const RowMap& row, const char* key) {
    auto value = optionalInteger(row, key);
    if (!value) {
        wrongKind(key, "an integer");
    }
    return *value;
}

QDateTime localTimeFromEpochMillis(qint64 millis) {
    if (millis > kMaxEpochMillis || millis < -kMaxEpochMillis) {
        throw ModelErrors::RangeError("Time out of range: " + std::to_string(millis) + " ms");
    }
    QDateTime time = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
    if (!time.isValid()) {
        throw ModelErrors::RangeError("Time out of range: " + std::to_string(millis) + " ms");
    }
    return time;
}

QDateTime requiredTime(const RowMap& row, const char* key) {
    return localTimeFromEpochMillis(requiredInteger(row, key));
}

std::optional<QDateTime> optionalTime(const RowMap& row, const char* key) {
    const auto millis = optionalInteger(row, key);
    if (!millis) {
        return std::nullopt;
    }
    return localTimeFromEpochMillis(*millis);
}

RowMap text(const QString& value) {
    return value.toStdString();
}

RowMap textOrNull(const std::optional<QString>& value) {
    return value ? text(*value) : RowMap();
}

RowMap integerOrNull(const std::optional<qint64>& value) {
    return value ? RowMap(*value) : RowMap();
}

RowMap timeOrNull(const std::optional<QDateTime>& value) {
    return value ? RowMap(value->toMSecsSinceEpoch()) : RowMap();
}

}  // namespace RowValues
