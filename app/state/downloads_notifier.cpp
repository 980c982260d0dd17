/*
 * Holds the list of downloads that the program shows and keeps it in step with the database.
 * Adding, updating and deleting go to the database first and touch the list only after it has
 * answered, so a refused change leaves the list as it was. Signals tell whether the whole list,
 * one row or some fields of a row changed. Lookups by id go through an index of rows that is
 * marked stale when rows move and rebuilt at the next lookup. Code that resumes after a load first
 * checks that the list still exists.
 */
#include "state/downloads_notifier.h"

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "services/downloader/download_error_mapper.h"
#include "shared/log/app_logger.h"
#include "state/app_closed_text.h"

#include <QPointer>

namespace {

// The statuses a download has before it ends. At start-up build closes the rows still stored with
// one of them.
bool isUnfinished(DownloadStatus status) {
    return status == DownloadStatus::pending || status == DownloadStatus::processing ||
           status == DownloadStatus::downloading;
}

}  // namespace

DownloadsNotifier::DownloadsNotifier(YouTubeAuthIssueNotifier& authIssues, DownloadRunner& runner,
                                     DatabaseService& database, ThumbnailCacheService& thumbnails, QObject* parent)
    : QObject(parent), _database(database), _thumbnails(thumbnails), _queue(*this, authIssues, runner, database) {}

QList<DownloadItem> DownloadsNotifier::getSortedDownloads(const QList<DownloadItem>& items, DownloadSortBy order) {
    return sortDownloads(items, order);
}

// List, state and error are all set before the first signal, so a listener never reads a new list
// with an old state.
void DownloadsNotifier::resetList(QList<DownloadItem> items, LoadState state, QString error) {
    _items = std::move(items);
    _loadState = state;
    _loadError = std::move(error);
    _rowIndexStale = true;
    emit listReset();
    emit changed();
}

// Without a loaded list there are no rows to insert before: the item becomes a loaded list of one,
// announced as a reset rather than an insertion.
void DownloadsNotifier::insertInFront(const DownloadItem& item) {
    if (_loadState != LoadState::loaded) {
        resetList({item}, LoadState::loaded);
        return;
    }
    _items.prepend(item);
    // Each older item has moved down by one row, so every indexed row is now wrong.
    _rowIndexStale = true;
    emit itemInserted(0);
    emit changed();
}

void DownloadsNotifier::removeFromList(qint64 id) {
    if (_loadState != LoadState::loaded) {
        resetList({}, LoadState::loaded);
        return;
    }
    const std::optional<qsizetype> row = rowOf(id);
    if (!row) {
        return;
    }
    _items.removeAt(*row);
    _rowIndexStale = true;
    emit itemRemoved(static_cast<int>(*row));
    emit changed();
}

// No value means that the item is not listed, while an empty set of fields means that it is listed
// and nothing differs; neither sends a signal. The index stays good, because the item keeps both
// its row and its id.
std::optional<DownloadFields> DownloadsNotifier::replaceInList(const DownloadItem& item) {
    if (_loadState != LoadState::loaded || !item.id()) {
        return std::nullopt;
    }
    const std::optional<qsizetype> row = rowOf(*item.id());
    if (!row) {
        return std::nullopt;
    }
    // Items are replaced, never changed in place. The list is implicitly shared: whoever took a
    // copy keeps what it saw, and the list is copied only then, not on every progress line.
    const DownloadFields fields = changedDownloadFields(_items.at(*row), item);
    if (fields) {
        _items[*row] = item;
        emit itemChanged(static_cast<int>(*row), fields);
    }
    return fields;
}

