/*
 * Runs the settings page's actions, most of them as coroutines that wait for services, file
 * dialogs or the page's own answers. A flow takes a QPointer to this object before its first wait
 * and tests it before it emits again, because the page can be destroyed while the flow is
 * suspended. Questions to the user pass through ask and answer, which share _asking and _answer.
 * Export and import share one template for their outcome, while the reset works on local copies so
 * that it can go on without the page.
 */
#include "features/settings/settings_maintenance.h"

#include "platform/file_explorer.h"
#include "services/download_path/download_path_service.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "shared/log/app_logger.h"
#include "services/reset/app_reset_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/settings_backup/settings_export_service.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/signal_wait.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

using namespace std::chrono_literals;

const QString settingsTitle = QStringLiteral("Settings");
const QString logsTitle = QStringLiteral("Application logs");
const QString backupTitle = QStringLiteral("Preset backup");
const QString restoreTitle = QStringLiteral("Preset restore");

// A reset that failed after it had removed data leaves a run that cannot go on over it.
QString restartAfterFailedResetText() {
    return QStringLiteral("Restart Tavrane to finish the reset.");
}

QString textOf(const std::exception& error) {
    return AppLogger::describe(error);
}

// A refused file is told in a sentence of its own; other failures follow what failed.
QString failureText(const QString& failed, const std::exception& error) {
    // The cast is made on a pointer, so another kind of exception gives null and falls through to
    // the prefixed text; a reference cast would throw again inside the catch block that called
    // this.
    if (const auto* refusal = dynamic_cast<const InputLimitError*>(&error)) {
        return refusal->message();
    }
    return failed + textOf(error);
}

}  // namespace

SettingsMaintenance::SettingsMaintenance(QObject* parent) : QObject(parent) {}

// Takes no ownership. The two notifiers are kept in QPointer and read as null once destroyed; the
// services are plain pointers and must outlive the flows that use them.
SettingsMaintenance::SettingsMaintenance(YtDlpSettingsNotifier* ytDlpSettings, DownloadsNotifier* downloads,
                                         SettingsStorageService* settingsFile, PresetsStorageService* presets,
                                         FileDialogs* fileDialogs, SettingsExportService* settingsBackup,
                                         DownloadPathService* downloadFolders, AppResetService* reset,
                                         AppRelaunchService* relaunch, QObject* parent)
    : QObject(parent),
      _ytDlpSettings(ytDlpSettings),
      _downloads(downloads),
      _settingsFile(settingsFile),
      _presets(presets),
      _fileDialogs(fileDialogs),
      _settingsBackup(settingsBackup),
      _downloadFolders(downloadFolders),
      _reset(reset),
      _relaunch(relaunch) {}

// Ignored unless a question is open, so a second click or a late dialog result changes nothing.
// Both members are set before the signal, because the waiting flow may resume inside the emission,
// take the answer and open its next question.
void SettingsMaintenance::answer(const QVariant& value) {
    if (!_asking) {
        return;
    }
    _asking = false;
    _answer = value;
    emit answered();
}

// The request comes as a callable so that the old answer is cleared and _asking is set before it
// goes out; an answer given during the emission would otherwise be dropped by answer or wiped
// here.
template <typename Emit>
QCoro::Task<std::optional<QVariant>> SettingsMaintenance::ask(Emit emitRequest) {
    QPointer<SettingsMaintenance> self(this);
    _answer.reset();
    _asking = true;
    emitRequest();
    // A page may answer before the request's emission has returned.
    if (self && _asking) {
        // Reached only while the question is still open. After an immediate answer the signal has
        // already been emitted, and waiting for it here would miss it.
        const bool fired = co_await firstSignal(this, &SettingsMaintenance::answered, -1ms);
        if (!fired || !self) {
            co_return std::nullopt;
        }
    }
    // Also covers a page destroyed during the emission itself, when the wait above was skipped.
    if (!self) {
        co_return std::nullopt;
    }
    // The exchange empties the member, so this answer cannot be taken for that of a later
    // question.
    const std::optional<QVariant> given = std::exchange(_answer, std::nullopt);
    // A stored false is valid and not null, so "do not replace" on restore still counts as an
    // answer and is not mistaken for a dismissed dialog.
    if (!given || !given->isValid() || given->isNull()) {
        co_return std::nullopt;
    }
    co_return given;
}

