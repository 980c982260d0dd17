/*
 * Turns a thumbnail reference into the path of a local file. cache() first asks existing(), which
 * tests a local path against the allowed folders or looks for the stored copy of a remote link;
 * only a remote link without a copy goes on to runFetch() and fetchThumbnail(), which download,
 * check and store it. Callers wanting the same image wait on one future in _inFlight. remove() and
 * clearScope() raise counters that a running fetch compares with those it started from. The maps
 * have no lock, so calls must come from one thread, whose event loop also drives the replies.
 */
#include "services/cache/thumbnail_cache_service.h"

#include "services/cache/allowed_folders.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

namespace {

QString defaultCacheDirectory() {
    const auto folder = AppFolders::applicationCacheFolder();
    if (!folder) {
        throw StateError(QStringLiteral("No application cache folder is known for this user"));
    }
    return *folder;
}

std::unique_ptr<QNetworkAccessManager> plainClient() {
    return std::make_unique<QNetworkAccessManager>();
}

// A "file:" link as a local path; fails for a link that names no local file.
QString localPathOfFileLink(const QString& link) {
    const QUrl url(link);
    bool local = url.isValid() && url.isLocalFile() && !url.hasQuery() && !url.hasFragment();
#ifndef _WIN32
    local = local && url.host().isEmpty();  // a host only makes sense as a Windows share
#endif
    const QString path = local ? url.toLocalFile() : QString();
    if (path.isEmpty()) {
        throw FormatError(QStringLiteral("The thumbnail link does not name a local file: ") + link);
    }
    return path;
}

// Why a fetch was refused; logged as a warning with the status and the bytes received.
struct Refusal {
    int status;
    qint64 bytes;
};

}  // namespace

ThumbnailCacheService::ThumbnailCacheService() : ThumbnailCacheService(Options{}) {}

ThumbnailCacheService::ThumbnailCacheService(Options options) : _options(std::move(options)) {
    // An empty std::function throws when called, so each gap is filled here and later code calls
    // the providers without testing them.
    if (!_options.cacheDirectoryProvider) {
        _options.cacheDirectoryProvider = defaultCacheDirectory;
    }
    if (!_options.clientFactory) {
        _options.clientFactory = plainClient;
    }
    if (!_options.allowedLocalFolders) {
        _options.allowedLocalFolders = AllowedFolders::applicationFolders;
    }
}

// Replaces the provider as given; the default is filled in only by the constructor, so `provider`
// must be callable.
void ThumbnailCacheService::setAllowedLocalFolders(FoldersProvider provider) {
    _options.allowedLocalFolders = std::move(provider);
}

// Only builds the path and creates nothing; root() is the one that makes the folder.
QString ThumbnailCacheService::folderPath() const {
    return QDir(_options.cacheDirectoryProvider()).filePath(QStringLiteral("Tavrane/thumbnail_cache"));
}

QString ThumbnailCacheService::root() {
    // Unset until the first call, then either the path or the exception that call met. A failure
    // is kept as well: later calls throw it again without another try at the disk.
    if (!_rootFolder) {
        try {
            const QString folder = folderPath();
            if (!QDir().mkpath(folder)) {
                throw FileSystemError(QStringLiteral("Could not create the thumbnail cache folder ") +
                                      QDir::toNativeSeparators(folder));
            }
            _rootFolder = folder;
        } catch (...) {
            _rootFolder = std::current_exception();
        }
    }
    if (const auto* failure = std::get_if<std::exception_ptr>(&*_rootFolder)) {
        std::rethrow_exception(*failure);
    }
    return std::get<QString>(*_rootFolder);
}

QString ThumbnailCacheService::keyFor(const QString& sourceKey, ThumbnailCacheScope scope, const QString& link) {
    // The NUL keeps the parts apart: without it, "ab" with "c" and "a" with "bc" would give one
    // key.
    return thumbnailCacheScopeName(scope) + QChar(u'\0') + sourceKey + QChar(u'\0') + link;
}

