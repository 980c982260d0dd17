#pragma once

#include "controls/notifications/app_notification.h"
#include "main/app_composition.h"
#include "state/app_update_state.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <optional>

#include <qcoro/qcorotask.h>

class WindowsDownloadNotificationService;

// Turns changes of the run's shared state into application-wide feedback, whatever screen is
// open: download-list changes become one banner (and desktop notifications for downloads that
// finished while the window was not in front), update-state changes become update banners whose
// action installs the update, a reported YouTube sign-in problem becomes the dialog "YouTube
// needs an account", which leads to the accounts screen, and a yt-dlp too old for some of the
// program's options becomes a notice that leads to the yt-dlp card. Only while `context` (the root
// navigator's banner area, present from the phase "ready" on) is set.
class AppEventBanners : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppComposition* providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool signInDialogOpen READ signInDialogOpen NOTIFY signInDialogOpenChanged)

public:
    explicit AppEventBanners(QObject* parent = nullptr);

    AppComposition* providers() const { return _providers; }
    void setProviders(AppComposition* providers);
    QQuickItem* context() const { return _context; }
    void setContext(QQuickItem* context);
    QQuickWindow* window() const { return _window; }
    void setWindow(QQuickWindow* window);
    bool signInDialogOpen() const { return _authDialogOpen; }
    // Tests: the notification service (the process-wide one otherwise).

    // The sign-in dialog's answer: true for "Fix YouTube sign-in", false for "Not now" or a tap
    // beside it.
    Q_INVOKABLE void answerSignInDialog(bool manageAccounts);
    // The answer to "end the running downloads and install?".
    Q_INVOKABLE void answerInstallConfirmation(bool install);

    // The action of every update banner: the update settings, then download and install. While
    // downloads run it asks first, and stops them cleanly before installing.
    QCoro::Task<> openUpdateAndInstall();
    QCoro::Task<> showYouTubeAuthIssue(QString message);

signals:
    void providersChanged();
    void contextChanged();
    void windowChanged();
    void signInDialogOpenChanged();
    // The page shows the dialog "YouTube needs an account" with `message`.
    void signInDialogRequested(const QString& message);
    void signInDialogAnswered();
    // The page asks whether the running downloads may end for the update's installation.
    void installConfirmationRequested(int runningDownloads);
    void installConfirmationAnswered();

private:
    void connectProviders();
    void snapshotDownloads();
    void onDownloadRowChanged(int row, DownloadFields fields);
    void announceDownloadChanges();
    void onUpdateStateChanged();
    void onAuthIssueChanged();
    void onYtDlpOptionGap();
    void show(AppNotification notification);
    bool windowInFront() const;
    QCoro::Task<> showDesktopNotifications(QList<DownloadItem> completed);
    void afterNextFrame(std::function<void()> action);
    WindowsDownloadNotificationService& notifications() const;
    int runningDownloads() const;

    QPointer<AppComposition> _providers;
    QPointer<QQuickItem> _context;
    QPointer<QQuickWindow> _window;

    QHash<qint64, DownloadStatus> _statuses;
    bool _downloadCheckPending = false;
    // Whether the window was in front when each download's end came, until it is announced.
    QHash<qint64, bool> _endSeenInFront;
    AppUpdateState _lastUpdateState;
    std::optional<QString> _lastAnnouncedUpdateVersion;
    bool _authDialogOpen = false;
    bool _manageAccounts = false;
    bool _installConfirmed = false;
    // The downloads were stopped for an install that has yet to end the program.
    bool _stoppedForInstall = false;
    // Answers given while the request was still being told (a test answering at once).
    bool _installAnswered = false;
    bool _signInAnswered = false;
};
