/*
 * Writes the settings, preferences and presets to one JSON backup and reads them back, and also
 * saves a copy of the log and opens the data folder. Export, import and log copy each run as a
 * private coroutine awaited through loggingFailure, which logs an error and passes it on. An
 * import moves through phases whose order matters: choose and parse the file, check its sections,
 * remember the current state, then write settings, preferences and presets in turn. When one of
 * those writes throws, the remembered state is put back before the error goes on to the caller.
 */
#include "services/settings_backup/settings_export_service.h"

#include "app_build_info.h"
#include "platform/file_explorer.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/settings_backup/settings_backup_document.h"
#include "services/storage/preference_keys.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/bounded_json.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

using nlohmann::ordered_json;

namespace {

// The version without its build number ("1.2.4+124" gives "1.2.4").
QString appVersion() {
    // A version without "+" comes back whole, since section 0 is everything before the first
    // separator.
    return QString::fromUtf8(AppBuildInfo::kVersion).section(QLatin1Char('+'), 0, 0);
}

// Size, encoding and syntax are checked in that order, so the parser only gets bounded,
// well-formed UTF-8.
ordered_json readJsonFile(const QString& path) {
    const QByteArray bytes =
        StoredFile::read(path, StoredFile::backupLimit,
                         QStringLiteral("The settings backup is larger than 16 MB, so it was not imported."));
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The explicit QString matters: the decoder returns a lazy object and decodes on this
    // conversion. With auto, hasError() below would be asked before a single byte was decoded.
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        throw FormatError(QStringLiteral("The backup file is not valid UTF-8 text"));
    }
    try {
        return BoundedJson::parse<ordered_json>(text.toStdString());
    } catch (const nlohmann::json::parse_error& error) {
        // The parser's own message goes along as the second argument, apart from the sentence
        // written for the user.
        throw RefusedInputError(QStringLiteral("The file is not a valid settings backup, so nothing was changed."),
                                QString::fromUtf8(error.what()));
    }
}

// The preference values a failed import puts back: each backup key's stored value, or none.
class PreferenceSnapshot {
public:
    // Reads the store at construction, so it has to be created before the first preference is
    // written. Without an open store the list stays empty and restore() changes nothing.
    PreferenceSnapshot() {
        if (const auto store = StorageService::store()) {
            for (const QString& key : PreferenceKeys::backupKeys()) {
                _values.emplace_back(key, store->value(key));
            }
        }
    }

    void restore() const {
        const auto store = StorageService::store();
        for (const auto& [key, value] : _values) {
            const auto now = store->value(key);
            // Keys that still hold their old value are skipped, so a failure before the
            // preferences were touched causes no writes here.
            if (now == value) {
                continue;
            }
            if (value) {
                store->set(key, *value);
            } else {
                // The key did not exist before the import. Removing it, instead of storing a
                // default, lets readers fall back to their own default again, as with
                // "surface_style", whose default depends on another key.
                store->remove(key);
            }
        }
    }

private:
    // An empty optional means the key was absent, which differs from any stored value.
    std::vector<std::pair<QString, std::optional<ordered_json>>> _values;
};

// Logs a failure of `task` at error level under `message`, then passes it on. Callers name the
// task before awaiting this: g++ 12 mishandles temporaries made inside co_await.
template <typename T>
QCoro::Task<T> loggingFailure(QString message, QCoro::Task<T> task) {
    try {
        co_return co_await std::move(task);
    } catch (const std::exception& e) {
        AppLogger::error(message, AppLogger::describe(e));
        // A bare throw keeps the exception's original type for the caller.
        throw;
    }
}

}  // namespace

// The four collaborators are held by reference and not owned, so they must outlive this object and
// any of its coroutines still suspended.
SettingsExportService::SettingsExportService(StorageService& preferences, SettingsStorageService& settingsFile,
                                             PresetsStorageService& presets, FileDialogs& dialogs)
    : _preferences(preferences), _settingsFile(settingsFile), _presets(presets), _dialogs(dialogs) {}

QCoro::Task<std::optional<QString>> SettingsExportService::exportSettings() {
    const QString failureMessage = QStringLiteral("Failed to export settings");
    auto running = writeBackup();
    co_return co_await loggingFailure(failureMessage, std::move(running));
}

