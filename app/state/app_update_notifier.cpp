/*
 * Drives the application's update from check through download to install and publishes each step
 * as one state value. checkForUpdates() may go on into downloadRelease(), which in turn may go on
 * into installUpdate(). _busy keeps a second check or download from starting while one is
 * suspended, and _installWhenReady remembers that the user wants the package installed once it is
 * there. Client failures are logged and end in the error stage with a readable message.
 */
#include "state/app_update_notifier.h"

#include "services/network/github_request.h"
#include "services/storage/preference_keys.h"
#include "services/storage/storage_service.h"
#include "services/updater/app_update_client.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"

AppUpdateNotifier::AppUpdateNotifier(ClientSource client, StorageService& storage, QObject* parent)
    : QObject(parent), _client(std::move(client)), _storage(storage) {
    // Assigned directly and not through setState(), so construction sends no signal.
    _state = build();
}

// Both switches count as on when nothing is stored yet.
AppUpdateState AppUpdateNotifier::build() const {
    AppUpdateState initial;
    initial.automaticChecks = _storage.getBool(preferenceKey(PreferenceKeys::appUpdateAutomaticChecks), true);
    initial.backgroundDownloads = _storage.getBool(preferenceKey(PreferenceKeys::appUpdateBackgroundDownloads), true);
    return initial;
}

// Starts over from defaults and the two stored switches, so a known release, a package path or an
// error message does not survive.
void AppUpdateNotifier::invalidate() {
    _busy = false;
    _installWhenReady = false;
    setState(build());
}

void AppUpdateNotifier::update(const AppUpdateState::Changes& changes) {
    setState(_state.copyWith(changes));
}

// The one place that replaces the state after construction. An equal state is dropped, so
// repeating the same progress value does not wake the listeners.
void AppUpdateNotifier::setState(AppUpdateState state) {
    if (state == _state) {
        return;
    }
    _state = std::move(state);
    emit stateChanged();
}

// Asks first whether GitHub could not be reached, as that gives the most specific text. Otherwise
// the exception is rethrown just to read its message, and the last handler swallows types not
// derived from std::exception, so that they too end in the general text.
QString AppUpdateNotifier::friendlyError(const std::exception_ptr& error) {
    if (const auto unreachable = GitHubRequest::unreachableText(error)) {
        return *unreachable;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& other) {
        if (QString::fromUtf8(other.what()).contains(QLatin1String("integrity"))) {
            return QStringLiteral("The update was incomplete or corrupted. Download it again.");
        }
    } catch (...) {
    }
    return QStringLiteral("The update could not be prepared. Try again from Settings.");
}

QCoro::Task<> AppUpdateNotifier::startAutomaticCheck() {
    if (_state.automaticChecks && !_busy) {
        co_await checkForUpdates(_state.backgroundDownloads);
    }
}

