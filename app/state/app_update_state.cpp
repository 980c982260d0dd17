/*
 * Gives a stage its text and derives a new state from an old one, which stays as it was.
 */
#include "state/app_update_state.h"

QString appUpdateStageText(AppUpdateStage stage) {
    // Indexed by the stage's number, so the names must keep the enumeration's order: ready is 5
    // and gives "AppUpdateStage.ready".
    static const char* const names[] = {"idle",        "checking", "upToDate",   "available",
                                        "downloading", "ready",    "installing", "error"};
    return QStringLiteral("AppUpdateStage.") + QLatin1String(names[static_cast<int>(stage)]);
}

AppUpdateState AppUpdateState::copyWith(const Changes& changes) const {
    AppUpdateState next = *this;
    next.stage = changes.stage.value_or(stage);
    next.automaticChecks = changes.automaticChecks.value_or(automaticChecks);
    next.backgroundDownloads = changes.backgroundDownloads.value_or(backgroundDownloads);
    next.currentVersion = changes.currentVersion.value_or(currentVersion);
    next.progress = changes.progress.value_or(progress);
    if (changes.release) {
        next.release = changes.release;
    }
    if (changes.packagePath) {
        next.packagePath = changes.packagePath;
    }
    if (changes.message) {
        next.message = changes.message;
    }
    // An absent value means "keep", so emptying needs its own flag; these tests come after the
    // assignments so that clearing wins.
    if (changes.clearRelease) {
        next.release.reset();
    }
    if (changes.clearPackagePath) {
        next.packagePath.reset();
    }
    if (changes.clearMessage) {
        next.message.reset();
    }
    return next;
}