// Builds the complete document in memory and checks its size before the save dialog appears, so
// nobody picks a name for a backup that is then refused.
QCoro::Task<std::optional<QString>> SettingsExportService::writeBackup() {
    co_await _presets.initialize();
    const ordered_json settings = SettingsBackupDocument::exportedSettings(co_await _settingsFile.getAllSettings());
    const ordered_json document =
        SettingsBackupDocument::build(appVersion(), SettingsBackupDocument::utcTimestamp(), settings,
                                      _preferences.exportValues(), _presets.getCustomPresets());
    // The two-space indentation counts towards the limit below, because these are the exact bytes
    // that reach the file.
    const QByteArray bytes = QByteArray::fromStdString(document.dump(2));
    // Never a backup that the import refuses to read.
    if (bytes.size() > StoredFile::backupLimit) {
        throw InputLimitError(QStringLiteral(
            "The settings backup would be larger than 16 MB, more than Tavrane can import, so it was not exported."));
    }
    const QStringList extensions{QStringLiteral("json")};
    const QString title = QStringLiteral("Export Tavrane settings");
    const QString name = SettingsBackupDocument::suggestedFileName();
    const std::optional<QString> path = co_await _dialogs.save(title, name, extensions, bytes);
    // An empty path means the dialog was cancelled, which is neither logged nor treated as an
    // error.
    if (path) {
        AppLogger::info(QStringLiteral("Settings backup exported"), *path);
    }
    co_return path;
}

QCoro::Task<std::optional<SettingsImportResult>> SettingsExportService::importSettings() {
    const QString failureMessage = QStringLiteral("Failed to import settings");
    auto running = readBackup();
    co_return co_await loggingFailure(failureMessage, std::move(running));
}

// Returns none only when no file was chosen; every other early exit is an exception. Up to the try
// block below nothing has been written, so an exception before it needs no rollback.
QCoro::Task<std::optional<SettingsImportResult>> SettingsExportService::readBackup() {
    co_await _presets.initialize();
    const QStringList extensions{QStringLiteral("json")};
    const QString title = QStringLiteral("Import Tavrane settings");
    const std::optional<QString> path = co_await _dialogs.open(title, extensions);
    if (!path) {
        co_return std::nullopt;
    }

    // Everything is checked before the first write.
    const ordered_json root = readJsonFile(*path);
    if (!root.is_object()) {
        throw FormatError(QStringLiteral("Backup root must be a JSON object"));
    }
    const int schema = SettingsBackupDocument::readSchemaVersion(root);
    // Remembered separately because the validated settings no longer tell an absent section from
    // an empty one. Null counts as absent. When this is false the settings file is neither written
    // nor rolled back.
    const bool hasSettings = root.contains("settings") && !root.at("settings").is_null();
    ordered_json settings = SettingsBackupDocument::validatedSettings(root);
    const ordered_json preferences = SettingsBackupDocument::validatedMap(root, "preferences");
    const QList<CustomPreset> incomingPresets = SettingsBackupDocument::validatedPresets(root);

    // The old state is captured after the dialog has closed, so changes made while it was open are
    // part of what a rollback restores.
    const ordered_json previousSettings = co_await _settingsFile.getAllSettings();
    const PreferenceSnapshot previousPreferences;
    const QList<CustomPreset> previousPresets = _presets.getCustomPresets();
    // A backup without yt-dlp options keeps the ones stored here.
    constexpr const char* ytDlpKey = SettingsStorageService::ytDlpSettingsKey;
    if (hasSettings && !settings.contains(ytDlpKey) && previousSettings.contains(ytDlpKey)) {
        // Must happen before the size check, so that the options carried over count towards the
        // limit too.
        settings[ytDlpKey] = previousSettings.at(ytDlpKey);
    }
    // What the stores would then hold is bounded too, so no import leaves a file its store
    // refuses to read at the next start.
    SettingsBackupDocument::checkSettingsSize(settings);
    StorageService::checkImport(preferences);
    _presets.checkMerge(incomingPresets);

    int presetCount = 0;
    // C++ forbids co_await inside a catch handler, and the rollback has to await the settings
    // file. The exception is therefore kept here and handled after the try block.
    std::exception_ptr failure;
    try {
        if (hasSettings) {
            const bool written = co_await _settingsFile.importSettings(settings);
            if (!written) {
                // A false result becomes an exception so that it takes the same rollback path as
                // the writes that throw.
                throw FileSystemError(QStringLiteral("The settings file could not be written"));
            }
        }
        co_await _preferences.importValues(preferences);
        presetCount = co_await _presets.mergePresets(incomingPresets);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Put back what was written before the failure; the first error is what the user sees.
        try {
            // A failure here is only logged, so the settings file and the presets still get their
            // turn and the original error is not replaced.
            previousPreferences.restore();
        } catch (const std::exception& e) {
            AppLogger::error(QStringLiteral("Could not restore the preferences after a failed import"),
                             AppLogger::describe(e));
        }
        if (hasSettings) {
            co_await _settingsFile.saveAllSettings(previousSettings);
        }
        // The presets are merged last, so a failure there comes from their save, which left
        // the file as it was: only the list in memory holds the merged presets.
        _presets.restoreCustomPresets(previousPresets);
        std::rethrow_exception(failure);
    }

    // The running logger has its own current level, so an imported one is applied at once. Only
    // whole numbers from 0 to 5 count: 3 is applied, while 7, 3.0 or "3" leave the level as it is.
    const auto level = preferences.find(PreferenceKeys::logLevel);
    if (level != preferences.end() && level->is_number_integer()) {
        const long long index = level->get<long long>();
        if (index >= 0 && index <= 5) {
            AppLogger::setCurrentLevel(*logLevelFromIndex(int(index)));
        }
    }
    const int preferenceCount = int(preferences.size());
    AppLogger::info(QStringLiteral("Settings backup imported (schema %1, %2 preferences, %3 presets)")
                        .arg(schema)
                        .arg(preferenceCount)
                        .arg(presetCount));
    co_return SettingsImportResult{preferenceCount, presetCount};
}

