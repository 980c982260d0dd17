#include "state/downloads_notifier.h"

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "services/downloader/download_error_mapper.h"
#include "shared/log/app_logger.h"
#include "state/youtube_auth_issue_notifier.h"
#include "shared/utils/media_url_classifier.h"
#include "shared/utils/signal_wait.h"

#include <QPointer>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

const QString& restartText() {
    static const QString text = QStringLiteral("The app closed before this download finished. Tap Retry to continue.");
    return text;
}

const QString& cancelledText() {
    static const QString text = QStringLiteral("Download cancelled by user.");
    return text;
}

bool isUnfinished(DownloadStatus status) {
    return status == DownloadStatus::pending || status == DownloadStatus::processing ||
           status == DownloadStatus::downloading;
}

DownloadItem cancelledCopy(const DownloadItem& item) {
    DownloadItem::Changes changes;
    changes.status = DownloadStatus::cancelled;
    changes.errorMessage = cancelledText();
    changes.clearCurrentPhase = true;
    return item.copyWith(changes);
}

// Waiting for its turn again, as a retry leaves it.
DownloadItem pendingCopy(const DownloadItem& item) {
    DownloadItem::Changes changes;
    changes.status = DownloadStatus::pending;
    changes.progress = 0;
    changes.clearErrorMessage = true;
    changes.clearCurrentPhase = true;
    return item.copyWith(changes);
}

}  // namespace

DownloadsNotifier::DownloadsNotifier(YouTubeAuthIssueNotifier& authIssues, DownloadRunner& runner,
                                     Dependencies dependencies, QObject* parent)
    : QObject(parent), _authIssues(authIssues), _runner(runner), _dependencies(dependencies) {}

DatabaseService& DownloadsNotifier::database() const {
    return _dependencies.database ? *_dependencies.database : DatabaseService::instance();
}

ThumbnailCacheService& DownloadsNotifier::thumbnails() const {
    return _dependencies.thumbnails ? *_dependencies.thumbnails : ThumbnailCacheService::instance();
}

QList<DownloadItem> DownloadsNotifier::getSortedDownloads(const QList<DownloadItem>& items, DownloadSortBy order) {
    return sortDownloads(items, order);
}

void DownloadsNotifier::_resetList(QList<DownloadItem> items, LoadState state, QString error) {
    _items = std::move(items);
    _loadState = state;
    _loadError = std::move(error);
    _rowIndexStale = true;
    emit listReset();
    emit changed();
}

void DownloadsNotifier::_insertInFront(const DownloadItem& item) {
    if (_loadState != LoadState::loaded) {
        _resetList({item}, LoadState::loaded);
        return;
    }
    _items.prepend(item);
    _rowIndexStale = true;
    emit itemInserted(0);
    emit changed();
}

void DownloadsNotifier::_removeFromList(qint64 id) {
    if (_loadState != LoadState::loaded) {
        _resetList({}, LoadState::loaded);
        return;
    }
    const std::optional<qsizetype> row = _rowOf(id);
    if (!row) {
        return;
    }
    _items.removeAt(*row);
    _rowIndexStale = true;
    emit itemRemoved(static_cast<int>(*row));
    emit changed();
}

