/*
 * Derives the card's texts, icon and action from the notifier's current state each time they are
 * read, so the class keeps no copy that could go stale. Static functions map a state or a stage to
 * a value, and the instance getters call them with what the notifier holds now. Control runs the
 * other way through act() and the two switch setters, which start work on the notifier and report
 * nothing back. Without a notifier the texts are empty, the stage counts as idle and the controls
 * do nothing.
 */
#include "features/settings/app_update_card_view_model.h"
#include "shared/utils/followed_source.h"

#include <QMetaEnum>

#include <cmath>

AppUpdateCardViewModel::AppUpdateCardViewModel(QObject* parent) : QObject(parent) {}

void AppUpdateCardViewModel::setNotifier(AppUpdateNotifier* notifier) {
    // The properties computed from the state share changed as their notify signal, so one emission
    // makes QML read them all again.
    followSourceSignal(_notifier, notifier, this, &AppUpdateNotifier::stateChanged,
                       &AppUpdateCardViewModel::notifierChanged, &AppUpdateCardViewModel::changed);
}

QString AppUpdateCardViewModel::title(const AppUpdateState& state) {
    const QString version = state.release ? state.release->version : QString();
    switch (state.stage) {
    case AppUpdateStage::idle: return QStringLiteral("Application updates");
    case AppUpdateStage::checking: return QStringLiteral("Checking for updates…");
    case AppUpdateStage::upToDate: return QStringLiteral("Tavrane is up to date");
    case AppUpdateStage::available: return QStringLiteral("Version ") + version + QStringLiteral(" is available");
    case AppUpdateStage::downloading: return QStringLiteral("Downloading version ") + version + QStringLiteral("…");
    case AppUpdateStage::ready: return QStringLiteral("Version ") + version + QStringLiteral(" is ready");
    case AppUpdateStage::installing: return QStringLiteral("Opening the installer…");
    case AppUpdateStage::error: return QStringLiteral("Update needs attention");
    }
    return {};
}

QString AppUpdateCardViewModel::subtitle(const AppUpdateState& state) {
    // A message in the state wins over both the progress and the installed version, whatever the
    // stage.
    if (state.message) {
        return *state.message;
    }
    if (state.stage == AppUpdateStage::downloading) {
        // The progress is a fraction of one: 0.426 becomes 42.6 and is shown as "43% downloaded".
        return QString::number(std::lround(state.progress * 100)) + QStringLiteral("% downloaded");
    }
    const QString version = state.currentVersion.isEmpty() ? QStringLiteral("detecting…") : state.currentVersion;
    return QStringLiteral("Installed version: ") + version;
}

AppUpdateCardViewModel::StatusIcon AppUpdateCardViewModel::statusIcon(AppUpdateStage stage) {
    switch (stage) {
    case AppUpdateStage::upToDate: return StatusIcon::upToDate;
    case AppUpdateStage::available:
    case AppUpdateStage::ready: return StatusIcon::newRelease;
    case AppUpdateStage::error: return StatusIcon::error;
    default: return StatusIcon::update;
    }
}

AppUpdateCardViewModel::Action AppUpdateCardViewModel::action(AppUpdateStage stage) {
    switch (stage) {
    case AppUpdateStage::available: return Action::download;
    case AppUpdateStage::ready: return Action::install;
    case AppUpdateStage::checking:
    case AppUpdateStage::downloading:
    case AppUpdateStage::installing: return Action::busy;
    // Idle, upToDate and error land here, so after a failure the button starts again with a check,
    // even if a download had failed.
    default: return Action::check;
    }
}

bool AppUpdateCardViewModel::detectingVersion() const {
    if (!_notifier) {
        return false;
    }
    const AppUpdateState& state = _notifier->state();
    // These conditions mirror the order of the branches in subtitle(): true only when that text
    // ends in "detecting…". A new branch there needs its counterpart here.
    return !state.message && state.stage != AppUpdateStage::downloading && state.currentVersion.isEmpty();
}

QString AppUpdateCardViewModel::statusKind() const {
    // The string is the enumerator's own name, found through Q_ENUM, so renaming an enumerator
    // changes what QML compares against.
    return QString::fromLatin1(QMetaEnum::fromType<StatusIcon>().valueToKey(int(statusIcon())));
}

QString AppUpdateCardViewModel::actionKind() const {
    return QString::fromLatin1(QMetaEnum::fromType<Action>().valueToKey(int(action())));
}

void AppUpdateCardViewModel::setAutomaticChecks(bool enabled) {
    if (_notifier) {
        _notifier->setAutomaticChecks(enabled);
    }
}

void AppUpdateCardViewModel::setBackgroundDownloads(bool enabled) {
    // Background downloads can be switched only while automatic checks are on; otherwise the
    // request is dropped.
    if (_notifier && _notifier->automaticChecks()) {
        _notifier->setBackgroundDownloads(enabled);
    }
}

void AppUpdateCardViewModel::act() {
    if (!_notifier) {
        return;
    }
    // The action is worked out from the stage at the moment of the press, not from what the button
    // last showed, so a press that comes after work has begun falls into busy and starts nothing
    // twice.
    switch (action()) {
    case Action::check: _notifier->checkForUpdates(); break;
    case Action::download: _notifier->downloadUpdate(); break;
    case Action::install: _notifier->installUpdate(); break;
    case Action::busy: break;
    }
}
