/*
 * Serves typed reads and writes from one process-wide preference store. Getters pass through
 * lookup, which turns a missing store, a wrong JSON kind or a failing read into a logged error and
 * an empty answer, so the caller's default applies. Setters pass through write, which turns an
 * exception into false. initialize has to run first, because it fills the shared pointer that the
 * other methods read. Export and import use the store directly, without that catching, so their
 * exceptions reach the caller.
 */
#include "services/storage/storage_service.h"

#include "services/storage/preference_keys.h"
#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/private_files.h"

#include <QFileInfo>

using nlohmann::ordered_json;

namespace {

// Gives a reference to the static pointer itself, so that setStore can assign through it. The
// pointer is null until setStore first runs.
std::shared_ptr<PreferenceFile>& openedStore() {
    static std::shared_ptr<PreferenceFile> store;
    return store;
}

// Returns a shared copy, so the store stays alive for the caller's whole expression even if
// setStore replaces it meanwhile. lookup and write catch the error thrown here; importValues lets
// it out.
std::shared_ptr<PreferenceFile> requireStore() {
    auto store = openedStore();
    if (!store) {
        throw PreferenceFile::Error("The preference store is not initialized");
    }
    return store;
}

bool isBool(const ordered_json& value) {
    return value.is_boolean();
}
// Signed and unsigned JSON integers both count, but 3.0 does not: it is a float, and getInt would
// then log an error and give its default.
bool isInteger(const ordered_json& value) {
    return value.is_number_integer();
}
bool isDouble(const ordered_json& value) {
    return value.is_number_float();
}
bool isText(const ordered_json& value) {
    return value.is_string();
}

// A value a settings backup carries into the store: under a backup key, of a storable kind.
bool isImported(const QString& key, const ordered_json& value) {
    return PreferenceKeys::backupKeys().contains(key) && PreferenceFile::isStorable(value);
}

QString kindMismatch(const QString& key, const ordered_json& value, const char* kindName) {
    return QStringLiteral("The value under %1 is of type %2, not %3")
        .arg(key, QString::fromLatin1(value.type_name()), QString::fromLatin1(kindName));
}

}  // namespace

StorageService& StorageService::instance() {
    static StorageService service;
    return service;
}

std::shared_ptr<PreferenceFile> StorageService::store() {
    return openedStore();
}

void StorageService::setStore(std::shared_ptr<PreferenceFile> store) {
    openedStore() = std::move(store);
}

// The order matters: the folder must exist and the file be prepared before the store opens, and
// setStore must come before getInt, which reads through the shared pointer.
QCoro::Task<> StorageService::initialize() {
    const QString path = PreferenceFile::defaultPath();
    PrivateFiles::ensureFolder(QFileInfo(path).absolutePath());
    StoredFile::prepare(path);
    setStore(PreferenceFile::open(path));
    const qint64 stored = instance().getInt(preferenceKey(PreferenceKeys::logLevel), 3);
    // The range is checked on the 64-bit value, before the cast. Cast first, 4294967299 could
    // narrow to 3 and pass for a valid level. A value outside 0 to 5 ends as warning.
    const auto level = stored >= 0 && stored <= 5 ? logLevelFromIndex(int(stored)) : std::nullopt;
    AppLogger::setCurrentLevel(level.value_or(LogLevel::warning));
    AppLogger::info(QStringLiteral("Storage service initialized"));
    co_return;
}

std::optional<ordered_json> StorageService::lookup(const char* kindName, const QString& key,
                                                   bool (*isKind)(const ordered_json&)) const {
    try {
        const auto value = requireStore()->value(key);
        // An absent key skips this check and returns none without a log entry; only a value of
        // another kind is treated as an error.
        if (value && !isKind(*value)) {
            throw PreferenceFile::Error(kindMismatch(key, *value, kindName).toStdString());
        }
        return value;
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to get %1: %2").arg(QString::fromLatin1(kindName), key),
                         AppLogger::describe(e));
        return std::nullopt;
    }
}

bool StorageService::getBool(const QString& key, bool defaultValue) const {
    const auto value = lookup("bool", key, isBool);
    return value ? value->get<bool>() : defaultValue;
}

qint64 StorageService::getInt(const QString& key, qint64 defaultValue) const {
    const auto value = lookup("int", key, isInteger);
    return value ? value->get<qint64>() : defaultValue;
}

double StorageService::getDouble(const QString& key, double defaultValue) const {
    const auto value = lookup("double", key, isDouble);
    return value ? value->get<double>() : defaultValue;
}

std::optional<QString> StorageService::getString(const QString& key, std::optional<QString> defaultValue) const {
    const auto value = lookup("string", key, isText);
    return value ? std::optional<QString>(QString::fromStdString(value->get<std::string>())) : defaultValue;
}

// `shown` is the text for the trace line and is never stored. The failure message names the key
// but leaves the value out.
bool StorageService::write(const char* kindName, const QString& key, const ordered_json& value, const QString& shown) {
    try {
        requireStore()->set(key, value);
        AppLogger::trace(QStringLiteral("Saved %1: %2 = %3").arg(QString::fromLatin1(kindName), key, shown));
        return true;
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Failed to save %1: %2").arg(QString::fromLatin1(kindName), key),
                         AppLogger::describe(e));
        return false;
    }
}

// The setters contain no co_await and QCoro tasks start eagerly, so the write is already done when
// the task is returned.
QCoro::Task<bool> StorageService::setBool(const QString& key, bool value) {
    co_return write("bool", key, value, value ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<bool> StorageService::setInt(const QString& key, qint64 value) {
    co_return write("int", key, value, QString::number(value));
}

QCoro::Task<bool> StorageService::setDouble(const QString& key, double value) {
    co_return write("double", key, value, QString::number(value));
}

QCoro::Task<bool> StorageService::setString(const QString& key, const QString& value) {
    co_return write("string", key, value.toStdString(), value);
}

ordered_json StorageService::exportValues() const {
    ordered_json result = ordered_json::object();
    const auto store = openedStore();
    // Without a store the answer is an empty JSON object, not null and not an exception, unlike
    // importValues, which throws at its first write.
    if (!store) {
        return result;
    }
    for (const QString& key : PreferenceKeys::backupKeys()) {
        const auto value = store->value(key);
        if (value && PreferenceFile::isStorable(*value)) {
            result[key.toStdString()] = *value;
        }
    }
    return result;
}

// The key, quotes, indentation and braces count towards the size. Under a one-letter key, a plain
// ASCII text of 16371 characters dumps to 16384 bytes and passes; one character more is refused.
void StorageService::checkImport(const ordered_json& values) {
    if (!values.is_object()) {
        return;
    }
    for (const auto& item : values.items()) {
        // Measured as the file holds it: indented, a list of texts one text a line.
        if (isImported(QString::fromStdString(item.key()), item.value()) &&
            qint64(ordered_json{{item.key(), item.value()}}.dump(2).size()) > maxImportedValueBytes) {
            throw InputLimitError(
                QStringLiteral("The backup holds a preference larger than 16 KB, so nothing was changed."));
        }
    }
}

QCoro::Task<> StorageService::importValues(const ordered_json& values) {
    if (!values.is_object()) {
        co_return;
    }
    // All entries are measured before the first is written, so an oversized last entry still
    // leaves the store untouched.
    checkImport(values);
    for (const auto& item : values.items()) {
        const QString key = QString::fromStdString(item.key());
        if (isImported(key, item.value())) {
            // Entries are written one by one with no rollback: when one set throws, the entries
            // before it stay written.
            requireStore()->set(key, item.value());
        }
    }
    co_return;
}