QCoro::Task<> SettingsMaintenance::runBackupPresets() {
    if (!_presets || !_fileDialogs) {
        co_return;
    }
    QPointer<SettingsMaintenance> self(this);
    try {
        // The flow reads and backs up through this one reference, even if the property is set to
        // another service while a dialog is open.
        PresetsStorageService& presets = *_presets;
        co_await presets.initialize();
        if (!self) {
            co_return;
        }
        const QList<CustomPreset> custom = presets.getCustomPresets();
        if (custom.isEmpty()) {
            emit notice(QStringLiteral("There are no custom presets to back up."), backupTitle, AppNotificationKind::warning);
            co_return;
        }
        QVariantList offered;
        for (const CustomPreset& preset : custom) {
            offered << QVariantMap{{QStringLiteral("id"), preset.id()}, {QStringLiteral("name"), preset.name()}};
        }
        // Capturing by reference holds here because the lambda and the list both stay in this
        // coroutine's frame while ask is awaited.
        const auto requestSelection = [&] { emit presetSelectionRequested(offered); };
        const std::optional<QVariant> chosen = co_await ask(requestSelection);
        if (!self || !chosen) {
            co_return;
        }
        const QStringList ids = chosen->toStringList();
        // Confirming with nothing ticked ends the flow as quietly as dismissing the dialog, before
        // any backup text is made.
        if (ids.isEmpty()) {
            co_return;
        }
        const std::optional<QString> backup = presets.createBackupJson(ids);
        if (!backup) {
            co_return;
        }
        const QStringList extensions{QStringLiteral("json")};
        const QString dialogTitle = QStringLiteral("Save Preset Backup");
        const QString name = PresetsStorageService::suggestedBackupFileName();
        const QByteArray bytes = backup->toUtf8();
        // The backup text is complete before the save dialog opens. No path back means no notice,
        // so success is told only after a path was returned.
        const std::optional<QString> path = co_await _fileDialogs->save(dialogTitle, name, extensions, bytes);
        if (!self || !path) {
            co_return;
        }
        emit notice(QStringLiteral("Backed up %1 presets successfully.").arg(ids.size()), backupTitle,
                    AppNotificationKind::success);
    } catch (const std::exception& error) {
        // The log entry is written even when the page has gone; only the notice needs this object.
        AppLogger::error(QStringLiteral("Failed to backup presets"), textOf(error));
        if (self) {
            emit notice(QStringLiteral("Failed to back up presets: ") + textOf(error), backupTitle,
                        AppNotificationKind::error);
        }
    }
}

// The file is picked before the replace question is asked, so cancelling the file dialog raises no
// question, and the presets are not touched until both have been answered.
QCoro::Task<> SettingsMaintenance::runRestorePresets() {
    if (!_presets || !_fileDialogs) {
        co_return;
    }
    QPointer<SettingsMaintenance> self(this);
    try {
        const QStringList extensions{QStringLiteral("json")};
        const QString dialogTitle = QStringLiteral("Select Preset Backup");
        const std::optional<QString> path = co_await _fileDialogs->open(dialogTitle, extensions);
        if (!self || !path || path->isEmpty()) {
            co_return;
        }
        const auto askToReplace = [&] { emit restoreQuestionRequested(); };
        // There are three outcomes: no value ends the flow, false restores without replacing, and
        // true restores with replacing. Testing only toBool would turn a dismissal into a restore.
        const std::optional<QVariant> replace = co_await ask(askToReplace);
        if (!self || !replace) {
            co_return;
        }
        const int restored = co_await _presets->restorePresets(*path, replace->toBool());
        if (self) {
            emit notice(QStringLiteral("Restored %1 presets successfully.").arg(restored), restoreTitle,
                        AppNotificationKind::success);
        }
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to restore presets"), textOf(error));
        if (self) {
            emit notice(failureText(QStringLiteral("Failed to restore presets: "), error), restoreTitle,
                        AppNotificationKind::error);
        }
    }
}