QString ThumbnailCacheService::fileName(const QString& sourceKey, ThumbnailCacheScope scope, const QString& link) {
    // The digest turns any key and link into 64 hex digits that are valid in a file name. Files
    // from earlier runs are found by this name alone, so a change to the input or its order
    // orphans them.
    const QByteArray digest =
        QCryptographicHash::hash((sourceKey + QChar(u'\0') + link).toUtf8(), QCryptographicHash::Sha256);
    // The scope stays readable in front because clearScope() selects files by that prefix.
    return thumbnailCacheScopeName(scope) + QLatin1Char('-') + QString::fromLatin1(digest.toHex()) +
           QStringLiteral(".image");
}

bool ThumbnailCacheService::isRemote(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

bool ThumbnailCacheService::isRevisionCurrent(ThumbnailCacheScope scope, const QString& cacheKey, qint64 keyRevision,
                                              qint64 scopeRevision) const {
    // A key or scope that was never raised counts as revision 0, so no entry is needed before the
    // first deletion.
    return _keyRevisions.value(cacheKey, 0) == keyRevision && _scopeRevisions.value(scope, 0) == scopeRevision;
}

std::optional<QString> ThumbnailCacheService::localFile(const QString& thumbnail) const {
    const QString path = thumbnail.startsWith(QLatin1String("file:")) ? localPathOfFileLink(thumbnail) : thumbnail;
    if (!QFileInfo(path).isFile()) {
        return std::nullopt;
    }
    // Asked on each call, so a folder set that changes later takes effect at once.
    if (!AllowedFolders::contains(_options.allowedLocalFolders(), path)) {
        AppLogger::debug(QStringLiteral("Local thumbnail outside the allowed folders is not used"));
        return std::nullopt;
    }
    return path;
}

QCoro::Task<std::optional<QString>> ThumbnailCacheService::existing(const QString& sourceKey, ThumbnailCacheScope scope,
                                                                    const QString& thumbnail) {
    const QString link = thumbnail.trimmed();
    if (link.isEmpty()) {
        co_return std::nullopt;
    }
    if (!isRemote(link)) {
        co_return localFile(link);
    }
    // root() may throw here, and this routine does not catch it: a cache folder that cannot be
    // made reaches the caller.
    const QFileInfo cached(QDir(root()).filePath(fileName(sourceKey, scope, link)));
    // An empty file counts as not cached, so cache() fetches the image again.
    if (cached.isFile() && cached.size() > 0) {
        co_return cached.filePath();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ThumbnailCacheService::cache(const QString& sourceKey, ThumbnailCacheScope scope,
                                                                 const std::optional<QString>& thumbnail) {
    const QString link = thumbnail.value_or(QString()).trimmed();
    if (link.isEmpty()) {
        co_return std::nullopt;
    }
    const bool remote = isRemote(link);
    const QString cacheKey = keyFor(sourceKey, scope, link);
    // Taken before the first await, so that a deletion from here on shows as a difference.
    const qint64 keyRevision = _keyRevisions.value(cacheKey, 0);
    const qint64 scopeRevision = _scopeRevisions.value(scope, 0);

    const auto found = co_await existing(sourceKey, scope, link);
    if (!isRevisionCurrent(scope, cacheKey, keyRevision, scopeRevision)) {
        co_return std::nullopt;
    }
    // A local thumbnail ends here, found or not; only remote links are fetched.
    if (found || !remote) {
        co_return found;
    }

    QFuture<Result> pending = _inFlight.value(cacheKey);
    if (!_inFlight.contains(cacheKey)) {
        QPromise<Result> promise;
        promise.start();
        pending = promise.future();
        // Must come before runFetch(), which may finish without ever suspending: its removal would
        // then find nothing, and a finished future would stay in the map for good.
        _inFlight.insert(cacheKey, pending);
        runFetch(cacheKey, std::move(promise), sourceKey, keyRevision, scope, scopeRevision, link);
    }
    co_return co_await pending;
}

// Everything is taken by value because this coroutine goes on after the call that started it;
// fetchThumbnail() holds references into this frame.
QCoro::Task<> ThumbnailCacheService::runFetch(QString cacheKey, QPromise<Result> promise, QString sourceKey,
                                              qint64 keyRevision, ThumbnailCacheScope scope, qint64 scopeRevision,
                                              QString link) {
    const Result result = co_await fetchThumbnail(sourceKey, keyRevision, scope, scopeRevision, link, cacheKey);
    // Removed before the result is published, so that a waiter asking again looks at the disk or
    // starts a new fetch instead of receiving this one's answer.
    _inFlight.remove(cacheKey);
    promise.addResult(result);
    promise.finish();
}

QCoro::Task<std::optional<QString>> ThumbnailCacheService::fetchThumbnail(const QString& sourceKey, qint64 keyRevision,
                                                                          ThumbnailCacheScope scope,
                                                                          qint64 scopeRevision, const QString& link,
                                                                          const QString& cacheKey) {
    // The reply goes through deleteLater: its own signals may still be on the stack when this
    // routine ends.
    const auto later = [](QObject* object) { object->deleteLater(); };
    std::unique_ptr<QNetworkReply, decltype(later)> reply(nullptr, later);
    try {
        // Made inside the try, so a factory that throws costs only this thumbnail, and the next
        // fetch tries again.
        if (!_client) {
            _client = _options.clientFactory();
        }
        QNetworkRequest request{QUrl(link, QUrl::StrictMode)};
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QStringLiteral("Tavrane/1.1 (+%1)").arg(_options.sourceRepositoryUrl));
        request.setRawHeader("Accept", "image/avif,image/webp,image/png,image/jpeg,image/*;q=0.8");
        reply.reset(_client->get(request));

        // The body is read as it arrives, so that an oversized image is cut off instead of
        // being read whole; the time limit covers the whole response.
        QByteArray body;
        bool tooLarge = false;
        bool timedOut = false;
        QNetworkReply* const raw = reply.get();
        // abort() emits signals itself, so it is queued instead of called from within a handler of
        // the same reply. With the reply as the receiver, the call is dropped if the reply is
        // gone.
        const auto stop = [raw] { QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection); };
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&, raw] {
            const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
            // A declared length over the limit ends the fetch before the body is collected. The
            // flag also keeps repeated header signals from queuing further aborts.
            if (!tooLarge && declared.isValid() && declared.toLongLong() > maxImageBytes) {
                tooLarge = true;
                stop();
            }
        });
        QObject::connect(raw, &QNetworkReply::readyRead, raw, [&, raw] {
            // Data may still arrive before the queued abort runs; it is read and thrown away so
            // that `body` stops growing.
            if (tooLarge) {
                raw->readAll();
                return;
            }
            body += raw->readAll();
            // Catches a length that was missing or wrong. Exactly 15728640 bytes still pass; one
            // more does not.
            if (body.size() > maxImageBytes) {
                tooLarge = true;
                stop();
            }
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, raw, [&] {
            timedOut = true;
            stop();
        });
        deadline.start(_options.fetchTimeout);
        // A reply that has already finished will not emit the signal again, and waiting for it
        // would never end.
        if (!raw->isFinished()) {
            co_await qCoro(raw, &QNetworkReply::finished);
        }
        deadline.stop();
        // The handlers refer to locals of this coroutine, while the reply lives on until
        // deleteLater runs, so they are cut off here.
        raw->disconnect();
        // Picks up bytes that came in after the last readyRead was handled.
        if (!tooLarge) {
            body += raw->readAll();
        }

        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Tested first because the abort also leaves an error on the reply, which would otherwise
        // be reported as a lost connection.
        if (timedOut) {
            throw TimeoutError(QStringLiteral("The thumbnail did not arrive in time"));
        }
        // Without an HTTP answer the status attribute is absent and reads as 0. An oversized image
        // skips this and is logged as refused below.
        if (!tooLarge && status == 0) {
            throw ConnectionError(raw->errorString());
        }
        const QString contentType = raw->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
        // A 404 or a "text/html" page is refused, as is an empty body; a response that states no
        // content type is accepted.
        if (tooLarge || status < 200 || status > 299 ||
            (!contentType.isEmpty() && !contentType.startsWith(QLatin1String("image/"))) || body.isEmpty() ||
            body.size() > maxImageBytes) {
            AppLogger::warning(
                QStringLiteral("Thumbnail cache rejected response (%1, %2 bytes)").arg(status).arg(body.size()));
            co_return std::nullopt;
        }
        // The item may have been deleted while the image was downloading; then nothing is written.
        if (!isRevisionCurrent(scope, cacheKey, keyRevision, scopeRevision)) {
            co_return std::nullopt;
        }

        const QString target = QDir(root()).filePath(fileName(sourceKey, scope, link));
        // In the same folder as the target, so the final rename stays on one volume, and under the
        // scope prefix, so clearScope() finds it.
        const QString part = target + QStringLiteral(".part");
        QFile partFile(part);
        // QFile buffers its writes, so a full disk may show only at the flush; it is checked
        // before the file gets its final name.
        if (!partFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || partFile.write(body) != body.size() ||
            !partFile.flush()) {
            throw FileSystemError(QStringLiteral("Could not write ") + part + QStringLiteral(": ") +
                                  partFile.errorString());
        }
        partFile.close();
        if (!isRevisionCurrent(scope, cacheKey, keyRevision, scopeRevision)) {
            QFile::remove(part);
            co_return std::nullopt;
        }
        // QFile::rename() does not overwrite, so an older copy has to go first.
        if (QFile::exists(target) && !QFile::remove(target)) {
            throw FileSystemError(QStringLiteral("Could not replace ") + target);
        }
        if (!QFile::rename(part, target)) {
            throw FileSystemError(QStringLiteral("Could not move ") + part + QStringLiteral(" into place"));
        }
        AppLogger::debug(QStringLiteral("Cached thumbnail for %1: %2").arg(thumbnailCacheScopeName(scope), sourceKey));
        co_return target;
    } catch (const std::exception& error) {
        // A timeout, lost connection or disk error ends here as "no thumbnail", so runFetch()
        // still gets a result to hand to its waiters.
        AppLogger::debug(QStringLiteral("Thumbnail is not currently cacheable"), AppLogger::describe(error));
        co_return std::nullopt;
    }
}

