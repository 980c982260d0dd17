#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

// Watches the folders that hold the thumbnail files on screen, so that a file deleted while it
// is shown (a cleared cache, a cover removed from the download folder) gives way to the
// placeholder at once. Each folder is watched once, however many thumbnails it holds, for as
// long as one of them is shown.
class ThumbnailFileWatch : public QObject {
    Q_OBJECT
public:
    // The watch of the running application, made on first use and ended with the application.
    static ThumbnailFileWatch& instance();
    // The watch when there is one (none once the application has ended).
    static ThumbnailFileWatch* existing();

    void retain(const QString& folder);
    void release(const QString& folder);

signals:
    // Something in `folder` was added, removed or renamed.
    void folderChanged(const QString& folder);

private:
    explicit ThumbnailFileWatch(QObject* parent);
    static QPointer<ThumbnailFileWatch>& shared();

    QFileSystemWatcher _watcher;
    QHash<QString, int> _users;
};
