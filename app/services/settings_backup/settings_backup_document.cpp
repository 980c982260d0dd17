/*
 * Builds the JSON document of a settings backup and checks one that is read back. On export the
 * settings pass through the same validation as on import, then lose what must not be shared, and
 * are put together with preferences and presets. On import the schema version, settings and
 * presets are each checked, and bad input throws instead of giving a partial result. The functions
 * work on copies and store nothing, so saving is left to the caller.
 */
#include "services/settings_backup/settings_backup_document.h"

#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "shared/models/yt_dlp_settings.h"
#include "shared/utils/app_errors.h"

#include <QDateTime>
#include <QUrl>

#include <chrono>

using nlohmann::ordered_json;

namespace SettingsBackupDocument {

namespace {

// What a backup never carries: "device-specific paths and custom command arguments" and the
// cookie options, so a shared file neither signs anyone in nor points at this computer.
constexpr const char* blankedTexts[] = {"jsRuntimePath", "downloadPath", "downloadArchive", "cookiesFile",
                                        "cookiesFromBrowser"};

QString text(const ordered_json& value) {
    // A value of another type reads as empty text instead of throwing.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

}  // namespace

bool proxyHasCredentials(const QString& proxy) {
    // An "@" anywhere in the text counts as credentials, even outside the user part, so in doubt
    // the proxy is left out of the backup.
    if (proxy.contains(QLatin1Char('@'))) {
        return true;
    }
    // Without a scheme, `QUrl` would take the host in "localhost:8080" for the scheme, so one is
    // put in front before parsing.
    const QString link = proxy.contains(QStringLiteral("://")) ? proxy : QStringLiteral("http://") + proxy;
    const QUrl url(link, QUrl::StrictMode);
    return url.isValid() && !url.userInfo().isEmpty();
}

ordered_json validatedMap(const ordered_json& root, const char* key) {
    const auto found = root.find(key);
    // A missing or null entry means an empty object; any other type is an error.
    if (found == root.end() || found->is_null()) {
        return ordered_json::object();
    }
    if (!found->is_object()) {
        throw FormatError(QStringLiteral("Expected a JSON object"));
    }
    return *found;
}

ordered_json validatedSettings(const ordered_json& root) {
    ordered_json settings = validatedMap(root, "settings");
    const auto entry = settings.find(SettingsStorageService::ytDlpSettingsKey);
    // Absent options stay absent; no defaults are written in their place.
    if (entry == settings.end()) {
        return settings;
    }
    if (!entry->is_object()) {
        throw FormatError(QStringLiteral("ytdlp_settings must be a JSON object"));
    }
    YtDlpSettings options = YtDlpSettings::fromJson(*entry).normalizedForAppPolicy();
    // A folder of the phone app means nothing on a desktop.
    if (options.downloadPath().contains(QStringLiteral("/Android/")) ||
        options.downloadPath().startsWith(QStringLiteral("/storage/"))) {
        // For example, "/storage/emulated/0/Download" becomes an empty path.
        options = options.copyWith({.downloadPath = QString()});
    }
    *entry = options.toJson();
    return settings;
}

QList<CustomPreset> validatedPresets(const ordered_json& root) {
    const auto found = root.find("customPresets");
    if (found == root.end() || found->is_null()) {
        return {};
    }
    if (!found->is_array()) {
        throw FormatError(QStringLiteral("customPresets must be a JSON list"));
    }
    // Checked before any preset is parsed, so an oversized list costs no further work.
    if (found->size() > std::size_t(PresetsStorageService::maxPresetsPerBackup)) {
        throw InputLimitError(QStringLiteral("The backup holds more than 1,000 presets, so it was not imported."));
    }
    QList<CustomPreset> presets;
    presets.reserve(qsizetype(found->size()));
    for (const ordered_json& element : *found) {
        if (!element.is_object()) {
            // One bad element rejects the whole list; the presets parsed before it are dropped
            // with the exception.
            throw FormatError(QStringLiteral("A custom preset is not a JSON object"));
        }
        const CustomPreset preset = CustomPreset::fromJson(element);
        presets.append(preset.copyWith(preset.settings().normalizedForAppPolicy()));
    }
    return presets;
}

void checkSettingsSize(const ordered_json& settings) {
    // Measures the UTF-8 bytes of the text indented by two spaces, so the white space counts too.
    // A size equal to the limit still passes.
    if (qint64(settings.dump(2).size()) > maxImportedSettingsBytes) {
        throw InputLimitError(QStringLiteral("The backup's settings are larger than 1 MB, so nothing was changed."));
    }
}

ordered_json exportedSettings(const ordered_json& settings) {
    // Wrapped under "settings" because the validation expects the root of a backup.
    ordered_json prepared = validatedSettings(ordered_json{{"settings", settings}});
    const auto entry = prepared.find(SettingsStorageService::ytDlpSettingsKey);
    if (entry == prepared.end()) {
        return prepared;
    }
    ordered_json& options = *entry;
    if (proxyHasCredentials(text(options.value("proxy", ordered_json())))) {
        // The whole address goes, not just the user and password. A proxy without credentials is
        // kept.
        options["proxy"] = "";
    }
    for (const char* key : blankedTexts) {
        // The assignment also adds a key that was absent, so the exported options hold all of
        // these keys, each empty.
        options[key] = "";
    }
    options["customArgs"] = ordered_json::array();
    return prepared;
}

// Settings are written as given: the blanking happens in `exportedSettings`, whose result belongs
// here.
ordered_json build(const QString& appVersion, const QString& exportedAt, const ordered_json& settings,
                   const ordered_json& preferences, const QList<CustomPreset>& presets) {
    ordered_json presetList = ordered_json::array();
    for (const CustomPreset& preset : presets) {
        presetList.push_back(preset.toJson());
    }
    return ordered_json{
        {"schemaVersion", schemaVersion},
        {"app", "Tavrane"},
        {"appVersion", appVersion.toStdString()},
        {"exportedAt", exportedAt.toStdString()},
        {"settings", settings},
        {"preferences", preferences},
        {"customPresets", presetList},
        {"excluded",
         {"YouTube account cookies", "proxy credentials", "download history", "device permissions",
          "device-specific paths and custom command arguments"}},
    };
}

int readSchemaVersion(const ordered_json& root) {
    const auto schema = root.find("schemaVersion");
    // A zero, a negative number or a text such as "2" is not taken as a version, and the older
    // "version" key is tried instead.
    if (schema != root.end() && schema->is_number_integer() && schema->get<long long>() > 0) {
        const long long version = schema->get<long long>();
        if (version > schemaVersion) {
            throw FormatError(QStringLiteral("This backup uses schema %1, but this version of Tavrane supports up to "
                                             "schema %2.")
                                  .arg(QString::number(version), QString::number(schemaVersion)));
        }
        // The cast cannot overflow: the value is above zero and at most `schemaVersion`.
        return int(version);
    }
    const auto legacy = root.find("version");
    // Any value but null will do here; it is not read, and the backup counts as schema 1.
    if (legacy != root.end() && !legacy->is_null()) {
        return 1;
    }
    throw FormatError(QStringLiteral("This is not a Tavrane settings backup"));
}

QString utcTimestamp() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    QString result =
        QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Microseconds are added only when there are some: 1,234,567 since the epoch gives "01.234"
    // for the seconds, then "567". A remainder of 7 is padded to "007".
    if (micros % 1000 != 0) {
        result += QStringLiteral("%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
    }
    return result + QLatin1Char('Z');
}

QString suggestedFileName() {
    QString time = utcTimestamp();
    // Windows allows no colon in a file name. "10:20:30.123Z" becomes "10-20-30-123Z", which
    // leaves the one dot before "json".
    time.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("tavrane-settings-v%1-%2.json").arg(schemaVersion).arg(time);
}

}  // namespace SettingsBackupDocument
