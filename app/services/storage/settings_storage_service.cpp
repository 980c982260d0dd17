/*
 * Keeps the application's settings as one JSON object in a file and holds no copy in memory: each
 * load reads the file again through readStored(). Writes go through saveSettings(), which
 * normalises the yt-dlp entry and checks the old file for damage before replacing it. An update of
 * the yt-dlp entry reads the whole object, changes one key and saves it all. Three outcomes are
 * kept apart throughout: no settings yet, a damaged file that is moved aside, and an unreadable
 * file that stays in place. initialize() has to choose the path first, or loads give nothing and
 * saves give false.
 */
#include "services/storage/settings_storage_service.h"

#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/private_files.h"
#include "shared/utils/replaceable_instance.h"

#include <QDebug>
#include <QDir>

namespace {

ReplaceableInstance<SettingsStorageService> settingsInstance([] { return new SettingsStorageService(); });

// The stored option set of a settings object passed through the application's policy.
SettingsStorageService::Json normalizedEntry(const SettingsStorageService::Json& value) {
    return YtDlpSettings::fromJson(value).normalizedForAppPolicy().toJson();
}

}  // namespace

SettingsStorageService& SettingsStorageService::instance() {
    return settingsInstance.get();
}

void SettingsStorageService::setInstance(SettingsStorageService* service) {
    settingsInstance.replace(service);
}

QCoro::Task<> SettingsStorageService::initialize() {
    // Forgets an earlier path, so that when the folder cannot be made the other methods see an
    // uninitialised store and do not use the old file.
    _file.reset();
    try {
        const QString folder = PrivateFiles::ensureFolder(AppFolders::appDataFolder());
        _file = QDir(folder).filePath(QStringLiteral("settings.json"));
        StoredFile::prepare(*_file);
        // A file that cannot be checked or read stays as it is and the start goes on: nothing
        // runs on the defaults that stand in for it meanwhile, and whatever would use it reads it
        // again and says why it could not.
        if (FilePresence::exists(*_file)) {
            AppLogger::debug(QStringLiteral("Settings file exists at: ") + *_file);
        } else {
            // The same two bytes that parse() takes as empty settings, so a new file needs no
            // special case later.
            StoredFile::write(*_file, QByteArrayLiteral("{}"));
            AppLogger::info(QStringLiteral("Created settings file at: ") + *_file);
        }
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to initialize settings storage"), AppLogger::describe(e));
        qDebug().noquote() << "Failed to initialize settings storage:" << e.what();
    }
    co_return;
}

SettingsStorageService::Json SettingsStorageService::parse(const QByteArray& bytes) {
    // An empty file is not valid JSON and would count as damage below; here it means that there
    // are no settings yet.
    if (bytes.isEmpty() || bytes == QByteArrayLiteral("{}")) {
        return Json::object();
    }
    Json json = BoundedJson::parse<Json>(bytes);
    if (!json.is_object()) {
        throw FormatError(QStringLiteral("the settings file does not hold a JSON object"));
    }
    return json;
}

// Needs a chosen path. A failed move is logged and not passed on, so callers can report the damage
// and carry on either way.
void SettingsStorageService::setAsideDamaged(const QString& reason) {
    try {
        const QString kept = StoredFile::setAside(*_file);
        AppLogger::warning(QStringLiteral("Damaged settings file kept as: ") + kept, reason);
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Could not move the damaged settings file aside"), AppLogger::describe(e));
    }
}

// Gives an empty object when there is no file, nothing when the store has no path or the file was
// damaged, and throws FileSystemError when the file cannot be read. Callers rely on that last
// difference to avoid saving over content they could not see.
std::optional<SettingsStorageService::Json> SettingsStorageService::readStored() {
    if (!_file) {
        AppLogger::warning(QStringLiteral("Settings file not initialized"));
        return std::nullopt;
    }
    try {
        if (!FilePresence::exists(*_file)) {
            AppLogger::debug(QStringLiteral("Settings file does not exist, returning empty settings"));
            return Json::object();
        }
        const QByteArray bytes = StoredFile::read(*_file);
        Json json = parse(bytes);
        if (bytes.isEmpty() || bytes == QByteArrayLiteral("{}")) {
            AppLogger::debug(QStringLiteral("Settings file is empty, returning empty settings"));
        } else {
            AppLogger::debug(QStringLiteral("Settings loaded successfully from ") + *_file);
        }
        return json;
    } catch (const FileSystemError& e) {
        AppLogger::error(QStringLiteral("Failed to load settings"), AppLogger::describe(e));
        // Caught ahead of the general case, which would move a file aside that may be perfectly
        // good.
        throw;
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to load settings"), AppLogger::describe(e));
        setAsideDamaged(AppLogger::describe(e));
    }
    return std::nullopt;
}

