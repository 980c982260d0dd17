/*
 * Holds at most one issue; a report always signals, a clearing only when there was one to clear.
 */
#include "state/youtube_auth_issue_notifier.h"

YouTubeAuthIssueNotifier::YouTubeAuthIssueNotifier(QObject* parent) : QObject(parent) {}

void YouTubeAuthIssueNotifier::report(const QString& message) {
    _state = YouTubeAuthIssue{message};
    emit changed();
}

void YouTubeAuthIssueNotifier::clear() {
    if (!_state) {
        return;
    }
    _state.reset();
    emit changed();
}
