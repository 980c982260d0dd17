/*
 * Counts the users of each folder, so that the system watch starts with the first retain, ends
 * with the matching last release, and passes directory changes on as a signal.
 */
#include "controls/thumbnail_file_watch.h"

ThumbnailFileWatch::ThumbnailFileWatch(QObject* parent) : QObject(parent) {
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, &ThumbnailFileWatch::folderChanged);
}

void ThumbnailFileWatch::retain(const QString& folder) {
    if (_users[folder]++ == 0) {
        _watcher.addPath(folder);
    }
}

void ThumbnailFileWatch::release(const QString& folder) {
    const auto users = _users.find(folder);
    // A release without a retain is ignored, so the count cannot go negative.
    if (users == _users.end()) {
        return;
    }
    if (--*users == 0) {
        _users.erase(users);
        _watcher.removePath(folder);
    }
}
