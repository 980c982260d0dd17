#pragma once

#include "services/storage/preference_file.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// Typed access to the preference store for the whole application. Reads name a default and never
// fail outward; writes answer whether the value was stored. Also exports and imports the values
// of the keys a settings backup carries.
class StorageService {
public:
    static StorageService& instance();

    // Opens the store and sets the log's minimum level from the stored "log_level".
    // A store that cannot be opened is not caught: start-up cannot go on without it.
    static QCoro::Task<> initialize();

    // The opened store, or none before `initialize`. Tests and the application reset use it.
    static std::shared_ptr<PreferenceFile> store();
    // Replaces the opened store (none closes it); `initialize` and tests use it.
    static void setStore(std::shared_ptr<PreferenceFile> store);

    bool getBool(const QString& key, bool defaultValue) const;
    qint64 getInt(const QString& key, qint64 defaultValue) const;
    double getDouble(const QString& key, double defaultValue) const;
    std::optional<QString> getString(const QString& key, std::optional<QString> defaultValue = std::nullopt) const;

    QCoro::Task<bool> setBool(const QString& key, bool value);
    QCoro::Task<bool> setInt(const QString& key, qint64 value);
    QCoro::Task<bool> setDouble(const QString& key, double value);
    QCoro::Task<bool> setString(const QString& key, const QString& value);

    // The values of the backup keys the store holds, in backup order.
    nlohmann::ordered_json exportValues() const;
    // Writes the entries of `values` that name a backup key, each by its JSON kind; entries of
    // other keys or of no storable kind are skipped. A failing write stops and is passed on.
    // Values past maxImportedValueBytes are refused first (see checkImport).
    QCoro::Task<> importValues(const nlohmann::ordered_json& values);

    // The most one imported value may take as the preference file stores it (indented): far past
    // any real preference, so that a backup never makes a file the store refuses to read.
    static constexpr qint64 maxImportedValueBytes = 16 * 1024;
    // Throws InputLimitError when an entry importValues would write passes
    // maxImportedValueBytes; writes nothing.
    static void checkImport(const nlohmann::ordered_json& values);

private:
    StorageService() = default;

    // The value under `key` when present and of the kind; none when absent or on a failure,
    // which is logged.
    std::optional<nlohmann::ordered_json> lookup(const char* kindName, const QString& key,
                                                 bool (*isKind)(const nlohmann::ordered_json&)) const;
    bool write(const char* kindName, const QString& key, const nlohmann::ordered_json& value, const QString& shown);
};