// The arguments are taken by value because the callers are plain functions that return the task at
// once; the strings and lambdas must live in this coroutine's frame, as references to the callers'
// temporaries would dangle after the first suspension.
template <typename Flow, typename Succeeded>
QCoro::Task<> SettingsMaintenance::runBackupFlow(Flow flow, QString title, QString failed, Succeeded succeeded) {
    if (!_settingsBackup) {
        co_return;
    }
    QPointer<SettingsMaintenance> self(this);
    try {
        // Named before it is awaited: g++ 12 mishandles temporaries made inside co_await.
        auto running = flow(*_settingsBackup);
        const auto result = co_await std::move(running);
        // self is tested before succeeded is called, not only before the notice, because the
        // import's text maker emits through this.
        if (self && result) {
            emit notice(succeeded(*result), title, AppNotificationKind::success);
        }
    } catch (const std::exception& error) {
        if (self) {
            emit notice(failureText(failed, error), title, AppNotificationKind::error);
        }
    }
}

QCoro::Task<> SettingsMaintenance::runExportSettings() {
    return runBackupFlow([](SettingsExportService& backup) { return backup.exportSettings(); }, settingsTitle, QStringLiteral("Failed to export: "),
                         [](const QString&) { return QStringLiteral("Settings exported successfully."); });
}

QCoro::Task<> SettingsMaintenance::runImportSettings() {
    return runBackupFlow([](SettingsExportService& backup) { return backup.importSettings(); }, settingsTitle, QStringLiteral("Failed to import: "),
                         [this](const SettingsImportResult& result) {
                             // Sent while the success text is being made, so it goes out ahead of
                             // the notice. With 12 preferences and 3 presets the text reads
                             // "Settings applied · 12 preferences · 3 presets".
                             emit settingsImported();
                             return QStringLiteral("Settings applied · %1 preferences · %2 presets")
                                 .arg(result.preferenceCount)
                                 .arg(result.presetCount);
                         });
}

QCoro::Task<> SettingsMaintenance::runExportLogs() {
    return runBackupFlow([](SettingsExportService& backup) { return backup.exportLogs(); }, logsTitle, QStringLiteral("Failed to export logs: "),
                         [](const QString&) { return QStringLiteral("Logs exported successfully."); });
}

// Only a failure is told; a folder that opens brings no notice.
QCoro::Task<> SettingsMaintenance::runOpenConfigFolder() {
    if (!_settingsBackup) {
        co_return;
    }
    QPointer<SettingsMaintenance> self(this);
    try {
        co_await _settingsBackup->openConfigFolder();
    } catch (const std::exception& error) {
        if (self) {
            emit notice(QStringLiteral("Failed to open folder: ") + textOf(error), settingsTitle,
                        AppNotificationKind::error);
        }
    }
}

QCoro::Task<> SettingsMaintenance::runOpenSettingsFolder() {
    if (!_settingsFile) {
        co_return;
    }
    QPointer<SettingsMaintenance> self(this);
    // Nothing has been awaited yet, so this object is still there and the warning needs no test of
    // self.
    const std::optional<QString> file = _settingsFile->getSettingsFilePath();
    if (!file) {
        emit notice(QStringLiteral("Settings file is not initialized."), settingsTitle, AppNotificationKind::warning);
        co_return;
    }
    try {
        co_await FileExplorer::revealFile(*file);
        // Uses only the logger and the local path, so it may run after the page has gone.
        AppLogger::info(QStringLiteral("Opened settings folder: ") + QFileInfo(*file).absolutePath());
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to open settings folder"), textOf(error));
        if (self) {
            emit notice(QStringLiteral("Failed to open folder: ") + textOf(error), settingsTitle,
                        AppNotificationKind::error);
        }
    }
}

// Runs without suspending, so it needs no QPointer. A missing service gives the same warning as a
// missing path, whereas runOpenSettingsFolder returns silently without its service.
void SettingsMaintenance::copySettingsPath() {
    const std::optional<QString> file = _settingsFile ? _settingsFile->getSettingsFilePath() : std::nullopt;
    if (!file) {
        emit notice(QStringLiteral("Settings file is not initialized."), settingsTitle, AppNotificationKind::warning);
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        AppLogger::error(QStringLiteral("Failed to copy settings path"), QStringLiteral("No clipboard"));
        emit notice(QStringLiteral("Failed to copy: No clipboard"), settingsTitle, AppNotificationKind::error);
        return;
    }
    clipboard->setText(*file);
    emit notice(QStringLiteral("Settings path copied to clipboard."), settingsTitle, AppNotificationKind::success);
    AppLogger::debug(QStringLiteral("Settings path copied: ") + *file);
}