QCoro::Task<std::optional<QString>> SettingsExportService::exportLogs() {
    const QString failureMessage = QStringLiteral("Failed to export logs");
    auto running = writeLogCopy();
    co_return co_await loggingFailure(failureMessage, std::move(running));
}

// A missing path and a missing file are reported alike. The log is read completely before the
// dialog opens, so lines logged while the user chooses a place are not in the copy.
QCoro::Task<std::optional<QString>> SettingsExportService::writeLogCopy() {
    const std::optional<QString> logPath = co_await AppLogger::getLogFilePath();
    if (!logPath || !QFile::exists(*logPath)) {
        throw StateError(QStringLiteral("Log file not found"));
    }
    // Lines still buffered by the logger must reach the file before it is read, or the newest
    // entries would be missing from the copy.
    AppLogger::flush();
    QFile file(*logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError(QStringLiteral("Cannot read ") + *logPath + QStringLiteral(": ") + file.errorString());
    }
    const QByteArray bytes = file.readAll();
    // The milliseconds since the epoch keep the suggested names of successive exports apart.
    const QString name = QStringLiteral("tavrane-logs-%1.txt").arg(QDateTime::currentMSecsSinceEpoch());
    const QStringList extensions{QStringLiteral("txt")};
    const QString title = QStringLiteral("Export Tavrane logs");
    co_return co_await _dialogs.save(title, name, extensions, bytes);
}

// Runs without loggingFailure, so its errors reach the caller unlogged.
QCoro::Task<> SettingsExportService::openConfigFolder() {
    // The folder the application keeps its data in (APPDATA, or the XDG data folder where there is
    // none); the documents folder only when the environment names neither.
    std::optional<QString> base = AppFolders::roamingAppData();
    if (!base) {
        base = AppFolders::documentsFolder();
    }
    if (!base) {
        throw StateError(QStringLiteral("Neither APPDATA nor a documents folder is known"));
    }
    const QString folder = QDir(*base).filePath(QStringLiteral("KovraDownloader"));
    // mkpath also creates missing parents and succeeds when the folder already exists, so the
    // folder is there to open even if nothing has been stored yet.
    if (!QDir().mkpath(folder)) {
        throw FileSystemError(QStringLiteral("Cannot create ") + folder);
    }
    co_await FileExplorer::openFolder(folder);
    AppLogger::info(QStringLiteral("Opened config folder: ") + folder);
}
