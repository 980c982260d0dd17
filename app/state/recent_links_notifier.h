#pragma once

#include "shared/models/recent_link.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

class DatabaseService;
class ThumbnailCacheService;

// The newest remembered links (at most 50, newest first) for the screens, kept in step with the
// table "recent_links" and with the "recent" scope of the thumbnail cache. The composition root
// starts the first load at start-up. Every change of state emits stateChanged once.
class RecentLinksNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once for the run by the composition root")
    Q_PROPERTY(Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QVariantList links READ linksForView NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

public:
    enum class Status { loading, data, error };
    Q_ENUM(Status)

    RecentLinksNotifier(DatabaseService& database, ThumbnailCacheService& thumbnails, QObject* parent = nullptr);

    Status status() const { return _status; }
    // The links while the state holds data; empty otherwise.
    const QList<RecentLink>& links() const { return _links; }
    QString errorMessage() const { return _errorMessage; }
    // Each link as a map of id, url, title, thumbnail and createdAt, for the screens.
    QVariantList linksForView() const;

    // Reads the newest links again; a failure becomes the error state, never an exception.
    QCoro::Task<> loadRecentLinks();
    // Stores a new link (replacing one with the same url), starts caching its thumbnail and
    // reloads the list; gives the stored link. A failure is logged and passed on.
    QCoro::Task<RecentLink> addRecentLink(RecentLink link);
    // Deletes the row and its cached thumbnail and drops the link from the list without
    // reading the table again. A failure of the database is passed on; the state then stays.
    QCoro::Task<> deleteRecentLink(qint64 id);
    // Empties the table and the thumbnail scope, then the list.
    QCoro::Task<> clearAllRecentLinks();

signals:
    void stateChanged();

private:
    void setState(Status status, QList<RecentLink> links, QString errorMessage);

    DatabaseService& _database;
    ThumbnailCacheService& _thumbnails;
    Status _status = Status::loading;
    QList<RecentLink> _links;
    QString _errorMessage;
};
