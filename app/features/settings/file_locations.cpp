/*
 * Leads the user to the settings file and the log folder, and reports problems through notice. The
 * two opening flows are coroutines that wait for the file manager, while copying the path finishes
 * within the call. This object can be destroyed during a wait, so the coroutines hold a QPointer
 * to it and test that before they emit anything afterwards. Logging goes through static functions
 * and therefore goes on even when the object is gone.
 */
#include "features/settings/file_locations.h"

#include "features/settings/maintenance_texts.h"
#include "platform/file_explorer.h"
#include "shared/log/app_logger.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

using maintenance_texts::logsTitle;
using maintenance_texts::settingsTitle;

FileLocations::FileLocations(QObject* parent) : QObject(parent) {}

FileLocations::FileLocations(SettingsStorageService* settingsFile, QObject* parent)
    : QObject(parent), _settingsFile(settingsFile) {}

QCoro::Task<> FileLocations::runOpenSettingsFolder() {
    if (!_settingsFile) {
        co_return;
    }
    // Taken before the first wait; once the coroutine has been suspended, `this` may dangle and
    // only this pointer can tell.
    QPointer<FileLocations> self(this);
    const std::optional<QString> file = _settingsFile->getSettingsFilePath();
    if (!file) {
        emit notice(QStringLiteral("Settings file is not initialized."), settingsTitle(), AppNotificationKind::warning);
        co_return;
    }
    try {
        // The path is a local of the coroutine, so it stays alive while the file manager is being
        // asked. Nothing after this point touches a member without testing self.
        co_await FileExplorer::revealFile(*file);
        AppLogger::info(QStringLiteral("Opened settings folder: ") + QFileInfo(*file).absolutePath());
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to open settings folder"), AppLogger::describe(error));
        if (self) {
            emit notice(QStringLiteral("Failed to open folder: ") + AppLogger::describe(error), settingsTitle(),
                        AppNotificationKind::error);
        }
    }
}

void FileLocations::copySettingsPath() {
    // A missing service and a service without a path both end as an empty optional, so both give
    // the same warning.
    const std::optional<QString> file = _settingsFile ? _settingsFile->getSettingsFilePath() : std::nullopt;
    if (!file) {
        emit notice(QStringLiteral("Settings file is not initialized."), settingsTitle(), AppNotificationKind::warning);
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        AppLogger::error(QStringLiteral("Failed to copy settings path"), QStringLiteral("No clipboard"));
        emit notice(QStringLiteral("Failed to copy: No clipboard"), settingsTitle(), AppNotificationKind::error);
        return;
    }
    clipboard->setText(*file);
    emit notice(QStringLiteral("Settings path copied to clipboard."), settingsTitle(), AppNotificationKind::success);
    AppLogger::debug(QStringLiteral("Settings path copied: ") + *file);
}

QCoro::Task<> FileLocations::runOpenLogFolder() {
    QPointer<FileLocations> self(this);
    const std::optional<QString> logFile = co_await AppLogger::getLogFilePath();
    // The wait above comes before any notice, so the test is needed here as well as in the catch
    // block.
    if (!self) {
        co_return;
    }
    if (!logFile) {
        emit notice(QStringLiteral("Log file not found."), logsTitle(), AppNotificationKind::warning);
        co_return;
    }
    // Keeps only the directory: /data/logs/app.log gives /data/logs. The folder itself is opened,
    // whereas the settings flow points at its file.
    const QString folder = QFileInfo(*logFile).absolutePath();
    try {
        co_await FileExplorer::openFolder(folder);
        AppLogger::info(QStringLiteral("Opened log folder: ") + folder);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to open log folder"), AppLogger::describe(error));
        if (self) {
            emit notice(QStringLiteral("Failed to open folder: ") + AppLogger::describe(error), logsTitle(),
                        AppNotificationKind::error);
        }
    }
}