QCoro::Task<std::optional<SettingsStorageService::Json>> SettingsStorageService::loadSettings() {
    try {
        // The read happens inside the try block, so an unreadable file gives the caller the same
        // empty result as a damaged one.
        co_return readStored();
    } catch (const FileSystemError&) {
        // Logged; the file stays as it is.
    }
    co_return std::nullopt;
}

QCoro::Task<SettingsStorageService::Json> SettingsStorageService::getAllSettings() {
    // Damage and a missing path both become an empty object, but FileSystemError goes through to
    // the caller. updateYtDlpSettings() depends on this to stop before it writes.
    co_return readStored().value_or(Json::object());
}

QCoro::Task<bool> SettingsStorageService::saveSettings(Json settings) {
    if (!_file) {
        AppLogger::warning(QStringLiteral("Settings file not initialized"));
        co_return false;
    }
    try {
        if (!settings.is_object()) {
            throw FormatError(QStringLiteral("settings must be a JSON object"));
        }
        const auto entry = settings.find(ytDlpSettingsKey);
        // A missing or null entry stays as it is, so saving other settings does not create an
        // option set. If normalising throws, the save gives false with the file unchanged.
        if (entry != settings.end() && !entry->is_null()) {
            *entry = normalizedEntry(*entry);
        }
        // The text is complete before the old file is examined or moved, so settings that cannot
        // be serialised leave the disk as it was.
        const QByteArray bytes = QByteArray::fromStdString(settings.dump(2));
        // Only whether parse() throws matters, so its result is dropped. Using the reader's own
        // parser keeps the meaning of damage the same in both directions.
        if (const auto kept = StoredFile::setAsideIfDamaged(*_file, [](const QByteArray& old) { parse(old); })) {
            AppLogger::warning(QStringLiteral("Damaged settings file kept as: ") + *kept);
        }
        StoredFile::write(*_file, bytes);
        AppLogger::debug(QStringLiteral("Settings saved successfully to ") + *_file);
        co_return true;
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to save settings"), AppLogger::describe(e));
    }
    co_return false;
}

QCoro::Task<> SettingsStorageService::saveAllSettings(Json settings) {
    co_await saveSettings(std::move(settings));
}

QCoro::Task<bool> SettingsStorageService::importSettings(Json settings) {
    YtDlpSettings local;
    try {
        // This machine's choices are read before anything is saved. With no stored entry the
        // defaults supply them; with an unreadable file the exception ends the import, as the
        // choices to keep are then unknown.
        local = (co_await loadYtDlpSettings()).value_or(YtDlpSettings());
        // find() is asked only of an object; for other values end() skips the replacement, and
        // saveSettings() then refuses them.
        const auto entry = settings.is_object() ? settings.find(ytDlpSettingsKey) : settings.end();
        if (entry != settings.end() && !entry->is_null()) {
            *entry = YtDlpSettings::fromJson(*entry).withExecutionChoicesOf(local).toJson();
        }
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to save settings"), AppLogger::describe(e));
        co_return false;
    }
    // The policy is not applied here, because saveSettings() does that to the entry on its way to
    // the file.
    co_return co_await saveSettings(std::move(settings));
}

QCoro::Task<std::optional<YtDlpSettings>> SettingsStorageService::loadYtDlpSettings() {
    // A FileSystemError is not caught here, so callers must handle it, as importSettings() does.
    const std::optional<Json> all = readStored();
    if (!all) {
        co_return std::nullopt;
    }
    const auto entry = all->find(ytDlpSettingsKey);
    if (entry == all->end() || entry->is_null()) {
        co_return std::nullopt;
    }
    try {
        co_return YtDlpSettings::fromJson(*entry).normalizedForAppPolicy();
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to read the stored yt-dlp settings"), AppLogger::describe(e));
        // The file parsed as an object, but its yt-dlp entry could not be read. The whole file is
        // moved aside, so the other settings leave with it and remain in the kept copy.
        setAsideDamaged(AppLogger::describe(e));
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SettingsStorageService::updateYtDlpSettings(YtDlpSettings settings) {
    Json all;
    try {
        // The other keys are read first so that they are written back unchanged. After damage or
        // for a missing file this starts from an empty object, and the saved file then holds the
        // yt-dlp entry alone.
        all = co_await getAllSettings();
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to save settings"), AppLogger::describe(e));
        co_return false;
    }
    all[ytDlpSettingsKey] = settings.toJson();
    co_return co_await saveSettings(std::move(all));
}