// Rebuilding only on lookup lets several insertions or removals in a row cost one pass. If rows 0
// and 3 both have id 5, the walk stores 3 first and then overwrites it with 0. Items without an id
// are left out and cannot be found here.
std::optional<qsizetype> DownloadsNotifier::rowOf(qint64 id) const {
    if (_rowIndexStale) {
        _rowById.clear();
        _rowById.reserve(_items.size());
        for (qsizetype row = _items.size() - 1; row >= 0; --row) {
            if (const std::optional<qint64>& itemId = _items.at(row).id()) {
                _rowById.insert(*itemId, row);  // walking up, so the first row of an id stays
            }
        }
        _rowIndexStale = false;
    }
    const auto found = _rowById.constFind(id);
    if (found == _rowById.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// Gives a copy, which stays valid when the list changes or is reset during a later wait.
std::optional<DownloadItem> DownloadsNotifier::findById(std::optional<qint64> id) const {
    if (!id || _loadState != LoadState::loaded) {
        return std::nullopt;
    }
    if (const std::optional<qsizetype> row = rowOf(*id)) {
        return _items.at(*row);
    }
    return std::nullopt;
}

QList<DownloadItem> DownloadsNotifier::unfinishedDownloads() const {
    QList<DownloadItem> unfinished;
    for (const DownloadItem& item : _items) {
        if (isUnfinished(item.status())) {
            unfinished.append(item);
        }
    }
    return unfinished;
}

// The start-up load. Rows still stored as unfinished are replaced by their closed copies, and each
// is written back before the list is shown, so the list does not present them as under way. If the
// load or one of these writes fails, the list ends empty in the failed state and the caller gets
// the exception.
QCoro::Task<QList<DownloadItem>> DownloadsNotifier::build() {
    resetList({}, LoadState::loading);
    // The list may go while the database answers (the program ending during its start-up):
    // nothing of it is touched after that.
    const QPointer<DownloadsNotifier> alive(this);
    std::exception_ptr failure;
    try {
        QList<DownloadItem> rows = co_await _database.getAllDownloads();
        if (!alive) {
            co_return rows;
        }
        for (DownloadItem& row : rows) {
            if (!isUnfinished(row.status())) {
                continue;
            }
            row = appClosedCopy(row);
            co_await _database.updateDownload(row);
            if (!alive) {
                co_return rows;
            }
        }
        AppLogger::debug(QStringLiteral("Loaded ") + QString::number(rows.size()) + QStringLiteral(" downloads"));
        // A copy is handed over, because the caller receives the same rows as the result.
        resetList(rows, LoadState::loaded);
        co_return rows;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to load downloads"), AppLogger::describe(error));
        failure = std::current_exception();
    }
    // The list shows the failure before the exception reaches the caller. When the list has gone,
    // only the exception remains.
    if (alive) {
        resetList({}, LoadState::failed, DownloadErrorMapper::rawText(failure));
    }
    std::rethrow_exception(failure);
}

// Reads the rows again without closing unfinished ones, so their stored status is kept. Unlike in
// build, a database error does not reach the caller: it ends up as the list's failed state and
// error text.
QCoro::Task<> DownloadsNotifier::loadDownloads() {
    resetList({}, LoadState::loading);
    const QPointer<DownloadsNotifier> alive(this);
    QString failure;
    try {
        QList<DownloadItem> rows = co_await _database.getAllDownloads();
        if (alive) {
            resetList(std::move(rows), LoadState::loaded);
        }
        co_return;
    } catch (const std::exception& error) {
        failure = DownloadErrorMapper::rawText(error);
    }
    if (alive) {
        resetList({}, LoadState::failed, failure);
    }
}

// The insertion comes first because it yields the id, which the listed copy and the cover's cache
// key both need. If it fails, neither the cover nor the list is touched.
QCoro::Task<DownloadItem> DownloadsNotifier::addDownload(DownloadItem item) {
    try {
        const qint64 id = co_await _database.insertDownload(item);
        DownloadItem::Changes withId;
        withId.id = id;
        const DownloadItem stored = item.copyWith(withId);
        // The cover is fetched on the side; the list does not wait for it.
        _thumbnails.cache(QString::number(id), ThumbnailCacheScope::download, stored.thumbnail());
        insertInFront(stored);
        AppLogger::info(QStringLiteral("Added download: ") + stored.title());
        co_return stored;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to add download"), AppLogger::describe(error));
        throw;
    }
}

QCoro::Task<> DownloadsNotifier::updateDownload(DownloadItem item) {
    try {
        co_await _database.updateDownload(item);
        // Does nothing when the download has left the list or no list is loaded; the database
        // record is updated all the same.
        replaceInList(item);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to update download"), AppLogger::describe(error));
        throw;
    }
}

QCoro::Task<> DownloadsNotifier::deleteDownload(qint64 id) {
    try {
        // Looked up before the first wait, since removing the cover needs the item's thumbnail. A
        // download that is not listed skips that step.
        const std::optional<DownloadItem> found = findById(id);
        co_await _database.deleteDownload(id);
        if (found) {
            co_await _thumbnails.remove(QString::number(id), ThumbnailCacheScope::download, found->thumbnail());
        }
        // Comes last, so a refused deletion leaves the row in the list. The row is looked up
        // afresh by id, because rows may have moved during the waits.
        removeFromList(id);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to delete download"), AppLogger::describe(error));
        throw;
    }
}
