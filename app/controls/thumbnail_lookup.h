#pragma once

#include "controls/thumbnail_file_watch.h"
#include "services/cache/thumbnail_cache_service.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <memory>

#include <qcoro/qcorotask.h>

// The lookup behind CachedThumbnail: asks the thumbnail cache for a local file whenever the
// scope, the source link or the thumbnail address changes. Only the latest lookup may set the
// file, so an answer that arrives after a newer request (or after the element went away) is
// dropped. `file` is empty while nothing usable is known, and whenever the known file has gone:
// the folder of a known file is watched, so that a file deleted while it is shown gives way to
// the placeholder at once (and one that comes back shows again). Without a cache there is
// nothing to look up; without a watch a deleted file shows until the next lookup.
class ThumbnailLookup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ThumbnailCacheService* thumbnails READ thumbnails WRITE setThumbnails NOTIFY dependenciesChanged)
    Q_PROPERTY(ThumbnailFileWatch* thumbnailFileWatch READ thumbnailFileWatch WRITE setThumbnailFileWatch NOTIFY
                   dependenciesChanged)
    // "recent" or "download".
    Q_PROPERTY(QString scope READ scope WRITE setScope NOTIFY requestChanged)
    Q_PROPERTY(QString sourceUrl READ sourceUrl WRITE setSourceUrl NOTIFY requestChanged)
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl WRITE setThumbnailUrl NOTIFY requestChanged)
    Q_PROPERTY(QUrl file READ file NOTIFY fileChanged)
public:
    explicit ThumbnailLookup(QObject* parent = nullptr);
    ThumbnailLookup(ThumbnailCacheService* thumbnails, ThumbnailFileWatch* thumbnailFileWatch,
                    QObject* parent = nullptr);
    ~ThumbnailLookup() override;

    ThumbnailCacheService* thumbnails() const { return _thumbnails; }
    void setThumbnails(ThumbnailCacheService* thumbnails);
    ThumbnailFileWatch* thumbnailFileWatch() const { return _thumbnailFileWatch; }
    void setThumbnailFileWatch(ThumbnailFileWatch* watch);

    QString scope() const { return _scope; }
    QString sourceUrl() const { return _sourceUrl; }
    QString thumbnailUrl() const { return _thumbnailUrl; }
    // The resolved file, when it still exists on disk.
    QUrl file() const;

    void setScope(const QString& scope);
    void setSourceUrl(const QString& sourceUrl);
    void setThumbnailUrl(const QString& thumbnailUrl);

    // Re-checks that the resolved file is still there; tells the element when that changed.
    void refresh();

signals:
    void dependenciesChanged();
    void requestChanged();
    void fileChanged();

private:
    void changeRequest(QString& field, const QString& value);
    // Makes `file` the resolved one (empty for none), watching its folder.
    void setResolved(const QString& file);
    void scheduleLookup();
    QCoro::Task<> resolve();

    ThumbnailCacheService* _thumbnails = nullptr;
    QPointer<ThumbnailFileWatch> _thumbnailFileWatch;
    QString _scope = QStringLiteral("recent");
    QString _sourceUrl;
    QString _thumbnailUrl;
    QString _resolved;
    // The folder watched for the resolved file; the file as the element last saw it.
    QString _watchedFolder;
    QUrl _shown;
    bool _scheduled = false;
    // A fresh token per lookup; a lookup whose token is no longer the current one is stale.
    std::shared_ptr<int> _token;
};
