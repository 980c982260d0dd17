/*
 * Reads and writes the yt-dlp option set as JSON and derives changed copies of it, with the
 * per-field code generated from one table: each pass defines a macro for a row, expands the table
 * and undefines the macro again. Reading runs from fromJson through readField to the readValue
 * overload that matches the field's C++ type, and writing uses the toJsonValue overloads in the
 * same way. The copying methods leave the receiver untouched; the policy in each row decides which
 * fields of the copy they may change.
 */
#include "shared/models/yt_dlp_settings.h"

#include <limits>

using Json = nlohmann::ordered_json;

namespace {

// Compile-time check of the field table against the record's documented shape.
#define TAVRANE_COUNT_ALL(Type, name, defaultValue, policy) +1
// The policy name is turned into text so that it can be compared at compile time. Each row expands
// to +1 or +0, and the assert below adds them up after its leading 0.
#define TAVRANE_COUNT_RESET(Type, name, defaultValue, policy) +(std::string_view(#policy) == "Reset" ? 1 : 0)
#define TAVRANE_COUNT_FIXED(Type, name, defaultValue, policy) +(std::string_view(#policy) == "Fixed" ? 1 : 0)
// Adding, removing or reclassifying a row stops the build here until the numbers agree again. 94
// less 50 Reset and 3 Fixed leaves 41 Kept.
static_assert(0 TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_COUNT_ALL) == 94);
static_assert(0 TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_COUNT_RESET) == 50);
static_assert(0 TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_COUNT_FIXED) == 3);
#undef TAVRANE_COUNT_FIXED
#undef TAVRANE_COUNT_RESET
#undef TAVRANE_COUNT_ALL

Json toJsonValue(const QString& value) {
    return value.toStdString();
}
Json toJsonValue(qint64 value) {
    return value;
}
Json toJsonValue(bool value) {
    return value;
}
// An absent text becomes null, which readField skips, so it is absent again after a round trip; a
// present but empty text stays "".
Json toJsonValue(const std::optional<QString>& value) {
    return value ? toJsonValue(*value) : Json(nullptr);
}
Json toJsonValue(const QStringList& values) {
    Json array = Json::array();
    for (const QString& value : values) {
        array.push_back(value.toStdString());
    }
    return array;
}

// get_ref throws nlohmann's own type error for a non-string, so callers test is_string first.
QString textOf(const Json& value) {
    return QString::fromStdString(value.get_ref<const std::string&>());
}

// A value as text: a string as it is, anything else as its JSON text (a number 5 as "5").
QString textForm(const Json& value) {
    return value.is_string() ? textOf(value) : QString::fromStdString(value.dump());
}

// Each reader leaves `out` at its default when the key is missing or null, takes a value of the
// right JSON type, and throws JsonTypeError for anything else.
void readValue(const Json& value, const char* key, QString& out) {
    if (!value.is_string()) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("a string"));
    }
    out = textOf(value);
}
void readValue(const Json& value, const char* key, qint64& out) {
    // nlohmann keeps large positive integers as unsigned, and get<qint64> would wrap them to
    // negative numbers. So 9223372036854775807 passes, 9223372036854775808 is refused, and 4.0
    // already fails is_number_integer.
    const bool fits = value.is_number_integer() &&
                      (!value.is_number_unsigned() ||
                       value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()));
    if (!fits) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("a 64-bit integer"));
    }
    out = value.get<qint64>();
}
void readValue(const Json& value, const char* key, bool& out) {
    if (!value.is_boolean()) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("a boolean"));
    }
    out = value.get<bool>();
}
void readValue(const Json& value, const char* key, std::optional<QString>& out) {
    QString text;
    readValue(value, key, text);
    out = text;
}
// Any list is taken; an element that is not a string is used as its JSON text.
void readValue(const Json& value, const char* key, QStringList& out) {
    if (!value.is_array()) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("a list"));
    }
    QStringList list;
    for (const Json& element : value) {
        list.append(textForm(element));
    }
    out = list;
}

