#include "features/settings/app_reset_flow.h"

#include "features/settings/maintenance_texts.h"
#include "shared/log/app_logger.h"

namespace {

// A reset that failed after it had removed data leaves a run that cannot go on over it.
QString restartAfterFailedResetText() {
    return QStringLiteral("Restart Tavrane to finish the reset.");
}

}  // namespace

AppResetFlow::AppResetFlow(QObject* parent) : QObject(parent) {}

AppResetFlow::AppResetFlow(YtDlpSettingsNotifier* ytDlpSettings, DownloadsNotifier* downloads,
                           DownloadPathService* downloadFolders, AppResetService* reset, AppRelaunchService* relaunch,
                           QObject* parent)
    : QObject(parent),
      _ytDlpSettings(ytDlpSettings),
      _downloads(downloads),
      _downloadFolders(downloadFolders),
      _reset(reset),
      _relaunch(relaunch) {}

QCoro::Task<> AppResetFlow::runResetApp() {
    if (!_ytDlpSettings || !_downloads || !_downloadFolders || !_reset || !_relaunch) {
        co_return;
    }
    QPointer<AppResetFlow> self(this);
    QPointer<DownloadsNotifier> downloads(_downloads);
    AppResetService* const reset = _reset;
    AppRelaunchService* const relaunch = _relaunch;
    emit resetStarted();
    AppLogger::info(QStringLiteral("Starting app reset..."));
    bool queueStopped = false;
    try {
        QString keep = _ytDlpSettings->settings().downloadPath();
        if (keep.trimmed().isEmpty()) {
            keep = co_await _downloadFolders->getDefaultDownloadPath();
        }
        co_await downloads->stopForAppReset();
        queueStopped = true;
        co_await reset->reset(keep);
        co_await relaunch->relaunch();
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to reset app"), AppLogger::describe(error));
        // What was removed stays removed. With nothing removed the run goes on with the queue
        // open again; once data went (the history with it), downloads would be written over a
        // new, empty history, so the queue stays stopped until the program starts again.
        const bool removed = reset->removedAnything();
        if (queueStopped && downloads && !removed) {
            downloads->resumeAfterStop();
        }
        const QStringList remaining = reset->remainingLocations();
        if (self) {
            emit resetFailed();
            QString message = QStringLiteral("Failed to reset app: ") + AppLogger::describe(error);
            if (!remaining.isEmpty()) {
                message += QStringLiteral("\nStill on disk: ") + remaining.join(QStringLiteral(", "));
            }
            emit notice(message, maintenance_texts::settingsTitle(), AppNotificationKind::error,
                        removed ? restartAfterFailedResetText() : QString());
        }
    }
}
