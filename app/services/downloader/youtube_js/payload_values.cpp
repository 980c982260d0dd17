/*
 * Turns loosely typed JSON values into usable ones or an empty result, so a caller need not test
 * types itself. A member is fetched with at, and whatever is no JSON number is read through text
 * and then cleaned or parsed.
 */
#include "services/downloader/youtube_js/payload_values.h"

#include "shared/models/json_values.h"

#include <cmath>

namespace PayloadValues {

QString text(const Json& value) {
    return value.is_null() ? QString() : JsonValues::textForm(value);
}

const Json& at(const Json& object, const char* key) {
    return JsonValues::member(object, key);
}

bool isTrue(const Json& value) {
    return value.is_boolean() && value.get<bool>();
}

QString cleanText(const Json& value, const QString& fallback) {
    if (value.is_null()) {
        return fallback;
    }
    QString result = text(value);
    for (QChar& character : result) {
        // Replacing instead of removing keeps words apart: "a\nb" becomes "a b".
        if (character.unicode() <= 0x1f) {
            character = QLatin1Char(' ');
        }
    }
    result = result.trimmed();
    return result.isEmpty() ? fallback : result;
}

std::optional<double> positiveNumber(const Json& value) {
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else {
        bool parsed = false;
        // Null has an empty text, which does not parse, so a missing number ends as none.
        number = text(value).trimmed().toDouble(&parsed);
        if (!parsed) {
            return std::nullopt;
        }
    }
    return std::isfinite(number) && number > 0 ? std::optional(number) : std::nullopt;
}

std::optional<qint64> positiveInt(const Json& value) {
    qint64 number = 0;
    if (value.is_number_integer()) {
        number = value.get<qint64>();
    } else if (value.is_number()) {
        const double real = value.get<double>();
        // qint64 ends near 9.22e18; casting a larger double would be undefined behaviour.
        if (!std::isfinite(real) || std::fabs(real) >= 9.2e18) {
            return std::nullopt;
        }
        // 12.9 becomes 12, while 0.5 becomes 0 and is refused below.
        number = static_cast<qint64>(std::trunc(real));
    } else {
        bool parsed = false;
        number = text(value).trimmed().toLongLong(&parsed);
        if (!parsed) {
            return std::nullopt;
        }
    }
    return number > 0 ? std::optional(number) : std::nullopt;
}

}  // namespace PayloadValues
