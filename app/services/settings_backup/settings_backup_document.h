#pragma once

#include "shared/models/custom_preset.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The settings backup document (schema 2) and the checks an import makes before anything is
// written. Pure: no files, no services.
namespace SettingsBackupDocument {

inline constexpr int schemaVersion = 2;

// The settings object prepared for sharing: the option set read and normalised, then every
// credential, path of this computer, cookie option and custom argument blanked.
nlohmann::ordered_json exportedSettings(const nlohmann::ordered_json& settings);

// The whole backup object, keys in their fixed order.
nlohmann::ordered_json build(const QString& appVersion, const QString& exportedAt,
                             const nlohmann::ordered_json& settings, const nlohmann::ordered_json& preferences,
                             const QList<CustomPreset>& presets);

// A proxy address that carries a user name or password.
bool proxyHasCredentials(const QString& proxy);

// The schema of a backup root; throws FormatError for what is no backup or too new a one.
int readSchemaVersion(const nlohmann::ordered_json& root);

// A section that must be an object: absent or null gives an empty object.
nlohmann::ordered_json validatedMap(const nlohmann::ordered_json& root, const char* key);
// The settings section, its option set read, normalised and freed of mobile download folders.
nlohmann::ordered_json validatedSettings(const nlohmann::ordered_json& root);
// The presets section read strictly, each option set normalised; more than
// PresetsStorageService::maxPresetsPerBackup presets fail with InputLimitError.
QList<CustomPreset> validatedPresets(const nlohmann::ordered_json& root);

// The most an imported settings object may take as the settings file stores it (indented): far
// past any real option set, and far below what the settings file is read back with.
inline constexpr qint64 maxImportedSettingsBytes = 1024 * 1024;
// Throws InputLimitError when `settings`, as the settings file would hold them, pass
// maxImportedSettingsBytes.
void checkSettingsSize(const nlohmann::ordered_json& settings);

// ISO-8601 UTC with milliseconds (and microseconds when not zero) and "Z".
QString utcTimestamp();
// "tavrane-settings-v2-" + a fresh UTC time with ":" and "." as "-" + ".json".
QString suggestedFileName();

}  // namespace SettingsBackupDocument
