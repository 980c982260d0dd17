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
    try {
        AppLogger::info(QStringLiteral("Closing Tavrane from the Windows shell"));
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
