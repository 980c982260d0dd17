#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// How the YouTube.js payload's loosely typed values are read: every value is taken by its text
// form (so a number in a text field is accepted) and counts only when it passes its rule.
namespace PayloadValues {

using Json = nlohmann::ordered_json;

// The text form with every control character (U+0000 to U+001F) made a space, trimmed; the
// fallback for null, a missing value or an empty result.
QString cleanText(const Json& value, const QString& fallback = {});

// A finite number above 0: a JSON number as it is, anything else parsed from its text form.
std::optional<double> positiveNumber(const Json& value);

// A whole number above 0: a JSON number cut toward zero, anything else parsed from its text form
// as a whole number (so "12.5" gives none).
std::optional<qint64> positiveInt(const Json& value);

// The text form of a value, empty for null.
QString text(const Json& value);

// The value under `key`, null when absent or when `object` is no object.
const Json& at(const Json& object, const char* key);

// Exactly the JSON value true.
bool isTrue(const Json& value);

}  // namespace PayloadValues