std::optional<DownloadFields> DownloadsNotifier::_replaceInList(const DownloadItem& item) {
    if (_loadState != LoadState::loaded || !item.id()) {
        return std::nullopt;
    }
    const std::optional<qsizetype> row = _rowOf(*item.id());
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

std::optional<qsizetype> DownloadsNotifier::_rowOf(qint64 id) {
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

std::optional<DownloadItem> DownloadsNotifier::_findById(std::optional<qint64> id) {
    if (!id || _loadState != LoadState::loaded) {
        return std::nullopt;
    }
    if (const std::optional<qsizetype> row = _rowOf(*id)) {
        return _items.at(*row);
    }
    return std::nullopt;
}

QCoro::Task<QList<DownloadItem>> DownloadsNotifier::build() {
    _resetList({}, LoadState::loading);
    // The list may go while the database answers (the program ending during its start-up):
    // nothing of it is touched after that.
    const QPointer<DownloadsNotifier> alive(this);
    std::exception_ptr failure;
    try {
        QList<DownloadItem> rows = co_await database().getAllDownloads();
        if (!alive) {
            co_return rows;
        }
        for (DownloadItem& row : rows) {
            if (!isUnfinished(row.status())) {
                continue;
            }
            DownloadItem::Changes changes;
            changes.status = DownloadStatus::failed;
            changes.errorMessage = restartText();
            changes.clearCurrentPhase = true;
            row = row.copyWith(changes);
            co_await database().updateDownload(row);
            if (!alive) {
                co_return rows;
            }
        }
        AppLogger::debug(QStringLiteral("Loaded ") + QString::number(rows.size()) + QStringLiteral(" downloads"));
        _resetList(rows, LoadState::loaded);
        co_return rows;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to load downloads"), AppLogger::describe(error));
        failure = std::current_exception();
    }
    if (alive) {
        _resetList({}, LoadState::failed, DownloadErrorMapper::rawText(failure));
    }
    std::rethrow_exception(failure);
}

QCoro::Task<> DownloadsNotifier::loadDownloads() {
    _resetList({}, LoadState::loading);
    const QPointer<DownloadsNotifier> alive(this);
    QString failure;
    try {
        QList<DownloadItem> rows = co_await database().getAllDownloads();
        if (alive) {
            _resetList(std::move(rows), LoadState::loaded);
        }
        co_return;
    } catch (const std::exception& error) {
        failure = DownloadErrorMapper::rawText(error);
    }
    if (alive) {
        _resetList({}, LoadState::failed, failure);
    }
}

QCoro::Task<DownloadItem> DownloadsNotifier::addDownload(DownloadItem item) {
    try {
        const qint64 id = co_await database().insertDownload(item);
        DownloadItem::Changes withId;
        withId.id = id;
        const DownloadItem stored = item.copyWith(withId);
        // The cover is fetched on the side; the list does not wait for it.
        thumbnails().cache(QString::number(id), ThumbnailCacheScope::download, stored.thumbnail());
        _insertInFront(stored);
        AppLogger::info(QStringLiteral("Added download: ") + stored.title());
        co_return stored;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to add download"), AppLogger::describe(error));
        throw;
    }
}

QCoro::Task<DownloadItem> DownloadsNotifier::enqueueDownload(DownloadItem item, YtDlpSettings settings) {
    const DownloadItem stored = co_await addDownload(item);
    _queue.push_back({stored, settings});
    _pumpQueue();
    co_return stored;
}

QCoro::Task<> DownloadsNotifier::updateDownload(DownloadItem item) {
    try {
        co_await database().updateDownload(item);
        _replaceInList(item);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to update download"), AppLogger::describe(error));
        throw;
    }
}

QCoro::Task<> DownloadsNotifier::_updateInOrder(DownloadItem item) {
    ++_listingWriters;
    const quint64 ticket = _chainWrite(item, true);
    co_await _waitForWrite(ticket);
    --_listingWriters;
    if (const std::exception_ptr failure = _writeFailures.take(ticket)) {
        AppLogger::error(QStringLiteral("Failed to update download"), AppLogger::describe(failure));
        _tellIfChainIdle();
        std::rethrow_exception(failure);
    }
    _replaceInList(item);
    _tellIfChainIdle();
}

QCoro::Task<> DownloadsNotifier::_pumpQueue() {
    if (_pumping) {
        co_return;
    }
    _pumping = true;
    while (!_queue.empty() && !_stopped) {
        _turnEntry = std::move(_queue.front());
        _queue.pop_front();
        std::exception_ptr escaped;
        try {
            co_await _runTurn(*_turnEntry);
        } catch (...) {
            escaped = std::current_exception();
        }
        _turnEntry.reset();
        if (escaped) {
            // Only the turn's own database writes get here; nobody waits for the loop, so the
            // failure is logged and the loop starts again for the entries behind it.
            _pumping = false;
            emit queueIdle();
            AppLogger::error(QStringLiteral("Queued download failed"), AppLogger::describe(escaped));
            if (!_queue.empty() && !_stopped) {
                _pumpQueue();
            }
            co_return;
        }
    }
    _pumping = false;
    emit queueIdle();
}

QCoro::Task<> DownloadsNotifier::_runTurn(QueuedDownload entry) {
    const std::optional<DownloadItem> current = _findById(entry.item.id());
    if (current && current->status() == DownloadStatus::cancelled) {
        co_return;
    }
    const DownloadItem base = current ? *current : entry.item;
    const std::optional<qint64> id = base.id();
    std::exception_ptr failure;
    try {
        DownloadItem::Changes processing;
        processing.status = DownloadStatus::processing;
        processing.progress = 0;
        processing.currentPhase = QStringLiteral("Preparing");
        processing.clearErrorMessage = true;
        const DownloadItem processingCopy = base.copyWith(processing);
        co_await _updateInOrder(processingCopy);
        if (!_toolsInitialized) {
            co_await _runner.initialize();
            _toolsInitialized = true;
        }
        if (!id || !_cancelledIds.contains(*id)) {
            co_await _runner.startDownload(processingCopy, [this](const DownloadItem& update) {
                _acceptServiceUpdate(update);
            }, entry.settings);
        }
        co_await _restoreCancellationIfNeeded(id);
        co_return;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Queued download failed"), AppLogger::describe(error));
        failure = std::current_exception();
    }
    if (_stopped) {
        co_return;
    }
    if (MediaUrlClassifier::isYouTubeUrl(entry.item.url()) && DownloadErrorMapper::isYouTubeAuthenticationError(failure)) {
        _authIssues.report(DownloadErrorMapper::from(failure).displayText());
    }
    if (co_await _restoreCancellationIfNeeded(id)) {
        co_return;
    }
    const std::optional<DownloadItem> latest = _findById(id);
    if (!latest || latest->status() == DownloadStatus::completed || latest->status() == DownloadStatus::cancelled ||
        latest->status() == DownloadStatus::failed) {
        co_return;
    }
    DownloadItem::Changes failed;
    failed.status = DownloadStatus::failed;
    failed.errorMessage = DownloadErrorMapper::from(failure).displayText();
    failed.clearCurrentPhase = true;
    const DownloadItem failedItem = latest->copyWith(failed);
    co_await _updateInOrder(failedItem);
}

void DownloadsNotifier::_acceptServiceUpdate(const DownloadItem& update) {
    if (_stopped || (update.id() && _cancelledIds.contains(*update.id()))) {
        return;
    }
    const std::optional<DownloadFields> fields = _replaceInList(update);
    if (fields && !*fields) {
        return;  // the listed copy, the same as this one, is written already or chained
    }
    // A progress line touches only the progress columns; anything else (or an item the list
    // does not hold) is written whole, in its turn.
    const bool progressOnly = fields && !(*fields & ~kProgressFields);
    _chainWrite(update, false, progressOnly);
}

QCoro::Task<bool> DownloadsNotifier::_restoreCancellationIfNeeded(std::optional<qint64> id) {
    if (!id || !_cancelledIds.remove(*id)) {
        co_return false;
    }
    const std::optional<DownloadItem> current = _findById(id);
    if (current && current->status() != DownloadStatus::cancelled) {
        const DownloadItem cancelled = cancelledCopy(*current);
        co_await _updateInOrder(cancelled);
    }
    co_return true;
}

QCoro::Task<> DownloadsNotifier::cancelDownload(DownloadItem item) {
    if (!item.id()) {
        co_return;
    }
    const qint64 id = *item.id();
    if (!_dropQueued(id)) {
        _cancelledIds.insert(id);
        co_await _runner.cancelDownloadDiscardingPartialFiles(id);
    }
    // Behind every progress write already chained, so none of them lands after it.
    const DownloadItem cancelled = cancelledCopy(item);
    co_await _updateInOrder(cancelled);
}

QCoro::Task<> DownloadsNotifier::retryDownload(DownloadItem item, YtDlpSettings settings) {
    if (!item.id()) {
        co_return;
    }
    _dropQueued(*item.id());
    const DownloadItem retryCopy = pendingCopy(item);
    co_await updateDownload(retryCopy);
    _queue.push_back({retryCopy, settings});
    _pumpQueue();
}

QCoro::Task<> DownloadsNotifier::deleteDownload(qint64 id) {
    try {
        const std::optional<DownloadItem> found = _findById(id);
        co_await database().deleteDownload(id);
        if (found) {
            co_await thumbnails().remove(QString::number(id), ThumbnailCacheScope::download, found->thumbnail());
        }
        _removeFromList(id);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to delete download"), AppLogger::describe(error));
        throw;
    }
}

bool DownloadsNotifier::_dropQueued(qint64 id) {
    const auto holds = [id](const QueuedDownload& entry) { return entry.item.id() == id; };
    std::erase_if(_stoppedEntries, holds);
    return std::erase_if(_queue, holds) > 0;
}

QList<qint64> DownloadsNotifier::_stopQueue() {
    _stopped = true;
    QList<qint64> ids;
    const auto collect = [&ids](const std::optional<qint64>& id) {
        if (id && !ids.contains(*id)) {
            ids.append(*id);
        }
    };
    // The turn under way goes back too, unless the user's cancel is what ends it.
    const std::optional<qint64> turnId = _turnEntry ? _turnEntry->item.id() : std::nullopt;
    if (_turnEntry && !(turnId && _cancelledIds.contains(*turnId))) {
        _stoppedEntries.push_back(*_turnEntry);
    }
    for (QueuedDownload& entry : _queue) {
        collect(entry.item.id());
        _stoppedEntries.push_back(std::move(entry));
    }
    _queue.clear();
    if (_loadState == LoadState::loaded) {
        for (const DownloadItem& item : std::as_const(_items)) {
            if (isUnfinished(item.status())) {
                collect(item.id());
            }
        }
    }
    return ids;
}

QCoro::Task<> DownloadsNotifier::stopForAppReset() {
    const QList<qint64> ids = _stopQueue();
    for (const qint64 id : ids) {
        _cancelledIds.insert(id);
    }
    for (const qint64 id : ids) {
        try {
            co_await _runner.cancelDownload(id);
        } catch (const std::exception& error) {
            AppLogger::warning(QStringLiteral("Could not stop download ") + QString::number(id) +
                                   QStringLiteral(" during app reset"),
                               AppLogger::describe(error));
        }
    }
    // Writers woken on the way may chain writes of their own: they land before the stop returns.
    co_await _waitForIdleChain();
    co_await database().flushScheduledWrites();
}

QCoro::Task<> DownloadsNotifier::resumeAfterStop() {
    if (!_stopped) {
        co_return;
    }
    const QPointer<DownloadsNotifier> alive(this);
    // The turn the stop ended records its own end first; the entries put back come after it.
    while (_pumping) {
        co_await firstSignal(this, &DownloadsNotifier::queueIdle, std::chrono::milliseconds(-1));
        if (!alive) {
            co_return;
        }
    }
    // With no turn under way, no id waits for the end of its turn any more.
    _cancelledIds.clear();
    QSet<qint64> queued;
    for (const QueuedDownload& entry : _queue) {
        queued.insert(entry.item.id().value_or(-1));
    }
    std::deque<QueuedDownload> resumed;
    std::vector<QCoro::Task<>> writes;
    for (const QueuedDownload& entry : std::exchange(_stoppedEntries, {})) {
        const std::optional<DownloadItem> current = _findById(entry.item.id());
        // Gone, finished, or queued again (by a retry meanwhile).
        if (!current || current->status() == DownloadStatus::completed || queued.contains(*current->id())) {
            continue;
        }
        queued.insert(*current->id());
        const DownloadItem waiting = pendingCopy(*current);
        if (current->status() != DownloadStatus::pending) {
            writes.push_back(_updateInOrder(waiting));  // chained now, ahead of whatever the user does next
        }
        resumed.push_back({waiting, entry.settings});
    }
    std::move(_queue.begin(), _queue.end(), std::back_inserter(resumed));
    _queue = std::move(resumed);
    for (QCoro::Task<>& write : writes) {
        try {
            co_await std::move(write);
        } catch (const std::exception&) {
            // logged by the write; its turn finds the item as it was
        }
        if (!alive) {
            co_return;
        }
    }
    _stopped = false;
    AppLogger::info(QStringLiteral("The download queue runs again"));
    _pumpQueue();
}

bool DownloadsNotifier::hasUnfinishedDownloads() const {
    if (!_queue.empty() || _pumping) {
        return true;
    }
    return std::any_of(_items.cbegin(), _items.cend(), [](const DownloadItem& item) { return isUnfinished(item.status()); });
}

QCoro::Task<> DownloadsNotifier::stopForQuit(std::chrono::milliseconds limit) {
    _stopQueue();
    QList<DownloadItem> unfinished;
    if (_loadState == LoadState::loaded) {
        for (const DownloadItem& item : std::as_const(_items)) {
            if (item.id() && isUnfinished(item.status())) {
                unfinished.append(item);
            }
        }
    }
    for (const DownloadItem& item : std::as_const(unfinished)) {
        const qint64 id = *item.id();
        _cancelledIds.insert(id);
        try {
            co_await _runner.cancelDownload(id);
        } catch (const std::exception& error) {
            AppLogger::warning(QStringLiteral("Could not stop download ") + QString::number(id) +
                                   QStringLiteral(" before quitting"),
                               AppLogger::describe(error));
        }
        try {
            const DownloadItem cancelled = cancelledCopy(item);
            co_await _updateInOrder(cancelled);
        } catch (const std::exception&) {
            // logged by the write itself; the other downloads are still stopped
        }
    }
    // The turn under way ends once the engine has seen its processes go.
    if (_pumping) {
        const bool ended = co_await firstSignal(this, &DownloadsNotifier::queueIdle, limit);
        if (!ended) {
            AppLogger::warning(QStringLiteral("The running download did not stop in time before quitting"));
        }
    }
    // Writers woken on the way may chain writes of their own: they land before the stop returns.
    co_await _waitForIdleChain();
    co_await database().flushScheduledWrites();
}

quint64 DownloadsNotifier::_chainWrite(const DownloadItem& item, bool awaited, bool progressOnly) {
    const quint64 ticket = _nextTicket++;
    if (awaited) {
        _awaitedTickets.insert(ticket);
    }
    _pendingWrites.push_back({ticket, item, progressOnly});
    if (!_draining) {
        _drainChain();
    }
    return ticket;
}

QCoro::Task<> DownloadsNotifier::_drainChain() {
    // Every wake-up below runs waiters at once, and a waiter may end the notifier's life (the
    // program stops the queue and then lets the holders go): past each one, nothing of `this` is
    // touched unless it is still there.
    const QPointer<DownloadsNotifier> self(this);
    _draining = true;
    while (!_pendingWrites.empty()) {
        PendingWrite write = std::move(_pendingWrites.front());
        const quint64 ticket = write.ticket;
        _pendingWrites.pop_front();
        std::exception_ptr failure;
        try {
            if (write.progressOnly) {
                database().scheduleProgressWrite(write.item);
            } else {
                co_await database().updateDownload(write.item);
            }
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        if (failure) {
            if (_awaitedTickets.contains(ticket)) {
                _writeFailures.insert(ticket, failure);
            } else {
                AppLogger::error(QStringLiteral("Failed to persist a download progress update"),
                                 AppLogger::describe(failure));
            }
        }
        _awaitedTickets.remove(ticket);
        _writtenTicket = ticket;
        emit writesLanded();
        if (!self) {
            co_return;
        }
    }
    _draining = false;
    _tellIfChainIdle();
}

void DownloadsNotifier::_tellIfChainIdle() {
    if (_chainIdle()) {
        emit writeChainIdle();
    }
}

QCoro::Task<> DownloadsNotifier::_waitForIdleChain() {
    while (!_chainIdle()) {
        co_await firstSignal(this, &DownloadsNotifier::writeChainIdle, std::chrono::milliseconds(-1));
    }
}

QCoro::Task<> DownloadsNotifier::_waitForWrite(quint64 ticket) {
    while (_writtenTicket < ticket) {
        co_await firstSignal(this, &DownloadsNotifier::writesLanded, std::chrono::milliseconds(-1));
    }
}
