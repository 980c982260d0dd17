#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "services/settings_backup/settings_export_service.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <qcoro/qcorotask.h>

// The settings screen's transfer of the program's data through files: the settings exported to
// a file and imported from one, the log exported, and the data folder shown in the file manager.
// Each flow catches its own failures and tells its outcome in one banner (`notice`); one the user
// cancelled in its file dialog says nothing, and a flow whose page has gone stops without a word.
//
// The settings backup service is given by name (QML sets it from `Providers`); without it the
// flows do nothing.
class SettingsTransfer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsExportService* settingsBackup MEMBER _settingsBackup NOTIFY dependenciesChanged)

public:
    explicit SettingsTransfer(QObject* parent = nullptr);
    explicit SettingsTransfer(SettingsExportService* settingsBackup, QObject* parent = nullptr);

    Q_INVOKABLE void exportSettings() { runExportSettings(); }
    Q_INVOKABLE void importSettings() { runImportSettings(); }
    Q_INVOKABLE void exportLogs() { runExportLogs(); }
    Q_INVOKABLE void openConfigFolder() { runOpenConfigFolder(); }

    QCoro::Task<> runExportSettings();
    QCoro::Task<> runImportSettings();
    QCoro::Task<> runExportLogs();
    QCoro::Task<> runOpenConfigFolder();

signals:
    void dependenciesChanged();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);
    // A settings backup was imported: every holder whose values it may change must read them
    // again (the page hands this to the composition root).
    void settingsImported();

private:
    // Runs `flow` of the settings backup and tells its outcome under `title`: the text
    // `succeeded` makes of what the flow gave (it gives nothing when the user cancelled), else
    // what failed after `failed`.
    template <typename Flow, typename Succeeded>
    QCoro::Task<> runBackupFlow(Flow flow, QString title, QString failed, Succeeded succeeded);

    SettingsExportService* _settingsBackup = nullptr;
};
