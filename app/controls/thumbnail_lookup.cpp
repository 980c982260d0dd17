/*
 * Turns a thumbnail request into a local file URL. Setters funnel into scheduleLookup, which leads
 * to the coroutine resolve; its answer goes through setResolved, which moves the folder watch, and
 * then refresh, which signals only if the visible URL changed. A change in the watched folder
 * enters at refresh directly, without a new lookup. While a watch is set and `_watchedFolder` is
 * not empty, this object holds exactly one retain on that folder, and each path that changes
 * either one keeps the two in balance.
 */
#include "controls/thumbnail_lookup.h"

#include "controls/thumbnail_file_watch.h"
#include "services/cache/thumbnail_cache_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/followed_source.h"
#include "shared/utils/next_pass_call.h"

#include <QFileInfo>

ThumbnailLookup::ThumbnailLookup(QObject* parent) : QObject(parent) {
    // Deferred, so properties set right after construction are in place when the lookup runs.
    scheduleLookup();
}

ThumbnailLookup::ThumbnailLookup(ThumbnailCacheService* thumbnails, ThumbnailFileWatch* thumbnailFileWatch,
                                 QObject* parent)
    : ThumbnailLookup(parent) {
    setThumbnails(thumbnails);
    setThumbnailFileWatch(thumbnailFileWatch);
}

ThumbnailLookup::~ThumbnailLookup() {
    // Gives back the retain still held, or the shared watch would go on counting this element.
    if (_thumbnailFileWatch && !_watchedFolder.isEmpty()) {
        _thumbnailFileWatch->release(_watchedFolder);
    }
}

void ThumbnailLookup::setThumbnails(ThumbnailCacheService* thumbnails) {
    if (thumbnails == _thumbnails) {
        return;
    }
    _thumbnails = thumbnails;
    emit dependenciesChanged();
    scheduleLookup();
}

void ThumbnailLookup::setThumbnailFileWatch(ThumbnailFileWatch* watch) {
    if (watch == _thumbnailFileWatch) {
        return;
    }
    // Must come before the pointer is replaced, as the retain belongs to the old watch.
    if (_thumbnailFileWatch && !_watchedFolder.isEmpty()) {
        _thumbnailFileWatch->release(_watchedFolder);
    }
    followSource(_thumbnailFileWatch, watch, this, [this](ThumbnailFileWatch* next) {
        connect(next, &ThumbnailFileWatch::folderChanged, this, [this](const QString& folder) {
            // The watch is shared and reports other elements' folders too.
            if (folder == _watchedFolder) {
                refresh();
            }
        });
        // A file may have been resolved before the watch arrived; its folder is taken over here.
        if (!_watchedFolder.isEmpty()) {
            next->retain(_watchedFolder);
        }
    });
    emit dependenciesChanged();
}

QUrl ThumbnailLookup::file() const {
    // The disk is asked on each read, so the answer can change while `_resolved` stays the same.
    // That is what lets a file that returns be shown again.
    if (_resolved.isEmpty() || !QFileInfo::exists(_resolved)) {
        return {};
    }
    return QUrl::fromLocalFile(_resolved);
}

void ThumbnailLookup::setScope(const QString& scope) {
    changeRequest(_scope, scope);
}

void ThumbnailLookup::setSourceUrl(const QString& sourceUrl) {
    changeRequest(_sourceUrl, sourceUrl);
}

void ThumbnailLookup::setThumbnailUrl(const QString& thumbnailUrl) {
    changeRequest(_thumbnailUrl, thumbnailUrl);
}

void ThumbnailLookup::changeRequest(QString& field, const QString& value) {
    if (field == value) {
        return;  // the same request: no new lookup, no flicker
    }
    field = value;
    // The placeholder shows while the new lookup runs.
    _token.reset();
    emit requestChanged();
    // Clears the old file at once, which also releases its folder.
    setResolved(QString());
    scheduleLookup();
}

void ThumbnailLookup::setResolved(const QString& file) {
    _resolved = file;
    const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
    // Two files in one folder need no change of watch, so moving between them leaves the count
    // alone.
    if (folder != _watchedFolder) {
        if (_thumbnailFileWatch && !_watchedFolder.isEmpty()) {
            _thumbnailFileWatch->release(_watchedFolder);
        }
        _watchedFolder = folder;
        if (_thumbnailFileWatch && !_watchedFolder.isEmpty()) {
            _thumbnailFileWatch->retain(_watchedFolder);
        }
    }
    refresh();
}

void ThumbnailLookup::refresh() {
    // Compared with the last announced URL, because a folder signal often concerns some other
    // file.
    const QUrl now = file();
    if (now != _shown) {
        _shown = now;
        emit fileChanged();
    }
}

void ThumbnailLookup::scheduleLookup() {
    // Property changes made together (as when the element is created) start one lookup.
    callOnNextPass(this, _scheduled, [this] { resolve(); });
}

QCoro::Task<> ThumbnailLookup::resolve() {
    if (!_thumbnails) {
        co_return;
    }
    // Replacing the token destroys the previous one, which makes an earlier lookup still waiting
    // stale.
    _token = std::make_shared<int>(0);
    // Held weakly, so that this coroutine does not itself keep an outdated token alive.
    const std::weak_ptr<int> mine = _token;
    const QPointer<ThumbnailLookup> self(this);
    const ThumbnailCacheScope scope =
        _scope == QLatin1String("download") ? ThumbnailCacheScope::download : ThumbnailCacheScope::recent;
    const std::optional<QString> thumbnail =
        _thumbnailUrl.isEmpty() ? std::nullopt : std::optional<QString>(_thumbnailUrl);
    std::optional<QString> file;
    try {
        // Execution may leave here and resume much later, after the object is destroyed; `self`
        // has to be tested before any member is touched again.
        file = co_await _thumbnails->cache(_sourceUrl, scope, thumbnail);
    } catch (const std::exception& e) {
        // A failure is logged and leaves `file` unset, so it ends like a lookup that found
        // nothing: with the placeholder.
        AppLogger::debug(QStringLiteral("Thumbnail lookup failed"), AppLogger::describe(e));
    }
    // Dropped when the element is gone or a newer lookup has started since.
    if (!self || mine.expired() || mine.lock() != _token) {
        co_return;
    }
    // No answer becomes an empty path, which clears the file and its watch.
    setResolved(file.value_or(QString()));
}