QCoro::Task<> SettingsMaintenance::runOpenLogFolder() {
    QPointer<SettingsMaintenance> self(this);
    // The path comes from the logger and not from a service set on this object, so this flow has
    // no dependency to check first.
    const std::optional<QString> logFile = co_await AppLogger::getLogFilePath();
    if (!self) {
        co_return;
    }
    if (!logFile) {
        emit notice(QStringLiteral("Log file not found."), logsTitle, AppNotificationKind::warning);
        co_return;
    }
    // Drops the file name: "/data/logs/app.log" gives "/data/logs".
    const QString folder = QFileInfo(*logFile).absolutePath();
    try {
        co_await FileExplorer::openFolder(folder);
        AppLogger::info(QStringLiteral("Opened log folder: ") + folder);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to open log folder"), textOf(error));
        if (self) {
            emit notice(QStringLiteral("Failed to open folder: ") + textOf(error), logsTitle, AppNotificationKind::error);
        }
    }
}

QCoro::Task<> SettingsMaintenance::runResetApp() {
    // Checked before resetStarted is emitted, so a missing dependency cannot leave the page
    // showing progress that never ends.
    if (!_ytDlpSettings || !_downloads || !_downloadFolders || !_reset || !_relaunch) {
        co_return;
    }
    QPointer<SettingsMaintenance> self(this);
    // From here the reset no longer depends on the page: these copies stay in the coroutine's
    // frame, while the members may not be read once this object is gone. The notifier is copied as
    // a QPointer because it can be destroyed too.
    QPointer<DownloadsNotifier> downloads(_downloads);
    AppResetService* const reset = _reset;
    AppRelaunchService* const relaunch = _relaunch;
    emit resetStarted();
    AppLogger::info(QStringLiteral("Starting app reset..."));
    bool queueStopped = false;
    try {
        QString keep = _ytDlpSettings->settings().downloadPath();
        // A blank setting, such as two spaces, counts as unset, and the default folder is passed
        // to reset instead.
        if (keep.trimmed().isEmpty()) {
            keep = co_await _downloadFolders->getDefaultDownloadPath();
        }
        co_await downloads->stopForAppReset();
        // Set only after the stop has completed. If looking up the default folder fails, it is
        // still false and the handler does not resume a queue this flow never stopped.
        queueStopped = true;
        co_await reset->reset(keep);
        // Comes last, once the reset has completed. If it throws, the same handler runs, and data
        // already removed leads to the request to restart by hand.
        co_await relaunch->relaunch();
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to reset app"), textOf(error));
        // What was removed stays removed. With nothing removed the run goes on with the queue
        // open again; once data went (the history with it), downloads would be written over a
        // new, empty history, so the queue stays stopped until the program starts again.
        const bool removed = reset->removedAnything();
        // A reset that fails before removing anything reopens the queue; one that fails after
        // removing something leaves it stopped. The notifier is tested because it may have gone
        // during the waits.
        if (queueStopped && downloads && !removed) {
            downloads->resumeAfterStop();
        }
        const QStringList remaining = reset->remainingLocations();
        if (self) {
            // Sent before the notice, so the page is told to take its progress away before the
            // error arrives.
            emit resetFailed();
            QString message = QStringLiteral("Failed to reset app: ") + textOf(error);
            // The message grows by a line for each fact that applies. With A and B left and data
            // removed, the failure line is followed by "Still on disk: A, B" and then the request
            // to restart.
            if (!remaining.isEmpty()) {
                message += QStringLiteral("\nStill on disk: ") + remaining.join(QStringLiteral(", "));
            }
            if (removed) {
                message += QLatin1Char('\n') + restartAfterFailedResetText();
            }
            emit notice(message, settingsTitle, AppNotificationKind::error);
        }
    }
}