// T is the type of the field, so a new field type in the table needs its own readValue and
// toJsonValue overload. Filtering null here lets the readers treat it as a wrong type.
template <typename T>
void readField(const Json& json, const char* key, T& out) {
    const auto it = json.find(key);
    if (it != json.end() && !it->is_null()) {
        readValue(*it, key, out);
    }
}

}  // namespace

Json YtDlpSettings::toJson() const {
    Json json = Json::object();
#define TAVRANE_FIELD(Type, name, defaultValue, policy) json[#name] = toJsonValue(_##name);
    TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_FIELD)
#undef TAVRANE_FIELD
    return json;
}

YtDlpSettings YtDlpSettings::fromJson(const Json& json) {
    if (!json.is_object()) {
        throw JsonTypeError(QStringLiteral("ytdlp_settings"), QStringLiteral("a JSON object"));
    }
    YtDlpSettings settings;
// Keys without a row are ignored. The first value of a wrong type throws, and the half-filled
// object is dropped with it.
#define TAVRANE_FIELD(Type, name, defaultValue, policy) readField(json, #name, settings._##name);
    TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_FIELD)
#undef TAVRANE_FIELD

    // Older versions kept one "sleepInterval" holding a number or a "min-max" range.
    const auto legacy = json.find("sleepInterval");
    // Must run after the table pass, because a minSleepInterval that was read there wins over the
    // old key. The number 5 gives a minimum of "5" and leaves the maximum as read; "3 - 8" gives
    // "3" and "8"; "1-2-3" has three parts and changes nothing.
    if (settings._minSleepInterval.isEmpty() && legacy != json.end() && !legacy->is_null()) {
        const QString text = textForm(*legacy);
        if (text.contains(QLatin1Char('-'))) {
            const QStringList parts = text.split(QLatin1Char('-'));
            if (parts.size() == 2) {
                settings._minSleepInterval = parts[0].trimmed();
                settings._maxSleepInterval = parts[1].trimmed();
            }
        } else {
            settings._minSleepInterval = text;
        }
    }
    return settings;
}

YtDlpSettings YtDlpSettings::copyWith(const Changes& changes) const {
    YtDlpSettings copy = *this;
// The test is whether the slot was given, not what it holds, so false, 0 and an empty text are
// applied too.
#define TAVRANE_APPLY_Kept(name)      \
    if (changes.name) {               \
        copy._##name = *changes.name; \
    }
#define TAVRANE_APPLY_Reset(name) TAVRANE_APPLY_Kept(name)
#define TAVRANE_APPLY_Fixed(name)
// Pasting the policy onto the prefix picks the macro, so a new policy needs a member in every such
// macro family.
#define TAVRANE_FIELD(Type, name, defaultValue, policy) TAVRANE_APPLY_##policy(name)
    TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_FIELD)
#undef TAVRANE_FIELD
#undef TAVRANE_APPLY_Fixed
#undef TAVRANE_APPLY_Reset
#undef TAVRANE_APPLY_Kept
    return copy;
}

YtDlpSettings YtDlpSettings::normalizedForAppPolicy() const {
    YtDlpSettings copy = *this;
#define TAVRANE_RESET_Kept(name, defaultValue)
#define TAVRANE_RESET_Fixed(name, defaultValue)
// For example, a stored continueDownload of false goes back to true, while retries (Kept) and
// audioQuality (Fixed) stay as stored.
#define TAVRANE_RESET_Reset(name, defaultValue) copy._##name = defaultValue;
#define TAVRANE_FIELD(Type, name, defaultValue, policy) TAVRANE_RESET_##policy(name, defaultValue)
    TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_FIELD)
#undef TAVRANE_FIELD
#undef TAVRANE_RESET_Reset
#undef TAVRANE_RESET_Fixed
#undef TAVRANE_RESET_Kept
    return copy;
}

// Both slots are given, so an empty path or a false in `local` also replaces the value held here.
YtDlpSettings YtDlpSettings::withExecutionChoicesOf(const YtDlpSettings& local) const {
    return copyWith({.jsRuntimePath = local.jsRuntimePath(), .allowRemoteComponents = local.allowRemoteComponents()});
}
