#include "controls/thumbnail_file_watch.h"

#include <QCoreApplication>

ThumbnailFileWatch& ThumbnailFileWatch::instance() {
    QPointer<ThumbnailFileWatch>& watch = shared();
    if (!watch) {
        watch = new ThumbnailFileWatch(QCoreApplication::instance());
    }
    return *watch;
}

ThumbnailFileWatch* ThumbnailFileWatch::existing() {
    return shared();
}

QPointer<ThumbnailFileWatch>& ThumbnailFileWatch::shared() {
    static QPointer<ThumbnailFileWatch> watch;
    return watch;
}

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
    if (users == _users.end()) {
        return;
    }
    if (--*users == 0) {
        _users.erase(users);
        _watcher.removePath(folder);
    }
}
