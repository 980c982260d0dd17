#pragma once

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// Lenient reading of the loosely typed documents yt-dlp and the link probe produce: values of
// any kind are accepted and turned into what the reader needs, never failing.
namespace JsonValues {

using Json = nlohmann::ordered_json;

// A value's text form: a text unchanged, a number in its shortest decimal form (a whole
// floating-point number keeps ".0"), true/false, lists and maps as compact JSON, null as "null".
QString textForm(const Json& value);

// The value under `key` of a map; null when `map` is no map or lacks the key.
const Json& member(const Json& map, const char* key);

// The trimmed text form of a value; none for a missing key, null, an empty result or "null"
// (in any letter case).
std::optional<QString> optionalText(const Json& map, const char* key);

// A number: a JSON number, or a text holding a decimal number (thousands separators ","
// dropped; "null", "none", "unknown", "n/a" and "na" read as none). Infinite and not-a-number
// results, and every other kind of value, give none.
std::optional<double> optionalNumber(const Json& map, const char* key);

}  // namespace JsonValues
