#include "main/lifecycle/desktop_quit_routine.h"

#include "services/lifecycle/app_relaunch_service.h"
#include "services/logger/app_logger.h"
#include "shared/utils/app_errors.h"


namespace {
bool quitting = false;
}

DesktopQuitRoutine::DesktopQuitRoutine(QObject* parent) : QObject(parent) {}

DesktopQuitRoutine::~DesktopQuitRoutine() {
    if (_registered) {
        AppRelaunchService::instance().unregisterDesktopQuitHandler();
    }
}

void DesktopQuitRoutine::setWindow(QWindow* window) {
    if (_window != window) {
        _window = window;
        emit windowChanged();
    }
}

void DesktopQuitRoutine::setProviders(AppComposition* providers) {
    if (_providers != providers) {
        _providers = providers;
        emit providersChanged();
    }
}

void DesktopQuitRoutine::componentComplete() {
    QPointer<DesktopQuitRoutine> self(this);
    AppRelaunchService::instance().registerDesktopQuitHandler([self]() -> QCoro::Task<> {
        if (self) {
            co_await self->quit();
        }
    });
    _registered = true;
}

QCoro::Task<> DesktopQuitRoutine::quit() {
    if (quitting) {
        co_return;
    }
    quitting = true;
    const QPointer<DesktopQuitRoutine> self(this);
    AppLogger::info(QStringLiteral("Closing Tavrane from the Windows shell"));
    if (_providers) {
        // A change made just before quitting must not be lost with the run.
        co_await _providers->flush();
    }
    if (!self) {
        quitting = false;  // the routine went away meanwhile: there is no window of its own to close
        co_return;
    }
    try {
        if (!_window) {
            throw StateError(QStringLiteral("the main window is gone"));
        }
        // Closing the last window ends the program's event loop with exit code 0.
        _window->close();
    } catch (const std::exception& error) {
        quitting = false;
        AppLogger::error(QStringLiteral("Graceful Windows exit failed"), AppLogger::describe(error));
    }
    co_return;
}
