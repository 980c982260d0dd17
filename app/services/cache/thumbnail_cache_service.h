#pragma once

#include "app_build_info.h"

#include "services/cache/thumbnail_cache_scope.h"

#include <QFuture>
#include <QHash>
#include <QNetworkAccessManager>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

// Local copies of the thumbnails of downloads and recent links, so that screens and
// notifications show a local file instead of fetching the image each time.
//
// Remote images are fetched once, checked, and written atomically (".part", then renamed) as
// "<scope>-<sha256 of source key, NUL, link>.image" in the folder "Tavrane/thumbnail_cache" of
// the application cache folder. Concurrent requests for one image share one fetch. Deleting an
// item or clearing a scope raises a revision, so a fetch still running for it discards its
// result and nothing deleted comes back. A local thumbnail (a path or a "file:" link) is used in
// place, but only when it lies inside one of the allowed folders.
class ThumbnailCacheService {
public:
    using FolderProvider = std::function<QString()>;
    using FoldersProvider = std::function<QStringList()>;
    using ClientFactory = std::function<std::unique_ptr<QNetworkAccessManager>()>;

    static constexpr qint64 maxImageBytes = 15728640;  // 15 MiB
    static constexpr std::chrono::milliseconds defaultFetchTimeout{20000};

    struct Options {
        // The application cache folder; the cache lives in "Tavrane/thumbnail_cache" inside it.
        FolderProvider cacheDirectoryProvider;
        // Makes the HTTP client the service fetches with, once, at its first fetch.
        ClientFactory clientFactory;
        // The folders a local thumbnail may lie in. The application's own folders by default;
        // the download folder is added by whoever knows it.
        FoldersProvider allowedLocalFolders;
        // The whole response, body included, must arrive within this time.
        std::chrono::milliseconds fetchTimeout = defaultFetchTimeout;
        // The project's source repository page, named in the User-Agent of every fetch.
        QString sourceRepositoryUrl = QString::fromUtf8(AppBuildInfo::kRepositoryUrl);
    };

    // Missing providers take the defaults: the platform's application cache folder, a plain
    // client, the application's own folders.
    ThumbnailCacheService();
    explicit ThumbnailCacheService(Options options);

    ThumbnailCacheService(const ThumbnailCacheService&) = delete;
    ThumbnailCacheService& operator=(const ThumbnailCacheService&) = delete;

    void setAllowedLocalFolders(FoldersProvider provider);

    // A local file for the thumbnail, fetching a remote image that is not cached yet; none when
    // there is no thumbnail or it cannot be had. Fails only when the cache folder cannot be
    // made, a file test fails, or a "file:" link names no local path.
    QCoro::Task<std::optional<QString>> cache(const QString& sourceKey, ThumbnailCacheScope scope,
                                              const std::optional<QString>& thumbnail);
    // The local file when one is there, without fetching.
    QCoro::Task<std::optional<QString>> existing(const QString& sourceKey, ThumbnailCacheScope scope,
                                                 const QString& thumbnail);
    // Removes the cached image of one item (a local thumbnail is never removed). Never fails.
    QCoro::Task<> remove(const QString& sourceKey, ThumbnailCacheScope scope, const std::optional<QString>& thumbnail);
    // Removes every cached image of a scope, ".part" files included. Never fails.
    QCoro::Task<> clearScope(ThumbnailCacheScope scope);

private:
    using Result = std::optional<QString>;

    QString root();
    QString folderPath() const;
    static QString fileName(const QString& sourceKey, ThumbnailCacheScope scope, const QString& link);
    static QString keyFor(const QString& sourceKey, ThumbnailCacheScope scope, const QString& link);
    static bool isRemote(const QString& text);
    bool isRevisionCurrent(ThumbnailCacheScope scope, const QString& cacheKey, qint64 keyRevision,
                           qint64 scopeRevision) const;
    std::optional<QString> localFile(const QString& thumbnail) const;
    QCoro::Task<Result> fetchThumbnail(const QString& sourceKey, qint64 keyRevision, ThumbnailCacheScope scope,
                                       qint64 scopeRevision, const QString& link, const QString& cacheKey);
    QCoro::Task<> runFetch(QString cacheKey, QPromise<Result> promise, QString sourceKey, qint64 keyRevision,
                           ThumbnailCacheScope scope, qint64 scopeRevision, QString link);

    Options _options;
    QHash<QString, QFuture<Result>> _inFlight;
    QHash<QString, qint64> _keyRevisions;
    QHash<ThumbnailCacheScope, qint64> _scopeRevisions;
    std::optional<std::variant<QString, std::exception_ptr>> _rootFolder;
    // One client for every fetch: a client runs its own network thread, and closing one waits
    // for that thread on the UI thread, which a list scrolling past uncached covers would feel
    // as a stall per image.
    std::unique_ptr<QNetworkAccessManager> _client;
};
