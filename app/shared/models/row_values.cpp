/*
 * Converts between database rows held as JSON values and Qt types. The typed readers go through
 * value(), which finds the column, and then check the kind of what it found; the required forms
 * call the optional ones and turn absence into an error, and the time forms read an integer first
 * and convert it last. The free functions at the end do the reverse and build the values for
 * writing. A Reader keeps a reference into the row and a cursor that each successful lookup moves,
 * so the row must outlive it.
 */
#include "shared/models/row_values.h"

#include "shared/models/json_type_error.h"
#include "shared/models/model_errors.h"

#include <QTimeZone>

#include <limits>
#include <string>

namespace RowValues {

namespace {

// Lookups return references, so a missing column needs a null value that outlives the call.
const RowMap kNull;

[[noreturn]] void wrongKind(const char* key, const char* expected) {
    throw JsonTypeError(QString::fromLatin1(key), QString::fromLatin1(expected));
}

// The bound of the stored format's date-time type: 100,000,000 days either side of the epoch.
constexpr qint64 kMaxEpochMillis = 8'640'000'000'000'000;

}  // namespace

// The bound itself is accepted and one millisecond beyond it throws. The range is checked before
// the conversion, so Qt is never handed a value outside it.
QDateTime localTimeFromEpochMillis(qint64 millis) {
    if (millis > kMaxEpochMillis || millis < -kMaxEpochMillis) {
        throw ModelErrors::RangeError("Time out of range: " + std::to_string(millis) + " ms");
    }
    // The system's time zone, looked up once: converting through it is many times faster than
    // asking the C library for local time row by row, which matters for a history of
    // 100,000 downloads.
    static const QTimeZone systemZone = QTimeZone::systemTimeZone();
    QDateTime time = QDateTime::fromMSecsSinceEpoch(millis, systemZone);
    if (!time.isValid()) {
        throw ModelErrors::RangeError("Time out of range: " + std::to_string(millis) + " ms");
    }
    return time;
}

namespace {

// The kind is checked before get_ref, which needs an object. The result refers into the row and
// copies nothing.
const RowMap::object_t& entriesOf(const RowMap& row) {
    if (!row.is_object()) {
        throw JsonTypeError(QStringLiteral("row"), QStringLiteral("a map of column names to values"));
    }
    return row.get_ref<const RowMap::object_t&>();
}

}  // namespace

Reader::Reader(const RowMap& row) : _entries(entriesOf(row)) {}

const RowMap& Reader::value(const char* key) {
    const size_t count = _entries.size();
    for (size_t step = 0; step < count; ++step) {
        // The search wraps around. With 4 columns, the cursor at 2 and the key at index 1, it
        // visits 2, 3, 0, 1 and leaves the cursor at 2. After the last column the cursor equals
        // the count and the remainder brings it back to 0. An empty row never enters the loop, so
        // there is no division by zero. A miss leaves the cursor where it was.
        const size_t index = (_cursor + step) % count;
        const auto& entry = *(_entries.begin() + static_cast<std::ptrdiff_t>(index));
        if (entry.first == key) {
            _cursor = index + 1;
            return entry.second;
        }
    }
    return kNull;
}

std::optional<QString> Reader::optionalText(const char* key) {
    const RowMap& found = value(key);
    // A missing column and a stored null look the same from here on.
    if (found.is_null()) {
        return std::nullopt;
    }
    if (!found.is_string()) {
        wrongKind(key, "text");
    }
    const auto& text = found.get_ref<const std::string&>();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Reader::requiredText(const char* key) {
    auto text = optionalText(key);
    if (!text) {
        wrongKind(key, "text");
    }
    return *text;
}

std::optional<qint64> Reader::optionalInteger(const char* key) {
    const RowMap& found = value(key);
    if (found.is_null()) {
        return std::nullopt;
    }
    // This test has to come before the next one, because the library also counts unsigned numbers
    // as integers. Without the bound check a value of 2^63 or more would turn negative in the
    // cast.
    if (found.is_number_unsigned()) {
        const auto unsignedValue = found.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            throw ModelErrors::RangeError(std::string("Column '") + key + "' is out of range");
        }
        return static_cast<qint64>(unsignedValue);
    }
    // A real is refused even when it has no fraction, such as 3.0.
    if (!found.is_number_integer()) {
        wrongKind(key, "an integer");
    }
    return found.get<qint64>();
}

qint64 Reader::requiredInteger(const char* key) {
    auto number = optionalInteger(key);
    if (!number) {
        wrongKind(key, "an integer");
    }
    return *number;
}

QDateTime Reader::requiredTime(const char* key) {
    return localTimeFromEpochMillis(requiredInteger(key));
}

std::optional<QDateTime> Reader::optionalTime(const char* key) {
    const auto millis = optionalInteger(key);
    // This tests presence, not the number: a stored 0 is the epoch itself.
    if (!millis) {
        return std::nullopt;
    }
    return localTimeFromEpochMillis(*millis);
}

RowMap text(const QString& value) {
    return value.toStdString();
}

// An empty text stays an empty text; only an absent one becomes null.
RowMap textOrNull(const std::optional<QString>& value) {
    return value ? text(*value) : RowMap();
}

RowMap integerOrNull(const std::optional<qint64>& value) {
    return value ? RowMap(*value) : RowMap();
}

// Milliseconds since the epoch do not depend on the time zone, so the same instant is stored
// whatever zone the value carries.
RowMap timeOrNull(const std::optional<QDateTime>& value) {
    return value ? RowMap(value->toMSecsSinceEpoch()) : RowMap();
}

}  // namespace RowValues
