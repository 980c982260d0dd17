#pragma once

#include "main/app_composition.h"
#include "main/shell/desktop_tray.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickWindow>

#include <qcoro/qcorotask.h>

class WindowsDownloadNotificationService;

// The window's life on the desktop: the tray icon and its menu, what a close request does (hide
// to the tray, exit, or ask), hiding and restoring the window, and the one graceful quit that
// every way out runs (the tray's "Close", the close dialog's "Exit", the stored behaviour "exit"
// and a relaunch). The root component holds one; its close dialog answers through
// `answerCloseDialog`.
//
// Without a tray host on the desktop the window is never hidden: what would hide it to the tray
// minimises it instead, and the close dialog offers no "Minimize to tray".
class DesktopShell : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(AppComposition* providers READ providers WRITE setProviders NOTIFY providersChanged)
    // True from the start-up phase "ready" on, when the close dialog can be shown.
    Q_PROPERTY(bool dialogsAvailable READ dialogsAvailable WRITE setDialogsAvailable NOTIFY dialogsAvailableChanged)
    Q_PROPERTY(bool trayAvailable READ trayAvailable NOTIFY trayAvailableChanged)
    Q_PROPERTY(bool closeDialogOpen READ closeDialogOpen NOTIFY closeDialogOpenChanged)

public:
    enum class CloseAction { minimizeToTray, exit, cancel };
    Q_ENUM(CloseAction)

    explicit DesktopShell(QObject* parent = nullptr);
    ~DesktopShell() override;

    QQuickWindow* window() const { return _window; }
    void setWindow(QQuickWindow* window);
    AppComposition* providers() const { return _providers; }
    void setProviders(AppComposition* providers);
    bool dialogsAvailable() const { return _dialogsAvailable; }
    void setDialogsAvailable(bool available);
    bool trayAvailable() const { return _trayAvailable; }
    bool closeDialogOpen() const { return _closeDialogOpen; }
    bool quitting() const { return _quitting; }
    DesktopTray& tray() { return _tray; }

    // Tests: the notification service the set-up readies (the process-wide one otherwise), and
    // a tray host taken as present although the desktop runs none.
    void assumeTrayHost(bool assumed) { _assumeTrayHost = assumed; }

    // The set-up, run once after the first frame: close interception, the tray icon, and the
    // desktop notifications with their way back to the downloads screen. A failure is logged
    // ("Windows tray initialization failed") and ends the set-up there.
    QCoro::Task<> initializeShell();

    QCoro::Task<> restoreWindow();
    QCoro::Task<> hideWindow();
    // What a close request of the window does.
    QCoro::Task<> onWindowClose();
    // The graceful quit: runs once however often it is asked for. Stops the downloads, stores
    // what still waits to be stored, takes the tray icon away and closes the window, which ends
    // the program.
    QCoro::Task<> quit();

    // The close dialog's answer (also when it was dismissed: cancel).
    Q_INVOKABLE void answerCloseDialog(DesktopShell::CloseAction action, bool remember);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void windowChanged();
    void providersChanged();
    void dialogsAvailableChanged();
    void trayAvailableChanged();
    void closeDialogOpenChanged();
    // The page shows the close dialog and answers with `answerCloseDialog`.
    void closeDialogRequested();
    void closeDialogAnswered();
    // The set-up has run (whatever its outcome).
    void shellInitialized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleSetUp();
    void setCloseInterception(bool on);
    void setCloseDialogOpen(bool open);
    // Hides the window to the tray, or minimises it when there is no tray to come back from.
    QCoro::Task<> putAway();
    WindowsDownloadNotificationService& notifications() const;

    QPointer<QQuickWindow> _window;
    QPointer<AppComposition> _providers;
    DesktopTray _tray;
    bool _complete = false;
    bool _setUpScheduled = false;
    bool _dialogsAvailable = false;
    bool _trayAvailable = false;
    bool _assumeTrayHost = false;
    bool _intercepting = false;
    bool _closeDialogOpen = false;
    bool _quitting = false;
    bool _registeredForRelaunch = false;
    CloseAction _answer = CloseAction::cancel;
    bool _rememberAnswer = false;
    bool _closeDialogAnswered = false;
};