QCoro::Task<> AppUpdateNotifier::checkForUpdates(bool downloadWhenAvailable) {
    if (_busy || !platformSupported()) {
        co_return;
    }
    // Set before the first co_await: while this coroutine is suspended the event loop can deliver
    // another call, which must find the flag already up.
    _busy = true;
    update({.stage = AppUpdateStage::checking, .clearMessage = true});
    // The failure is kept and handled after the try block, so both outcomes run on to the line
    // that clears _busy.
    std::exception_ptr failure;
    try {
        AppUpdateClient& client = _client();
        const QString running = co_await client.currentVersion();
        const std::optional<AppRelease> release = co_await client.checkForUpdate();
        if (!release) {
            // With nothing to install, a waiting request is dropped; otherwise a later background
            // download would install without being asked.
            _installWhenReady = false;
            update({.stage = AppUpdateStage::upToDate,
                    .currentVersion = running,
                    .progress = 0,
                    .clearRelease = true,
                    .clearPackagePath = true});
        } else {
            update({.stage = AppUpdateStage::available,
                    .currentVersion = running,
                    .release = release,
                    .progress = 0,
                    .clearPackagePath = true});
            if (downloadWhenAvailable) {
                // downloadRelease() deals with its own download failures, so this catch mainly
                // serves the check itself. _busy stays up until the download, and an install that
                // follows it, have ended.
                co_await downloadRelease(*release);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _installWhenReady = false;
        AppLogger::error(QStringLiteral("Application update check failed"), AppLogger::describe(failure));
        update({.stage = AppUpdateStage::error, .message = friendlyError(failure)});
    }
    _busy = false;
}

// Expects the caller to hold _busy. The release is taken by value because callers pass the one
// inside _state, which update() replaces while this coroutine is still using it.
QCoro::Task<> AppUpdateNotifier::downloadRelease(AppRelease release) {
    update({.stage = AppUpdateStage::downloading, .progress = 0, .clearMessage = true});
    std::exception_ptr failure;
    try {
        const QString package =
            co_await _client().download(release, [this](double fraction) { update({.progress = fraction}); });
        update({.stage = AppUpdateStage::ready, .progress = 1, .packagePath = package});
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // After a failed download the request to install lapses, so a later retry does not install
        // unless that is asked for again.
        _installWhenReady = false;
        AppLogger::error(QStringLiteral("Application update download failed"), AppLogger::describe(failure));
        update({.stage = AppUpdateStage::error, .message = friendlyError(failure)});
        co_return;
    }
    // Read only now, so a request made while the download was running still counts. It is cleared
    // before installing, so one request leads to one install.
    if (_installWhenReady) {
        _installWhenReady = false;
        co_await installUpdate();
    }
}

QCoro::Task<> AppUpdateNotifier::downloadUpdate() {
    if (_busy) {
        co_return;
    }
    // A release already known is downloaded without a new check. In the other case _busy must stay
    // down here, because checkForUpdates() raises it itself and would return at once if it were
    // set.
    if (_state.release) {
        _busy = true;
        co_await downloadRelease(*_state.release);
        _busy = false;
    } else {
        co_await checkForUpdates(true);
    }
}

QCoro::Task<bool> AppUpdateNotifier::installUpdate() {
    if (!_state.packagePath) {
        _installWhenReady = false;
        co_return false;
    }
    if (_installGate) {
        // A copy: the gate may be replaced while it asks.
        const InstallGate gate = _installGate;
        const bool proceed = co_await gate();
        // A refusal leaves the stage and the package path as they were, so the install can be
        // asked for again without a new download.
        if (!proceed) {
            _installWhenReady = false;
            co_return false;
        }
    }
    update({.stage = AppUpdateStage::installing});
    std::exception_ptr failure;
    try {
        const bool started = co_await _client().install(*_state.packagePath);
        if (!started) {
            emit installFailedToStart();
        }
        co_return started;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only after an exception, as the try block returns in the other cases.
    AppLogger::error(QStringLiteral("Application update install failed"), AppLogger::describe(failure));
    update({.stage = AppUpdateStage::error, .message = friendlyError(failure)});
    emit installFailedToStart();
    co_return false;
}

QCoro::Task<bool> AppUpdateNotifier::downloadAndInstallUpdate() {
    _installWhenReady = true;
    if (_state.stage == AppUpdateStage::ready && _state.packagePath) {
        // The package is already there and gets installed directly, so the request must not linger
        // for a later download.
        _installWhenReady = false;
        const bool started = co_await installUpdate();
        co_return started;
    }
    const AppUpdateStage stage = _state.stage;
    if (_busy || stage == AppUpdateStage::checking || stage == AppUpdateStage::downloading ||
        stage == AppUpdateStage::installing) {
        co_return false;  // the running check or download installs when it is ready
    }
    if (!_state.release) {
        co_await checkForUpdates(true);
    } else {
        _busy = true;
        co_await downloadRelease(*_state.release);
        _busy = false;
    }
    co_return _state.stage == AppUpdateStage::installing;
}

QCoro::Task<> AppUpdateNotifier::setAutomaticChecks(bool enabled) {
    // The state changes before the store is awaited, so the switch follows at once. Turning it off
    // does not stop a check in progress, since only startAutomaticCheck() looks at it.
    update({.automaticChecks = enabled});
    co_await _storage.setBool(preferenceKey(PreferenceKeys::appUpdateAutomaticChecks), enabled);
}

QCoro::Task<> AppUpdateNotifier::setBackgroundDownloads(bool enabled) {
    // Takes effect with the next automatic check; one already running keeps the choice it was
    // given as an argument.
    update({.backgroundDownloads = enabled});
    co_await _storage.setBool(preferenceKey(PreferenceKeys::appUpdateBackgroundDownloads), enabled);
}
