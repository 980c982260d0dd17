/*
 * Runs the export, import and folder flows as coroutines over one settings backup service. The
 * three file flows give runBackupFlow the call to make, a title, a failure prefix and a function
 * that words the result; a value becomes a success notice, no value stays silent and an exception
 * becomes an error notice. The service is held as a plain pointer and must outlive a running flow,
 * while this object may go during a wait and is tested afterwards.
 */
#include "features/settings/settings_transfer.h"

#include "features/settings/maintenance_texts.h"
#include "shared/log/app_logger.h"

#include <QPointer>

using maintenance_texts::failureText;
using maintenance_texts::logsTitle;
using maintenance_texts::settingsTitle;

SettingsTransfer::SettingsTransfer(QObject* parent) : QObject(parent) {}

SettingsTransfer::SettingsTransfer(SettingsExportService* settingsBackup, QObject* parent)
    : QObject(parent), _settingsBackup(settingsBackup) {}

// Everything is taken by value: the callers return the task at once, and references to their
// temporary strings and lambdas would dangle after the first suspension.
template <typename Flow, typename Succeeded>
QCoro::Task<> SettingsTransfer::runBackupFlow(Flow flow, QString title, QString failed, Succeeded succeeded) {
    if (!_settingsBackup) {
        co_return;
    }
    QPointer<SettingsTransfer> self(this);
    try {
        // Named before it is awaited: g++ 12 mishandles temporaries made inside co_await.
        auto running = flow(*_settingsBackup);
        const auto result = co_await std::move(running);
        // The test of self also protects the call to succeeded, since the import's version emits
        // through this.
        if (self && result) {
            emit notice(succeeded(*result), title, AppNotificationKind::success);
        }
    } catch (const std::exception& error) {
        if (self) {
            emit notice(failureText(failed, error), title, AppNotificationKind::error);
        }
    }
}

QCoro::Task<> SettingsTransfer::runExportSettings() {
    return runBackupFlow([](SettingsExportService& backup) { return backup.exportSettings(); }, settingsTitle(),
                         QStringLiteral("Failed to export: "),
                         [](const QString&) { return QStringLiteral("Settings exported successfully."); });
}

QCoro::Task<> SettingsTransfer::runImportSettings() {
    return runBackupFlow([](SettingsExportService& backup) { return backup.importSettings(); }, settingsTitle(),
                         QStringLiteral("Failed to import: "),
                         [this](const SettingsImportResult& result) {
                             // Goes out before the success notice, because the text is made first.
                             emit settingsImported();
                             return QStringLiteral("Settings applied · %1 preferences · %2 presets")
                                 .arg(result.preferenceCount)
                                 .arg(result.presetCount);
                         });
}

QCoro::Task<> SettingsTransfer::runExportLogs() {
    return runBackupFlow([](SettingsExportService& backup) { return backup.exportLogs(); }, logsTitle(),
                         QStringLiteral("Failed to export logs: "),
                         [](const QString&) { return QStringLiteral("Logs exported successfully."); });
}

// Stays outside runBackupFlow because an opened folder is not announced; only a failure gives a
// notice.
QCoro::Task<> SettingsTransfer::runOpenConfigFolder() {
    if (!_settingsBackup) {
        co_return;
    }
    QPointer<SettingsTransfer> self(this);
    try {
        co_await _settingsBackup->openConfigFolder();
    } catch (const std::exception& error) {
        if (self) {
            emit notice(QStringLiteral("Failed to open folder: ") + AppLogger::describe(error), settingsTitle(),
                        AppNotificationKind::error);
        }
    }
}
