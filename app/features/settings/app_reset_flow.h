#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "services/download_path/download_path_service.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/reset/app_reset_service.h"
#include "state/downloads_notifier.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <qcoro/qcorotask.h>

// The settings screen's reset of the application, once the user confirmed it: the queue stops,
// the program's data go (the download folder stays), and the program starts again. A reset that
// fails is told in one banner (`notice`) with what is still on disk.
//
// The holders and services it uses are given by name (QML sets them from `Providers`); with one
// missing the reset does nothing.
class AppResetFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(YtDlpSettingsNotifier* ytDlpSettings MEMBER _ytDlpSettings NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadsNotifier* downloads MEMBER _downloads NOTIFY dependenciesChanged)
    Q_PROPERTY(DownloadPathService* downloadFolders MEMBER _downloadFolders NOTIFY dependenciesChanged)
    Q_PROPERTY(AppResetService* reset MEMBER _reset NOTIFY dependenciesChanged)
    Q_PROPERTY(AppRelaunchService* relaunch MEMBER _relaunch NOTIFY dependenciesChanged)

public:
    explicit AppResetFlow(QObject* parent = nullptr);
    AppResetFlow(YtDlpSettingsNotifier* ytDlpSettings, DownloadsNotifier* downloads,
                 DownloadPathService* downloadFolders, AppResetService* reset, AppRelaunchService* relaunch,
                 QObject* parent = nullptr);

    // After the user confirmed the reset.
    Q_INVOKABLE void resetApp() { runResetApp(); }

    QCoro::Task<> runResetApp();

signals:
    void dependenciesChanged();
    // `actionLabel`, when not empty, stands under the message: the banner's message keeps to
    // three lines, and what the user must do next is seen whatever the error's length.
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind,
                const QString& actionLabel);
    // The reset runs (the page shows its progress) and has failed (the page takes it away); a
    // reset that succeeds ends the run.
    void resetStarted();
    void resetFailed();

private:
    QPointer<YtDlpSettingsNotifier> _ytDlpSettings;
    QPointer<DownloadsNotifier> _downloads;
    DownloadPathService* _downloadFolders = nullptr;
    AppResetService* _reset = nullptr;
    AppRelaunchService* _relaunch = nullptr;
};
