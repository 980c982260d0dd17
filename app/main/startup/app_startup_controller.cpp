#include "main/startup/app_startup_controller.h"

#include "services/downloader/download_runner.h"
#include "shared/log/app_logger.h"
#include "state/app_locale_notifier.h"
#include "state/app_update_notifier.h"

#include <QTimer>

AppStartupController::AppStartupController(QObject* parent) : QObject(parent) {}

void AppStartupController::setProviders(AppComposition* providers) {
    if (_providers != providers) {
        _providers = providers;
        emit providersChanged();
    }
}

void AppStartupController::setWindow(QQuickWindow* window) {
    if (_window != window) {
        _window = window;
        emit windowChanged();
    }
}

void AppStartupController::begin() {
    if (_begun || !_providers) {
        return;
    }
    _begun = true;
    const bool languageChosen = AppLocaleNotifier::isSetupComplete(*_providers->services().preferences);
    setPhase(languageChosen ? StartupPhase::checking : StartupPhase::language);
    // Decided before anything is shown, so that a check that needs no screen makes none.
    const bool openAtOnce = languageChosen && openIfToolsInPlace();
    emit begunChanged();
    if (languageChosen) {
        startToolCheck(openAtOnce);
    }
}

void AppStartupController::continueAfterLanguageSelection() {
    if (_phase != StartupPhase::language) {
        return;
    }
    setPhase(StartupPhase::checking);
    startToolCheck(openIfToolsInPlace());
}

bool AppStartupController::openIfToolsInPlace() {
    // Tools already in place only have their versions read, which takes a second for the Python
    // yt-dlp: the home screen shows nothing of it, and whoever uses the tools waits for the check.
    const bool inPlace = _providers->services().downloadEngine->toolsInPlace();
    if (inPlace) {
        enterReady();
    }
    return inPlace;
}

void AppStartupController::startToolCheck(bool interfaceOpen) {
    if (!interfaceOpen) {
        checkSetup(false);
        return;
    }
    // The interface is already open: the check starts once its first frame is drawn, so that
    // starting the tools (the Python yt-dlp's start alone takes a core for a while) does not
    // compete with that frame.
    afterNextFrame([this] { checkSetup(true); });
}

QCoro::Task<> AppStartupController::checkSetup(bool interfaceOpen) {
    const QPointer<AppStartupController> self(this);
    try {
        co_await _providers->services().downloadEngine->initialize();
    } catch (...) {
        // The tools can still be fetched on first use: the interface opens all the same.
        AppLogger::error(QStringLiteral("Bundled Windows tool setup failed"),
                         AppLogger::describe(std::current_exception()));
    }
    if (self && !interfaceOpen) {
        enterReady();
    }
}

void AppStartupController::enterReady() {
    setPhase(StartupPhase::ready);
    startApplicationUpdater();
}

void AppStartupController::startApplicationUpdater() {
    if (_updaterStarted) {
        return;
    }
    _updaterStarted = true;
    const QPointer<AppStartupController> self(this);
    afterNextFrame([self] {
        if (self && self->_providers) {
            self->_providers->appUpdate()->startAutomaticCheck();
        }
    });
}

void AppStartupController::afterNextFrame(std::function<void()> action) {
    if (!_window) {
        QTimer::singleShot(0, this, std::move(action));
        return;
    }
    connect(_window, &QQuickWindow::frameSwapped, this, std::move(action),
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    _window->update();
}

void AppStartupController::setPhase(StartupPhase phase) {
    if (_phase != phase) {
        _phase = phase;
        emit phaseChanged();
    }
}
