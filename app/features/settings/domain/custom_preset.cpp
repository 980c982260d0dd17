/*
 * Converts presets to and from JSON and builds the fixed set that ships with the program. Reading
 * is strict: fromJson passes each field through a helper that throws JsonTypeError with the key
 * and the expected form, so a damaged entry never yields a half-filled preset. Only isBuiltIn may
 * be absent. The built-in presets all go through builtIn(), which lays a list of changes over
 * default settings and ties the result to its id.
 */
#include "features/settings/domain/custom_preset.h"

#include <utility>

using Json = nlohmann::ordered_json;

namespace {

// The widest span of epoch milliseconds the stored form allows (100 million days either way);
// anything outside it is a damaged value, not a date.
constexpr qint64 maxEpochMilliseconds = 8'640'000'000'000'000;

// Returns a reference into the given JSON, so that object must outlive the result. A key holding
// null counts as present here; the callers' type checks refuse it.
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
    // Non-negative integers are stored as unsigned, so they are compared before any conversion to
    // signed: 18446744073709551615 would turn into -1 as a qint64 and pass the range check. A
    // number written with a fraction or exponent is not an integer and is refused.
    const bool inRange = value.is_number_integer() &&
                         (value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(maxEpochMilliseconds)
                              : value.get<qint64>() >= -maxEpochMilliseconds && value.get<qint64>() <= maxEpochMilliseconds);
    if (!inRange) {
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("an integer of epoch milliseconds in range"));
    }
    return QDateTime::fromMSecsSinceEpoch(value.get<qint64>());
}

// An absent key and an explicit null both read as false; any other non-boolean, such as 1 or
// "true", throws.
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
    // Stored as epoch milliseconds, the form requireTime() reads back, so the time zone is not
    // kept.
    json["createdAt"] = _createdAt.toMSecsSinceEpoch();
    json["isBuiltIn"] = _isBuiltIn;
    return json;
}

CustomPreset CustomPreset::fromJson(const Json& json) {
    if (!json.is_object()) {
        throw JsonTypeError(QStringLiteral("preset"), QStringLiteral("a JSON object"));
    }
    const Json& settings = requireKey(json, "settings");
    if (!settings.is_object()) {
        throw JsonTypeError(QStringLiteral("settings"), QStringLiteral("a JSON object"));
    }
    // The order in which these arguments are evaluated is unspecified, so when several fields are
    // damaged, which one the error names can vary.
    return CustomPreset(requireText(json, "id"), requireText(json, "name"), YtDlpSettings::fromJson(settings),
                        requireTime(json, "createdAt"), optionalFlag(json, "isBuiltIn"));
}

// Keeps the id, name and creation time but clears the built-in flag, so a changed built-in preset
// becomes a custom one under the same id.
CustomPreset CustomPreset::copyWith(const YtDlpSettings& settings) const {
    return CustomPreset(_id, _name, settings, _createdAt, false);
}

CustomPreset CustomPreset::builtIn(const char* id, const char* name, const YtDlpSettings::Changes& changes) {
    YtDlpSettings::Changes withId = changes;
    // The id overrides whatever preset the caller put in the changes, so the settings always name
    // the preset they belong to.
    withId.preset = QString::fromLatin1(id);
    // The creation time is that of the call, so two copies of one built-in preset can differ in
    // it; compare them by id. The id and name are read as Latin-1.
    return CustomPreset(QString::fromLatin1(id), QString::fromLatin1(name), YtDlpSettings().copyWith(withId),
                        QDateTime::currentDateTime(), true);
}

CustomPreset CustomPreset::defaultPreset() {
    // Designated initializers must follow the order in which YtDlpSettings::Changes declares its
    // fields; the same holds for the presets below.
    return builtIn("default", "Default",
                   {.concurrentFragments = 4, .retries = 10, .fragmentRetries = 10, .fileAccessRetries = 3,
                    .extractorRetries = 3, .rateLimit = QString(), .socketTimeout = 20,
                    .minSleepInterval = QString(), .maxSleepInterval = QString(), .retrySleep = QString(),
                    .sleepRequests = QString()});
}

CustomPreset CustomPreset::speedPreset() {
    // Differs from the default preset only in fetching 8 fragments at once instead of 4.
    return builtIn("speed", "Fast Download",
                   {.concurrentFragments = 8, .retries = 10, .fragmentRetries = 10, .fileAccessRetries = 3,
                    .extractorRetries = 3, .rateLimit = QString(), .socketTimeout = 20,
                    .minSleepInterval = QString(), .maxSleepInterval = QString(), .retrySleep = QString(),
                    .sleepRequests = QString()});
}

CustomPreset CustomPreset::resilientPreset() {
    // One fragment at a time, with three times the default's retries (30 against 10) and socket
    // timeout (60 against 20). In yt-dlp's syntax, http:exp=1:20 makes the wait between HTTP
    // retries grow exponentially from 1 second up to a ceiling of 20.
    return builtIn("resilient", "Unstable Connection",
                   {.concurrentFragments = 1, .retries = 30, .fragmentRetries = 30, .fileAccessRetries = 10,
                    .extractorRetries = 10, .rateLimit = QString(), .socketTimeout = 60,
                    .minSleepInterval = QString(), .maxSleepInterval = QString(),
                    .retrySleep = QStringLiteral("http:exp=1:20"), .sleepRequests = QString()});
}

CustomPreset CustomPreset::gentleYouTubePreset() {
    // Slows the requests down rather than the transfer: yt-dlp waits a random 5 to 10 seconds
    // before a download and 1 second between requests while extracting, and no rate limit is
    // given.
    return builtIn("gentle_youtube", "Gentle YouTube",
                   {.concurrentFragments = 1, .retries = 10, .fragmentRetries = 10, .fileAccessRetries = 3,
                    .extractorRetries = 5, .rateLimit = QString(), .socketTimeout = 30,
                    .minSleepInterval = QStringLiteral("5"), .maxSleepInterval = QStringLiteral("10"),
                    .retrySleep = QString(), .sleepRequests = QStringLiteral("1")});
}

CustomPreset CustomPreset::limitedBandwidthPreset() {
    // The only preset with a rate limit; the retries are doubled against the default (20 against
    // 10) and the socket timeout tripled, to suit a slow line.
    return builtIn("limited_bandwidth", "Limited Bandwidth",
                   {.concurrentFragments = 1, .retries = 20, .fragmentRetries = 20, .fileAccessRetries = 5,
                    .extractorRetries = 5, .rateLimit = QStringLiteral("2M"), .socketTimeout = 60,
                    .minSleepInterval = QString(), .maxSleepInterval = QString(), .retrySleep = QString(),
                    .sleepRequests = QString()});
}

QList<CustomPreset> CustomPreset::builtInPresets() {
    return {defaultPreset(), speedPreset(), resilientPreset(), gentleYouTubePreset(), limitedBandwidthPreset()};
}
