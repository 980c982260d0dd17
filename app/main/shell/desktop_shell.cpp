#include "main/shell/desktop_shell.h"

#include "main/window/program_icon.h"
#include "main/window/window_placement.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/notifications/windows_download_notification_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/signal_wait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>

DesktopShell::DesktopShell(QObject* parent) : QObject(parent) {
    connect(&_tray, &DesktopTray::openRequested, this, [this] { restoreWindow(); });
    connect(&_tray, &DesktopTray::quitRequested, this, [this] { quit(); });
}

DesktopShell::~DesktopShell() {
    setCloseInterception(false);
    if (_registeredForRelaunch) {
        AppRelaunchService::instance().unregisterDesktopQuitHandler();
    }
}

void DesktopShell::setWindow(QQuickWindow* window) {
    if (_window == window) {
        return;
    }
    setCloseInterception(false);
    _window = window;
    emit windowChanged();
    scheduleSetUp();
}

void DesktopShell::setProviders(AppComposition* providers) {
    if (_providers != providers) {
        _providers = providers;
        emit providersChanged();
    }
}

void DesktopShell::setDialogsAvailable(bool available) {
    if (_dialogsAvailable != available) {
        _dialogsAvailable = available;
        emit dialogsAvailableChanged();
    }
}

void DesktopShell::setCloseDialogOpen(bool open) {
    if (_closeDialogOpen != open) {
        _closeDialogOpen = open;
        emit closeDialogOpenChanged();
    }
}

WindowsDownloadNotificationService& DesktopShell::notifications() const {
    if (!_providers) {
        throw StateError(QStringLiteral("there are no providers"));
    }
    return *_providers->services().notifications;
}

void DesktopShell::componentComplete() {
    _complete = true;
    const QPointer<DesktopShell> self(this);
    AppRelaunchService::instance().registerDesktopQuitHandler([self]() -> QCoro::Task<> {
        if (self) {
            co_await self->quit();
        }
    });
    _registeredForRelaunch = true;
    scheduleSetUp();
}

void DesktopShell::scheduleSetUp() {
    if (!_complete || !_window || _setUpScheduled) {
        return;
    }
    _setUpScheduled = true;
    connect(
        _window, &QQuickWindow::frameSwapped, this, [this] { initializeShell(); }, Qt::SingleShotConnection);
    _window->update();
}

QCoro::Task<> DesktopShell::initializeShell() {
    const QPointer<DesktopShell> self(this);
    try {
        if (!_window) {
            throw StateError(QStringLiteral("there is no window"));
        }
        setCloseInterception(true);
        const bool hostRuns = _assumeTrayHost || DesktopTray::hostAvailable();
        if (hostRuns) {
            _tray.create(programIconPath());
        } else {
            AppLogger::warning(QStringLiteral("No system tray is available; closing the window minimizes it instead"));
        }
        if (_trayAvailable != hostRuns) {
            _trayAvailable = hostRuns;
            emit trayAvailableChanged();
        }
        // Named before it is awaited: g++ 12 mishandles temporaries made inside co_await.
        WindowsDownloadNotificationService::Action openDownloads = [self]() -> QCoro::Task<> {
            if (!self) {
                co_return;
            }
            co_await self->restoreWindow();
            if (self && self->_providers) {
                self->_providers->router()->go(QStringLiteral("/downloads"));
            }
        };
        const QString iconPath = programIconPath();
        co_await notifications().initialize(iconPath, std::move(openDownloads));
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Windows tray initialization failed"), AppLogger::describe(error));
    }
    if (self) {
        emit shellInitialized();
    }
}

void DesktopShell::setCloseInterception(bool on) {
    if (on == _intercepting) {
        return;
    }
    if (on && _window) {
        _window->installEventFilter(this);
        _intercepting = true;
    } else if (!on) {
        if (_window) {
            _window->removeEventFilter(this);
        }
        _intercepting = false;
    }
}

