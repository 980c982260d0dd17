/*
 * Reads and writes presets as JSON and builds the fixed presets from a table of constants. The
 * reading helpers throw JsonTypeError naming the offending key, so fromJson either returns a whole
 * preset or none at all. Built-in presets start from default settings, over which builtIn() lays
 * one row of the table. They are made anew on each call and share no state.
 */
#include "shared/models/custom_preset.h"

#include <utility>

using Json = nlohmann::ordered_json;

namespace {

// The widest span of epoch milliseconds the stored form allows (100 million days either way);
// anything outside it is a damaged value, not a date.
constexpr qint64 maxEpochMilliseconds = 8'640'000'000'000'000;

// The reference points into `json` and is good only as long as that object lives and is not
// changed.
const Json& requireKey(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end()) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("present"));
    }
    return *it;
}

QString requireText(const Json& json, const char* key) {
    const Json& value = requireKey(json, key);
    if (!value.is_string()) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("a string"));
    }
    return QString::fromStdString(value.get_ref<const std::string&>());
}

QDateTime requireTime(const Json& json, const char* key) {
    const Json& value = requireKey(json, key);
    // The unsigned case is compared as unsigned, before any conversion to qint64. A stored
    // 18446744073709551615 would otherwise turn into -1 and pass as a moment just before 1970.
    const bool inRange =
        value.is_number_integer() &&
        (value.is_number_unsigned()
             ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(maxEpochMilliseconds)
             : value.get<qint64>() >= -maxEpochMilliseconds && value.get<qint64>() <= maxEpochMilliseconds);
    if (!inRange) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("an integer of epoch milliseconds in range"));
    }
    return QDateTime::fromMSecsSinceEpoch(value.get<qint64>());
}

// Missing and null both mean false, but a value of another type, such as 1 or "true", throws.
bool optionalFlag(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return false;
    }
    if (!it->is_boolean()) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("a boolean"));
    }
    return it->get<bool>();
}

}  // namespace

CustomPreset::CustomPreset(QString id, QString name, YtDlpSettings settings, QDateTime createdAt, bool isBuiltIn)
    : _id(std::move(id)),
      _name(std::move(name)),
      _settings(std::move(settings)),
      _createdAt(std::move(createdAt)),
      _isBuiltIn(isBuiltIn) {}

Json CustomPreset::toJson() const {
    Json json = Json::object();
    json["id"] = _id.toStdString();
    json["name"] = _name.toStdString();
    json["settings"] = _settings.toJson();
    // Stores the instant only: requireTime() brings it back as local time, whatever time zone the
    // original carried.
    json["createdAt"] = _createdAt.toMSecsSinceEpoch();
    json["isBuiltIn"] = _isBuiltIn;
    return json;
}

CustomPreset CustomPreset::fromJson(const Json& json) {
    // Checked first, because find() on an array or a number simply finds nothing, and the error
    // would then blame a missing key.
    if (!json.is_object()) {
        throw JsonTypeError(QStringLiteral("preset"), QStringLiteral("a JSON object"));
    }
    const Json& settings = requireKey(json, "settings");
    if (!settings.is_object()) {
        throw JsonTypeError(QStringLiteral("settings"), QStringLiteral("a JSON object"));
    }
    return CustomPreset(requireText(json, "id"), requireText(json, "name"), YtDlpSettings::fromJson(settings),
                        requireTime(json, "createdAt"), optionalFlag(json, "isBuiltIn"));
}

// Keeps the id, name and creation time. Since the id stays that of the source, a copy of a
// built-in preset is told apart from it by the cleared flag, not by its id.
CustomPreset CustomPreset::copyWith(const YtDlpSettings& settings) const {
    return CustomPreset(_id, _name, settings, _createdAt, false);
}

namespace {

// The values that set the built-in presets apart; every other option keeps its default.
struct BuiltInValues {
    // Plain character pointers let the rows be compile-time constants; builtIn() makes the
    // QStrings. The rows are filled by position and neighbouring fields share a type, so two
    // swapped values would still compile.
    const char* id;
    const char* name;
    qint64 concurrentFragments;
    qint64 retries;
    qint64 fragmentRetries;
    qint64 fileAccessRetries;
    qint64 extractorRetries;
    const char* rateLimit;
    qint64 socketTimeout;
    const char* minSleepInterval;
    const char* maxSleepInterval;
    const char* retrySleep;
    const char* sleepRequests;
};

// Read against the fields: 4 concurrent fragments, 10 retries, 10 fragment retries, 3 file access
// retries, 3 extractor retries, then a socket timeout of 20 after the rate limit.
constexpr BuiltInValues defaultValues{"default", "Default", 4, 10, 10, 3, 3, "", 20, "", "", "", ""};
constexpr BuiltInValues speedValues{"speed", "Fast Download", 8, 10, 10, 3, 3, "", 20, "", "", "", ""};
constexpr BuiltInValues resilientValues{"resilient", "Unstable Connection", 1, 30, 30, 10, 10, "", 60, "",
                                        "",          "http:exp=1:20",       ""};
// One fragment at a time, with 5 and 10 as the shortest and longest sleep and 1 for the sleep
// between requests.
constexpr BuiltInValues gentleYouTubeValues{
    "gentle_youtube", "Gentle YouTube", 1, 10, 10, 3, 5, "", 30, "5", "10", "", "1"};
constexpr BuiltInValues limitedBandwidthValues{
    "limited_bandwidth", "Limited Bandwidth", 1, 20, 20, 5, 5, "2M", 60, "", "", "", ""};

CustomPreset builtIn(const BuiltInValues& v) {
    // The preset's id also goes into the settings as `preset`, so the option set itself names the
    // preset it came from.
    const YtDlpSettings settings = YtDlpSettings().copyWith({
        .preset = QString::fromLatin1(v.id),
        .concurrentFragments = v.concurrentFragments,
        .retries = v.retries,
        .fragmentRetries = v.fragmentRetries,
        .fileAccessRetries = v.fileAccessRetries,
        .extractorRetries = v.extractorRetries,
        .rateLimit = QString::fromLatin1(v.rateLimit),
        .socketTimeout = v.socketTimeout,
        .minSleepInterval = QString::fromLatin1(v.minSleepInterval),
        .maxSleepInterval = QString::fromLatin1(v.maxSleepInterval),
        .retrySleep = QString::fromLatin1(v.retrySleep),
        .sleepRequests = QString::fromLatin1(v.sleepRequests),
    });
    // The creation time is that of the call, so two calls for the same preset may give objects
    // with different times. Compare built-in presets by id.
    return CustomPreset(QString::fromLatin1(v.id), QString::fromLatin1(v.name), settings, QDateTime::currentDateTime(),
                        true);
}

}  // namespace

CustomPreset CustomPreset::defaultPreset() {
    return builtIn(defaultValues);
}

CustomPreset CustomPreset::speedPreset() {
    return builtIn(speedValues);
}

CustomPreset CustomPreset::resilientPreset() {
    return builtIn(resilientValues);
}

CustomPreset CustomPreset::gentleYouTubePreset() {
    return builtIn(gentleYouTubeValues);
}

CustomPreset CustomPreset::limitedBandwidthPreset() {
    return builtIn(limitedBandwidthValues);
}

// Each preset takes its own time stamp, so the five may differ slightly; the order comes from this
// list, not from the times.
QList<CustomPreset> CustomPreset::builtInPresets() {
    return {defaultPreset(), speedPreset(), resilientPreset(), gentleYouTubePreset(), limitedBandwidthPreset()};
}
