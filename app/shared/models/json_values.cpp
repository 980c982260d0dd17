/*
 * Reads optional texts and numbers out of loosely typed JSON. Both readers fetch their value
 * through member, which answers a miss with a shared null, so a missing key and a stored null take
 * the same path.
 */
#include "shared/models/json_values.h"

#include <QRegularExpression>

#include <cmath>

namespace JsonValues {

namespace {
// member returns a reference, so a miss needs an object that outlives the call.
const Json kNull;
}

QString textForm(const Json& value) {
    // dump would wrap a string in quotes and escape it.
    if (value.is_string()) {
        return QString::fromStdString(value.get_ref<const std::string&>());
    }
    return QString::fromStdString(value.dump());
}

const Json& member(const Json& map, const char* key) {
    if (!map.is_object()) {
        return kNull;
    }
    const auto found = map.find(key);
    // A hit refers into `map` and is good only while that map lives unchanged.
    return found == map.end() ? kNull : *found;
}

std::optional<QString> optionalText(const Json& map, const char* key) {
    const Json& value = member(map, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    QString text = textForm(value).trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
        return std::nullopt;
    }
    return text;
}

std::optional<double> optionalNumber(const Json& map, const char* key) {
    const Json& value = member(map, key);
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
        // Every comma is dropped, wherever it stands: "1,234.5" gives 1234.5, but "1,5" gives 15.
        const QString text = textForm(value).trimmed().remove(QLatin1Char(','));
        const QString lower = text.toLower();
        if (text.isEmpty() || lower == QLatin1String("null") || lower == QLatin1String("none") ||
            lower == QLatin1String("unknown") || lower == QLatin1String("n/a") || lower == QLatin1String("na") ||
            !decimal.match(text).hasMatch()) {
            return std::nullopt;
        }
        bool parsed = false;
        number = text.toDouble(&parsed);  // always the C locale's decimal point
        if (!parsed) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // Keeps infinities and NaN from callers that round or cast the number.
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace JsonValues