bool DesktopShell::eventFilter(QObject* watched, QEvent* event) {
    // The type first: while the window is being destroyed it is no QQuickWindow any more, and
    // reading the guarded pointer then would cast it as one.
    if (_intercepting && event->type() == QEvent::Close && watched == _window) {
        // The window stays; the close request is ours to answer, once the window's close() has
        // returned: Qt drops a close() made while the window is still in one, so a quit that had
        // nothing to wait for would otherwise leave the window open.
        event->ignore();
        QMetaObject::invokeMethod(
            this, [this] { onWindowClose(); }, Qt::QueuedConnection);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> DesktopShell::restoreWindow() {
    if (!_window) {
        co_return;
    }
    // In the state it had before it was minimised or hidden: a maximised window comes back
    // maximised.
    window_placement::showAndFocus(*_window);
    co_return;
}

QCoro::Task<> DesktopShell::hideWindow() {
    if (_window) {
        // A hidden window has no taskbar button either.
        _window->hide();
    }
    co_return;
}

QCoro::Task<> DesktopShell::putAway() {
    if (_trayAvailable && _tray.exists()) {
        co_await hideWindow();
    } else if (_window) {
        // Nothing would bring a hidden window back: it stays reachable from the taskbar.
        _window->showMinimized();
    }
}

QCoro::Task<> DesktopShell::onWindowClose() {
    if (_quitting || _closeDialogOpen || !_providers) {
        co_return;
    }
    const QPointer<DesktopShell> self(this);
    switch (_providers->windowsCloseBehavior()->behavior()) {
    case WindowsCloseBehavior::minimizeToTray: co_await putAway(); co_return;
    case WindowsCloseBehavior::exit: co_await quit(); co_return;
    case WindowsCloseBehavior::ask: break;
    }
    if (!_dialogsAvailable) {
        co_await putAway();
        co_return;
    }
    _answer = CloseAction::cancel;
    _rememberAnswer = false;
    _closeDialogAnswered = false;
    setCloseDialogOpen(true);
    emit closeDialogRequested();
    if (!_closeDialogAnswered) {
        co_await firstSignal(this, &DesktopShell::closeDialogAnswered, std::chrono::milliseconds(-1));
    }
    if (!self) {
        co_return;
    }
    setCloseDialogOpen(false);
    const CloseAction action = _answer;
    if (_rememberAnswer && action != CloseAction::cancel && _providers) {
        co_await _providers->windowsCloseBehavior()->setBehavior(
            action == CloseAction::exit ? WindowsCloseBehavior::exit : WindowsCloseBehavior::minimizeToTray);
        if (!self) {
            co_return;
        }
    }
    switch (action) {
    case CloseAction::minimizeToTray: co_await putAway(); break;
    case CloseAction::exit: co_await quit(); break;
    case CloseAction::cancel: co_await restoreWindow(); break;
    }
}

void DesktopShell::answerCloseDialog(CloseAction action, bool remember) {
    if (!_closeDialogOpen) {
        return;
    }
    _answer = action;
    _rememberAnswer = remember && action != CloseAction::cancel;
    _closeDialogAnswered = true;
    emit closeDialogAnswered();
}

QCoro::Task<> DesktopShell::quit() {
    if (_quitting) {
        co_return;
    }
    _quitting = true;
    const QPointer<DesktopShell> self(this);
    AppLogger::info(QStringLiteral("Closing Tavrane from the Windows shell"));
    bool queueStopped = false;
    try {
        _tray.destroy();
        if (_providers) {
            // No yt-dlp or ffmpeg may outlive the program, and what waits to be stored is stored.
            co_await _providers->downloads()->stopForQuit();
            queueStopped = true;
            co_await _providers->flush();
        }
        if (!self) {
            co_return;
        }
        if (!_window) {
            throw StateError(QStringLiteral("the main window is gone"));
        }
        setCloseInterception(false);
        // Closing the last window ends the program's event loop with exit code 0; a window that
        // was hidden in the tray does not count as one closing, so the program is told as well.
        _window->close();
        if (QGuiApplication::quitOnLastWindowClosed()) {
            QCoreApplication::quit();
        }
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        _quitting = false;
        AppLogger::error(QStringLiteral("Graceful Windows exit failed"), AppLogger::describe(error));
        // The program goes on, and so do the downloads the quit stopped.
        if (queueStopped && _providers) {
            _providers->downloads()->resumeAfterStop();
        }
        // The next close request or tray click is handled as before.
        setCloseInterception(true);
        if (_trayAvailable && !_tray.exists()) {
            try {
                _tray.create(programIconPath());
            } catch (const std::exception&) {
            }
        }
    }
}
