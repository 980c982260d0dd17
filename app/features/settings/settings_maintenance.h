#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "services/download_path/download_path_service.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/reset/app_reset_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/settings_backup/settings_export_service.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "state/downloads_notifier.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

#include <qcoro/qcorotask.h>


// The settings screen's maintenance flows: preset backup and restore, settings export and
// import, log export, the data, settings and log folders in the file manager, the settings path
// on the clipboard, and the application reset with its relaunch. Each flow catches its own
// failures and tells its outcome in one banner (`notice`); a flow whose page has gone stops
// without a word.
//
// Where a flow needs the user (the presets to back up, keep or replace on restore) it emits a
// request that the page turns into a dialog and answers through `answer` (an invalid or null
// value when the dialog was dismissed). One question is open at a time.
//
// Each holder and service a flow uses is given by name (QML sets them from `Providers`); a flow
// whose holders or services are missing does nothing.
class SettingsMaintenance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(YtDlpSettingsNotifier* ytDlpSettings MEMBER _ytDlpSettings NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadsNotifier* downloads MEMBER _downloads NOTIFY dependenciesChanged)
    Q_PROPERTY(SettingsStorageService* settingsFile MEMBER _settingsFile NOTIFY dependenciesChanged)
    Q_PROPERTY(PresetsStorageService* presets MEMBER _presets NOTIFY dependenciesChanged)
    Q_PROPERTY(FileDialogs* fileDialogs MEMBER _fileDialogs NOTIFY dependenciesChanged)
    Q_PROPERTY(SettingsExportService* settingsBackup MEMBER _settingsBackup NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadPathService* downloadFolders MEMBER _downloadFolders NOTIFY dependenciesChanged)
    Q_PROPERTY(AppResetService* reset MEMBER _reset NOTIFY dependenciesChanged)
    Q_PROPERTY(AppRelaunchService* relaunch MEMBER _relaunch NOTIFY dependenciesChanged)

public:
    explicit SettingsMaintenance(QObject* parent = nullptr);
    SettingsMaintenance(YtDlpSettingsNotifier* ytDlpSettings, DownloadsNotifier* downloads,
                        SettingsStorageService* settingsFile, PresetsStorageService* presets, FileDialogs* fileDialogs,
                        SettingsExportService* settingsBackup, DownloadPathService* downloadFolders,
                        AppResetService* reset, AppRelaunchService* relaunch, QObject* parent = nullptr);

    Q_INVOKABLE void backupPresets() { runBackupPresets(); }
    Q_INVOKABLE void restorePresets() { runRestorePresets(); }
    Q_INVOKABLE void exportSettings() { runExportSettings(); }
    Q_INVOKABLE void importSettings() { runImportSettings(); }
    Q_INVOKABLE void exportLogs() { runExportLogs(); }
    Q_INVOKABLE void openConfigFolder() { runOpenConfigFolder(); }
    Q_INVOKABLE void openSettingsFolder() { runOpenSettingsFolder(); }
    Q_INVOKABLE void copySettingsPath();
    Q_INVOKABLE void openLogFolder() { runOpenLogFolder(); }
    // After the user confirmed the reset.
    Q_INVOKABLE void resetApp() { runResetApp(); }
    // The answer to the open question.
    Q_INVOKABLE void answer(const QVariant& value);

    QCoro::Task<> runBackupPresets();
    QCoro::Task<> runRestorePresets();
    QCoro::Task<> runExportSettings();
    QCoro::Task<> runImportSettings();
    QCoro::Task<> runExportLogs();
    QCoro::Task<> runOpenConfigFolder();
    QCoro::Task<> runOpenSettingsFolder();
    QCoro::Task<> runOpenLogFolder();
    QCoro::Task<> runResetApp();

signals:
    void dependenciesChanged();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);
    // The presets to choose from, each a map of "id" and "name"; the answer is the chosen ids.
    void presetSelectionRequested(const QVariantList& presets);
    // "Replace existing presets with the same ID?"; the answer is true (Replace) or false.
    void restoreQuestionRequested();
    void answered();
    // A settings backup was imported: every holder whose values it may change must read them
    // again (the page hands this to the composition root).
    void settingsImported();
    // The reset runs (the page shows its progress) and has failed (the page takes it away); a
    // reset that succeeds ends the run.
    void resetStarted();
    void resetFailed();

private:
    // Emits the request and waits for its answer; none when dismissed or the page went.
    template <typename Emit>
    QCoro::Task<std::optional<QVariant>> ask(Emit emitRequest);
    // Runs `flow` of the settings backup and tells its outcome under `title`: the text
    // `succeeded` makes of what the flow gave (it gives nothing when the user cancelled), else
    // what failed after `failed`.
    template <typename Flow, typename Succeeded>
    QCoro::Task<> runBackupFlow(Flow flow, QString title, QString failed, Succeeded succeeded);

    QPointer<YtDlpSettingsNotifier> _ytDlpSettings;
    QPointer<DownloadsNotifier> _downloads;
    SettingsStorageService* _settingsFile = nullptr;
    PresetsStorageService* _presets = nullptr;
    FileDialogs* _fileDialogs = nullptr;
    SettingsExportService* _settingsBackup = nullptr;
    DownloadPathService* _downloadFolders = nullptr;
    AppResetService* _reset = nullptr;
    AppRelaunchService* _relaunch = nullptr;
    std::optional<QVariant> _answer;
    bool _asking = false;
};
