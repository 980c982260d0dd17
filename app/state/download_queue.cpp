#include "state/download_queue.h"

#include "services/database/database_service.h"
#include "services/downloader/download_error_mapper.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/media_url_classifier.h"
#include "shared/utils/signal_wait.h"
#include "state/app_closed_text.h"
#include "state/download_claims.h"
#include "state/download_library_filter.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"

#include <QPointer>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

DownloadItem cancelledCopy(const DownloadItem& item) {
    DownloadItem::Changes changes;
    changes.status = DownloadStatus::cancelled;
    changes.errorMessage = QStringLiteral("Download cancelled by user.");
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

DownloadQueue::DownloadQueue(DownloadsNotifier& list, YouTubeAuthIssueNotifier& authIssues, DownloadRunner& runner,
                             DatabaseService& database, QObject* parent)
    : QObject(parent),
      _list(list),
      _authIssues(authIssues),
      _runner(runner),
      _database(database),
      _writes(
          database, [&list](const DownloadItem& item) { list.replaceInList(item); },
          [&list](qint64 id) { return list.findById(id); }) {}

QCoro::Task<DownloadItem> DownloadQueue::enqueueDownload(DownloadItem item, YtDlpSettings settings) {
    // The name of its file is decided once, when it is queued: every later run of it uses it.
    DownloadItem::Changes named;
    named.outputTemplate = settings.outputTemplate();
    const DownloadItem stored = co_await _list.addDownload(item.copyWith(named));
    _queue.push_back({stored, settings});
    pump();
    co_return stored;
}

QCoro::Task<> DownloadQueue::pump() {
    if (_pumping) {
        co_return;
    }
    _pumping = true;
    const QPointer<DownloadQueue> alive(this);
    while (!_queue.empty() && !_stopped) {
        _turnEntry = std::move(_queue.front());
        _queue.pop_front();
        std::exception_ptr escaped;
        try {
            co_await runTurn(*_turnEntry);
            // A turn is over once what its run reported is in the database.
            if (alive) {
                co_await _writes.waitUntilIdle();
            }
        } catch (...) {
            escaped = std::current_exception();
        }
        if (!alive) {
            co_return;  // the queue went while the turn settled
        }
        _turnEntry.reset();
        if (escaped) {
            // Only the turn's own database writes get here; nobody waits for the loop, so the
            // failure is logged and the loop starts again for the entries behind it.
            _pumping = false;
            emit idle();
            AppLogger::error(QStringLiteral("Queued download failed"), AppLogger::describe(escaped));
            if (!_queue.empty() && !_stopped) {
                pump();
            }
            co_return;
        }
    }
    _pumping = false;
    emit idle();
}

QCoro::Task<> DownloadQueue::runTurn(QueuedDownload entry) {
    const std::optional<DownloadItem> current = _list.findById(entry.item.id());
    if (current && current->status() == DownloadStatus::cancelled) {
        co_return;
    }
    const DownloadItem base = current ? *current : entry.item;
    const std::optional<qint64> id = base.id();
    _stoppableRun = id;
    std::exception_ptr failure;
    try {
        DownloadItem::Changes processing;
        processing.status = DownloadStatus::processing;
        processing.progress = 0;
        processing.currentPhase = QStringLiteral("Preparing");
        processing.clearErrorMessage = true;
        const DownloadItem processingCopy = base.copyWith(processing);
        try {
            co_await _writes.write(processingCopy);
        } catch (const std::exception& error) {
            // Nothing runs that the file would not show: the turn ends here, and says why.
            throw StateError(QStringLiteral("The download could not be recorded: ") + AppLogger::describe(error));
        }
        if (!_toolsInitialized) {
            co_await _runner.initialize();
            _toolsInitialized = true;
        }
        if (!id || !_cancelledIds.contains(*id)) {
            co_await _runner.startDownload(
                processingCopy, [this](const DownloadItem& update) { acceptServiceUpdate(update); }, entry.settings);
        }
        _stoppableRun.reset();
        restoreCancellationIfNeeded(id);
        co_return;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Queued download failed"), AppLogger::describe(error));
        failure = std::current_exception();
    }
    _stoppableRun.reset();
    if (_stopped) {
        co_return;
    }
    if (MediaUrlClassifier::isYouTubeUrl(entry.item.url()) &&
        DownloadErrorMapper::isYouTubeAuthenticationError(failure)) {
        _authIssues.report(DownloadErrorMapper::from(failure).displayText());
    }
    if (restoreCancellationIfNeeded(id)) {
        co_return;
    }
    // A Retry accepted while the run still ended (after it had reported its failure) has queued
    // the download again: its own turn comes next.
    const std::optional<DownloadItem> latest = _list.findById(id);
    if (!latest || isQueued(*id) || latest->status() == DownloadStatus::completed ||
        latest->status() == DownloadStatus::cancelled || latest->status() == DownloadStatus::failed) {
        co_return;
    }
    DownloadItem::Changes failed;
    failed.status = DownloadStatus::failed;
    failed.errorMessage = DownloadErrorMapper::from(failure).displayText();
    failed.clearCurrentPhase = true;
    showTurnEnd(latest->copyWith(failed));
}

void DownloadQueue::showTurnEnd(const DownloadItem& ended) {
    _list.replaceInList(ended);
    _writes.chain(ended, false);
}

void DownloadQueue::acceptServiceUpdate(const DownloadItem& update) {
    if (_stopped || (update.id() && _cancelledIds.contains(*update.id()))) {
        return;
    }
    const std::optional<DownloadFields> fields = _list.replaceInList(update);
    if (fields && !*fields) {
        return;  // the listed copy, the same as this one, is written already or chained
    }
    // A progress line touches only the progress columns; anything else (or an item the list
    // does not hold) is written whole, in its turn.
    const bool progressOnly = fields && !(*fields & ~kProgressFields);
    _writes.chain(update, progressOnly);
    if (update.status() == DownloadStatus::completed) {
        releaseClaimsOnFilesOf(update);
    }
}

void DownloadQueue::releaseClaimsOnFilesOf(const DownloadItem& owner) {
    for (const DownloadItem& released : DownloadClaims::releasedBy(owner, _list.items())) {
        AppLogger::info(QStringLiteral("Download %1 no longer names the files download %2 saved anew")
                            .arg(released.id().value_or(0))
                            .arg(owner.id().value_or(0)));
        _list.replaceInList(released);
        _writes.chain(released, false);
    }
}

bool DownloadQueue::restoreCancellationIfNeeded(std::optional<qint64> id) {
    if (!id || !_cancelledIds.remove(*id)) {
        return false;
    }
    // A Retry pressed while the cancelled run was still ending has queued the download again:
    // that is the user's last word, and its own turn comes next.
    if (isQueued(*id)) {
        return true;
    }
    // The quit's record may still be on its way to the list: a cancel written now would land
    // over it.
    if (_closedByQuit.contains(*id)) {
        return true;
    }
    const std::optional<DownloadItem> current = _list.findById(id);
    if (current && current->status() != DownloadStatus::cancelled) {
        showTurnEnd(cancelledCopy(*current));
    }
    return true;
}

QCoro::Task<bool> DownloadQueue::cancelDownload(DownloadItem item) {
    if (!item.id()) {
        co_return false;
    }
    const qint64 id = *item.id();
    const bool wasQueued = dropQueued(id);
    // A Retry still writing the download back as waiting does not queue it any more.
    const bool wasRetrying = _retrying.remove(id) > 0;
    const bool running = _stoppableRun == id;
    // As the list has the download now, not as the caller saw it ("Cancel all" works through the
    // downloads as they were when it was pressed): one that has ended stays as it ended.
    const std::optional<DownloadItem> current = _list.findById(id);
    if (!running && !wasQueued && !wasRetrying && !(current && DownloadLibrary::isActive(current->status()))) {
        co_return false;
    }
    // What runs is stopped, whatever else was waiting for it. Only a turn still before the end of
    // its run takes the id back, so no other id is kept for a turn that will not come.
    if (running) {
        _cancelledIds.insert(id);
        co_await _runner.cancelDownloadDiscardingPartialFiles(id);
    }
    // As the list has it now, behind every progress write already chained, so none of them lands
    // after it.
    const DownloadItem cancelled = cancelledCopy(_list.findById(id).value_or(item));
    co_await _writes.write(cancelled);
    co_return true;
}

QCoro::Task<bool> DownloadQueue::retryDownload(DownloadItem item, YtDlpSettings settings) {
    // As the list has the download now: the caller's copy may be older (a "Retry all" works
    // through the downloads as they were when it was pressed).
    const std::optional<DownloadItem> current = _list.findById(item.id());
    if (!current || (current->status() != DownloadStatus::failed && current->status() != DownloadStatus::cancelled)) {
        co_return false;  // queued, under way or finished meanwhile
    }
    const qint64 id = *current->id();
    dropQueued(id);
    // Every run of a download names its file as the first one did; a download stored before the
    // name was kept keeps the one this Retry gives it.
    const QString outputTemplate = current->outputTemplate().value_or(settings.outputTemplate());
    YtDlpSettings::Changes named;
    named.outputTemplate = outputTemplate;
    settings = settings.copyWith(named);
    DownloadItem::Changes recorded;
    recorded.outputTemplate = outputTemplate;
    const DownloadItem retryCopy = pendingCopy(*current).copyWith(recorded);
    // Counted as queued from now on: a cancelled turn that ends while the item is written back
    // as waiting must not take it back. A press that comes meanwhile takes this one's place.
    const quint64 press = ++_retryPresses;
    _retrying.insert(id, press);
    const QPointer<DownloadQueue> alive(this);
    try {
        // Behind the writes chained before it (the end of a cancelled turn among them), so that
        // the user's last word is the last in the list as in the database.
        co_await _writes.write(retryCopy);
    } catch (...) {
        if (alive && _retrying.value(id) == press) {
            _retrying.remove(id);
        }
        throw;
    }
    if (!alive || _retrying.value(id) != press) {
        co_return true;  // the last press decides: a later Retry queues it, a Cancel keeps it off
    }
    _retrying.remove(id);
    _queue.push_back({retryCopy, settings});
    pump();
    co_return true;
}

bool DownloadQueue::isQueued(qint64 id) const {
    return _retrying.contains(id) || std::any_of(_queue.cbegin(), _queue.cend(),
                                                 [id](const QueuedDownload& entry) { return entry.item.id() == id; });
}

bool DownloadQueue::dropQueued(qint64 id) {
    const auto holds = [id](const QueuedDownload& entry) { return entry.item.id() == id; };
    const bool keptAside = std::erase_if(_stoppedEntries, holds) > 0;
    return std::erase_if(_queue, holds) > 0 || keptAside;
}

QCoro::Task<QList<qint64>> DownloadQueue::stopQueue() {
    _stopped = true;
    ++_stops;
    // An undo under way is writing its downloads back as waiting: this stop comes after it and
    // takes them all off the queue again once those writes have landed.
    const QPointer<DownloadQueue> alive(this);
    while (_undoing) {
        co_await firstSignal(this, &DownloadQueue::undoEnded, std::chrono::milliseconds(-1));
        if (!alive) {
            co_return {};
        }
    }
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
    for (const DownloadItem& item : _list.unfinishedDownloads()) {
        collect(item.id());
    }
    co_return ids;
}

QCoro::Task<> DownloadQueue::stopForAppReset() {
    const QPointer<DownloadQueue> alive(this);
    const QList<qint64> ids = co_await stopQueue();
    if (!alive) {
        co_return;
    }
    for (const qint64 id : ids) {
        _cancelledIds.insert(id);
    }
    for (const qint64 id : ids) {
        try {
            co_await _runner.cancelDownload(id);
        } catch (const std::exception& error) {
            AppLogger::warning(
                QStringLiteral("Could not stop download ") + QString::number(id) + QStringLiteral(" during app reset"),
                AppLogger::describe(error));
        }
    }
    // Writers woken on the way may chain writes of their own: they land before the stop returns.
    co_await _writes.waitUntilIdle();
    co_await _database.flushScheduledWrites();
}

QCoro::Task<> DownloadQueue::resumeAfterStop() {
    if (!_stopped || _undoing) {
        co_return;
    }
    const quint64 undone = _stops;
    const QPointer<DownloadQueue> alive(this);
    // The turn the stop ended records its own end first; the entries put back come after it.
    while (_pumping) {
        co_await firstSignal(this, &DownloadQueue::idle, std::chrono::milliseconds(-1));
        if (!alive) {
            co_return;
        }
    }
    // A later stop (a quit while a failed install is undone) wins.
    if (_stops != undone || _undoing) {
        co_return;
    }
    _undoing = true;
    // With no turn under way, no id waits for the end of its turn any more.
    _cancelledIds.clear();
    _closedByQuit.clear();
    QSet<qint64> queued;
    for (const QueuedDownload& entry : _queue) {
        queued.insert(entry.item.id().value_or(-1));
    }
    std::deque<QueuedDownload> resumed;
    std::vector<QCoro::Task<>> writes;
    for (const QueuedDownload& entry : std::exchange(_stoppedEntries, {})) {
        const std::optional<DownloadItem> current = _list.findById(entry.item.id());
        // Gone, finished, or queued again (by a retry meanwhile).
        if (!current || current->status() == DownloadStatus::completed || queued.contains(*current->id())) {
            continue;
        }
        queued.insert(*current->id());
        const DownloadItem waiting = pendingCopy(*current);
        if (current->status() != DownloadStatus::pending) {
            writes.push_back(_writes.write(waiting));  // chained now, ahead of whatever the user does next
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
    _undoing = false;
    emit undoEnded();
    if (_stops != undone) {
        co_return;
    }
    _stopped = false;
    AppLogger::info(QStringLiteral("The download queue runs again"));
    pump();
}

bool DownloadQueue::hasUnfinishedDownloads() const {
    return !_queue.empty() || _pumping || !_list.unfinishedDownloads().isEmpty();
}

QCoro::Task<> DownloadQueue::stopForQuit(std::chrono::milliseconds limit) {
    const QPointer<DownloadQueue> alive(this);
    co_await stopQueue();
    if (!alive) {
        co_return;
    }
    const std::optional<qint64> turnId = _turnEntry ? _turnEntry->item.id() : std::nullopt;
    QList<DownloadItem> unfinished;
    for (const DownloadItem& item : _list.unfinishedDownloads()) {
        if (item.id()) {
            unfinished.append(item);
        }
    }
    for (const DownloadItem& item : std::as_const(unfinished)) {
        const qint64 id = *item.id();
        _cancelledIds.insert(id);
        _closedByQuit.insert(id);
        try {
            co_await _runner.cancelDownload(id);
        } catch (const std::exception& error) {
            AppLogger::warning(
                QStringLiteral("Could not stop download ") + QString::number(id) + QStringLiteral(" before quitting"),
                AppLogger::describe(error));
        }
        try {
            const DownloadItem closed = appClosedCopy(item);
            co_await _writes.write(closed);
        } catch (const std::exception&) {
            // logged by the write itself; the other downloads are still stopped
        }
    }
    // The turn under way ends once the engine has seen its processes go.
    if (_pumping) {
        const bool ended = co_await firstSignal(this, &DownloadQueue::idle, limit);
        if (!ended) {
            AppLogger::warning(QStringLiteral("The running download did not stop in time before quitting"));
        }
    }
    // The engine records the end of the run it was asked to stop as its own cancel: the quit's
    // word goes over it.
    if (const std::optional<DownloadItem> ended = _list.findById(turnId);
        ended && ended->status() == DownloadStatus::failed && ended->errorMessage() == appClosedText()) {
        try {
            co_await _writes.write(*ended);
        } catch (const std::exception&) {
            // logged by the write itself
        }
    }
    // A record the database refused earlier gets its last try before the program ends.
    _writes.rewriteRefused();
    // Writers woken on the way may chain writes of their own: they land before the stop returns.
    co_await _writes.waitUntilIdle();
    co_await _database.flushScheduledWrites();
}
