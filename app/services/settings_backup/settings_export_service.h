#pragma once

#include "services/settings_backup/settings_import_result.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class FileDialogs;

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
    static SettingsExportService& instance();
    // `dialogs` asks the user for files; none means the platform's own dialogs.
    explicit SettingsExportService(FileDialogs* dialogs = nullptr);

    // The path saved to; none when the user cancelled. Failures are logged and passed on.
    QCoro::Task<std::optional<QString>> exportSettings();
    // None when the user chose no file. Failures are logged and passed on.
    QCoro::Task<std::optional<SettingsImportResult>> importSettings();
    QCoro::Task<std::optional<QString>> exportLogs();
    // Shows the application data folder in the file manager; failures are passed on.
    QCoro::Task<> openConfigFolder();

private:
    FileDialogs& dialogs() const;
    QCoro::Task<std::optional<QString>> writeBackup();
    QCoro::Task<std::optional<SettingsImportResult>> readBackup();
    QCoro::Task<std::optional<QString>> writeLogCopy();

    FileDialogs* _dialogs;
};
