#pragma once

#include "services/settings_backup/settings_import_result.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class FileDialogs;
class PresetsStorageService;
class SettingsStorageService;
class StorageService;

// The backup actions of the settings screens: writing a settings backup, restoring one, saving
// a copy of the log and opening the application data folder. A backup never holds accounts,
// cookies, credentials, paths of this computer or the download history.
//
// An import checks the whole file before it writes anything and then either applies all of it
// or, when a write fails midway, puts the settings file, the preferences and the presets (on
// disk and in memory) back as they were.
// A file without yt-dlp options (a preset backup, or a backup without them) leaves the stored
// options alone.
class SettingsExportService {
public:
    // A backup reads and writes the stores it is given: the preferences, the settings file and
    // the presets; `dialogs` asks the user for files.
    SettingsExportService(StorageService& preferences, SettingsStorageService& settingsFile,
                          PresetsStorageService& presets, FileDialogs& dialogs);

    // The path saved to; none when the user cancelled. Failures are logged and passed on.
    QCoro::Task<std::optional<QString>> exportSettings();
    // None when the user chose no file. Failures are logged and passed on.
    QCoro::Task<std::optional<SettingsImportResult>> importSettings();
    QCoro::Task<std::optional<QString>> exportLogs();
    // Shows the application data folder in the file manager; failures are passed on.
    QCoro::Task<> openConfigFolder();

private:
    QCoro::Task<std::optional<QString>> writeBackup();
    QCoro::Task<std::optional<SettingsImportResult>> readBackup();
    QCoro::Task<std::optional<QString>> writeLogCopy();

    StorageService& _preferences;
    SettingsStorageService& _settingsFile;
    PresetsStorageService& _presets;
    FileDialogs& _dialogs;
};