QCoro::Task<> ThumbnailCacheService::remove(const QString& sourceKey, ThumbnailCacheScope scope,
                                            const std::optional<QString>& thumbnail) {
    const QString link = thumbnail.value_or(QString()).trimmed();
    if (link.isEmpty() || !isRemote(link)) {
        co_return;  // a local thumbnail belongs to someone else and is never removed
    }
    const QString cacheKey = keyFor(sourceKey, scope, link);
    // Raised before the files are touched, so a running fetch is turned away even if deleting
    // fails: it started at 0, finds 1 and drops its image.
    _keyRevisions[cacheKey] = _keyRevisions.value(cacheKey, 0) + 1;
    try {
        const QString target = QDir(root()).filePath(fileName(sourceKey, scope, link));
        // The ".part" file goes too, as a write that broke off may have left one.
        for (const QString& path : {target, target + QStringLiteral(".part")}) {
            if (QFile::exists(path) && !QFile::remove(path)) {
                throw FileSystemError(QStringLiteral("Could not delete ") + path);
            }
        }
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not remove cached thumbnail"), AppLogger::describe(error));
    }
}

QCoro::Task<> ThumbnailCacheService::clearScope(ThumbnailCacheScope scope) {
    // One counter covers all keys of the scope, so running fetches are turned away without looking
    // them up.
    _scopeRevisions[scope] = _scopeRevisions.value(scope, 0) + 1;
    try {
        // Uses folderPath() rather than root(), so that clearing does not create the folder and
        // does not depend on an earlier failure to make it.
        const QDir folder(folderPath());
        if (!folder.exists()) {
            co_return;
        }
        const QString prefix = thumbnailCacheScopeName(scope) + QLatin1Char('-');
        // The names are collected before the first deletion, so removing files does not disturb
        // the listing. The prefix leaves the other scope's images alone.
        const QStringList names = folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
        for (const QString& name : names) {
            if (!QFile::remove(folder.filePath(name))) {
                throw FileSystemError(QStringLiteral("Could not delete ") + folder.filePath(name));
            }
        }
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not clear thumbnail cache"), AppLogger::describe(error));
    }
}
