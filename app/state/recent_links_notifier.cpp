/*
 * Holds a list of links in memory and keeps it in step with a database table and a thumbnail
 * cache. The operations are coroutines that await the database and publish their outcome through
 * setState, the one place that writes the state and emits the signal. Adding reads the table
 * again, while deleting and clearing work out the new list themselves. The notifier may be
 * destroyed during an await, so a QPointer taken beforehand is checked before members are touched
 * again.
 */
#include "state/recent_links_notifier.h"

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "shared/log/app_logger.h"

#include <QPointer>
#include <QVariantMap>

namespace {

// Thumbnail work nobody waits for: it must never fail the operation that started it.
QCoro::Task<> cacheThumbnail(ThumbnailCacheService& thumbnails, QString url, std::optional<QString> thumbnail) {
    try {
        // The strings are held by value, so they outlive the call that started this unawaited
        // work; the service is only referenced and must outlive it.
        co_await thumbnails.cache(url, ThumbnailCacheScope::recent, thumbnail);
    } catch (const std::exception& error) {
        AppLogger::debug(QStringLiteral("Thumbnail is not currently cacheable"), AppLogger::describe(error));
    }
}

}  // namespace

RecentLinksNotifier::RecentLinksNotifier(DatabaseService& database, ThumbnailCacheService& thumbnails, QObject* parent)
    : QObject(parent), _database(database), _thumbnails(thumbnails) {}

QVariantList RecentLinksNotifier::linksForView() const {
    QVariantList view;
    view.reserve(_links.size());
    for (const RecentLink& link : _links) {
        // An absent id or thumbnail keeps its key with an invalid QVariant, which QML sees as
        // undefined.
        view.append(QVariantMap{
            {QStringLiteral("id"), link.id() ? QVariant(*link.id()) : QVariant()},
            {QStringLiteral("url"), link.url()},
            {QStringLiteral("title"), link.title()},
            {QStringLiteral("thumbnail"), link.thumbnail() ? QVariant(*link.thumbnail()) : QVariant()},
            {QStringLiteral("createdAt"), link.createdAt()},
        });
    }
    return view;
}

void RecentLinksNotifier::setState(Status status, QList<RecentLink> links, QString errorMessage) {
    _status = status;
    _links = std::move(links);
    _errorMessage = std::move(errorMessage);
    emit stateChanged();
}

QCoro::Task<> RecentLinksNotifier::loadRecentLinks() {
    const QPointer<RecentLinksNotifier> self(this);
    // The first load finds the state already loading and empty, so it emits nothing here; a reload
    // after data or an error empties the list first.
    if (_status != Status::loading || !_links.isEmpty() || !_errorMessage.isEmpty()) {
        setState(Status::loading, {}, {});
    }
    try {
        QList<RecentLink> links = co_await _database.getAllRecentLinks();
        if (self) {
            setState(Status::data, std::move(links), {});
        }
    } catch (const std::exception& error) {
        if (self) {
            setState(Status::error, {}, AppLogger::describe(error));
        }
    }
}

QCoro::Task<RecentLink> RecentLinksNotifier::addRecentLink(RecentLink link) {
    const QPointer<RecentLinksNotifier> self(this);
    try {
        const qint64 id = co_await _database.insertRecentLink(link);
        RecentLink stored = link.copyWith(id);
        if (self) {
            cacheThumbnail(_thumbnails, stored.url(), stored.thumbnail());
            // A failed reload ends in the error state without throwing, so the stored link is
            // still returned.
            co_await loadRecentLinks();
        }
        co_return stored;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to add recent link"), AppLogger::describe(error));
        throw;
    }
}

QCoro::Task<> RecentLinksNotifier::deleteRecentLink(qint64 id) {
    const QPointer<RecentLinksNotifier> self(this);
    const QList<RecentLink> current = _status == Status::data ? _links : QList<RecentLink>();
    const auto found =
        std::find_if(current.begin(), current.end(), [id](const RecentLink& link) { return link.id() == id; });
    // Copied before the row goes, because its url and thumbnail are needed afterwards to remove
    // the cached picture.
    const std::optional<RecentLink> deleted = found != current.end() ? std::optional(*found) : std::nullopt;
    // Taken before the await, so that the picture is removed even when the notifier is gone by
    // then.
    ThumbnailCacheService& thumbnails = _thumbnails;

    co_await _database.deleteRecentLink(id);
    if (deleted) {
        thumbnails.remove(deleted->url(), ThumbnailCacheScope::recent, deleted->thumbnail());
    }
    if (self) {
        QList<RecentLink> remaining;
        std::copy_if(current.begin(), current.end(), std::back_inserter(remaining),
                     [id](const RecentLink& link) { return link.id() != id; });
        setState(Status::data, std::move(remaining), {});
    }
}

QCoro::Task<> RecentLinksNotifier::clearAllRecentLinks() {
    const QPointer<RecentLinksNotifier> self(this);
    ThumbnailCacheService& thumbnails = _thumbnails;
    // The table goes first: if that throws, the thumbnails and the list stay as they were.
    co_await _database.clearAllRecentLinks();
    co_await thumbnails.clearScope(ThumbnailCacheScope::recent);
    if (self) {
        setState(Status::data, {}, {});
    }
}
