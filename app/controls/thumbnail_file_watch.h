#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>

// Watches the folders that hold the thumbnail files on screen, so that a file deleted while it
// is shown (a cleared cache, a cover removed from the download folder) gives way to the
// placeholder at once. Each folder is watched once, however many thumbnails it holds, for as
// long as one of them is shown. The composition root keeps the one of the run.
class ThumbnailFileWatch : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit ThumbnailFileWatch(QObject* parent = nullptr);

    void retain(const QString& folder);
    void release(const QString& folder);

signals:
    // Something in `folder` was added, removed or renamed.
    void folderChanged(const QString& folder);

private:
    QFileSystemWatcher _watcher;
    QHash<QString, int> _users;
};
