/*
 * Runs the database writes of downloads through a single loop and repeats whole-record writes that
 * failed. A new write goes to the back under the next ticket and starts the loop if none runs; a
 * writer that waits sleeps until the last written ticket reaches its own, then collects its
 * failure or shows its item. For a refused write only the id is kept, so that a repeat takes the
 * list's current copy. The queue, tickets and counters are shared without a lock.
 */
#include "state/download_write_chain.h"

#include "services/database/database_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/signal_wait.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;

// The first pause before the refused records are tried again, and the longest it grows to.
constexpr std::chrono::milliseconds kFirstRewritePause = 1s;
constexpr std::chrono::milliseconds kLongestRewritePause = 30s;

}  // namespace

DownloadWriteChain::DownloadWriteChain(DatabaseService& database, std::function<void(const DownloadItem&)> showWritten,
                                       ListedCopy listed, QObject* parent)
    : QObject(parent), _database(database), _showWritten(std::move(showWritten)), _listed(std::move(listed)) {
    _rewriteTimer.setSingleShot(true);
    _rewritePause = kFirstRewritePause;
    connect(&_rewriteTimer, &QTimer::timeout, this, &DownloadWriteChain::rewriteRefused);
}

// The writer is counted before its write is chained and until it resumes, so the chain does not
// pass for idle while a landed item is still missing from the list.
QCoro::Task<> DownloadWriteChain::write(DownloadItem item) {
    const QPointer<DownloadWriteChain> self(this);
    ++_listingWriters;
    const quint64 ticket = chainWrite(item, true, false);
    co_await waitForWrite(ticket);
    if (!self) {
        co_return;
    }
    --_listingWriters;
    // A null pointer means the write landed. After a failure the list keeps its old copy, and the
    // idle wait is told before the exception leaves.
    if (const std::exception_ptr failure = _writeFailures.take(ticket)) {
        AppLogger::error(QStringLiteral("Failed to update download"), AppLogger::describe(failure));
        tellIfIdle();
        std::rethrow_exception(failure);
    }
    _showWritten(item);
    tellIfIdle();
}

void DownloadWriteChain::chain(const DownloadItem& item, bool progressOnly) {
    chainWrite(item, false, progressOnly);
}

// Suppose id 7 was refused and the next ticket is 12. A progress write of id 9 first chains the
// listed copy of 7 as ticket 12 and then gets 13 itself. A whole write of 7 chains no extra copy,
// and 7 stays noted until that write lands. An id the list no longer holds is dropped.
void DownloadWriteChain::chainRefused(std::optional<qint64> nextWhole) {
    const auto wholeWriteComes = [&](qint64 id) {
        return nextWhole == id ||
               std::any_of(_pendingWrites.cbegin(), _pendingWrites.cend(),
                           [id](const PendingWrite& write) { return !write.progressOnly && write.item.id() == id; });
    };
    QList<qint64> refused;
    for (const qint64 id : std::exchange(_refused, {})) {
        if (wholeWriteComes(id)) {
            refused.append(id);  // that write lands, or is refused in its turn
        } else if (const std::optional<DownloadItem> listed = _listed(id)) {
            _pendingWrites.push_back({_nextTicket++, *listed, false});
        }
    }
    _refused = std::move(refused);
}

void DownloadWriteChain::rewriteRefused() {
    if (_refused.isEmpty()) {
        return;
    }
    const std::optional<qint64> nothingNext;
    chainRefused(nothingNext);
    // A loop already running picks up the new entries itself; a second one would break the order
    // of the writes.
    if (!_draining && !_pendingWrites.empty()) {
        drain();
    }
}

// While refusals last, the pauses run 1, 2, 4, 8, 16 and then 30 seconds, since 32 is cut to the
// longest. Once nothing is refused, the next refusal starts from 1 second again.
void DownloadWriteChain::scheduleRewrite() {
    if (_refused.isEmpty()) {
        _rewriteTimer.stop();
        _rewritePause = kFirstRewritePause;
        return;
    }
    _rewriteTimer.start(_rewritePause);
    _rewritePause = std::min(_rewritePause * 2, kLongestRewritePause);
}

void DownloadWriteChain::noteWholeWrite(const DownloadItem& item, bool landed) {
    if (!item.id()) {
        return;
    }
    if (landed) {
        _refused.removeAll(*item.id());
    } else if (!_refused.contains(*item.id())) {
        _refused.append(*item.id());
    }
}

quint64 DownloadWriteChain::chainWrite(const DownloadItem& item, bool awaited, bool progressOnly) {
    chainRefused(progressOnly ? std::nullopt : item.id());
    const quint64 ticket = _nextTicket++;
    // Marked before the loop starts, because drain runs at once up to its first suspension and may
    // have dealt with this write before it returns.
    if (awaited) {
        _awaitedTickets.insert(ticket);
    }
    _pendingWrites.push_back({ticket, item, progressOnly});
    if (!_draining) {
        drain();
    }
    return ticket;
}

QCoro::Task<> DownloadWriteChain::drain() {
    // Every wake-up below runs waiters at once, and a waiter may end the chain's life (the
    // program stops the queue and then lets the holders go): past each one, nothing of `this` is
    // touched unless it is still there.
    const QPointer<DownloadWriteChain> self(this);
    _draining = true;
    while (!_pendingWrites.empty()) {
        PendingWrite write = std::move(_pendingWrites.front());
        const quint64 ticket = write.ticket;
        _pendingWrites.pop_front();
        std::exception_ptr failure;
        try {
            if (write.progressOnly) {
                _database.scheduleProgressWrite(write.item);
            } else {
                co_await _database.updateDownload(write.item);
            }
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        // A failed progress write is not noted for a repeat; only whole records are.
        if (!write.progressOnly) {
            noteWholeWrite(write.item, !failure);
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
        // The ticket moves on after a failure too, or its waiter would never stop waiting. Tickets
        // are written in rising order, so this one number tells each waiter whether its write is
        // over.
        _writtenTicket = ticket;
        emit _writesLanded.fired();
        if (!self) {
            co_return;
        }
    }
    _draining = false;
    scheduleRewrite();
    tellIfIdle();
}

void DownloadWriteChain::tellIfIdle() {
    if (isIdle()) {
        emit _fellIdle.fired();
    }
}

// Both waits end when the chain goes with its queue: the wake-up that tells them so comes later,
// from the event loop, when there is no chain left to look at.
QCoro::Task<> DownloadWriteChain::waitUntilIdle() {
    const QPointer<DownloadWriteChain> self(this);
    while (!isIdle()) {
        co_await firstSignal(&_fellIdle, &RunSignal::fired, std::chrono::milliseconds(-1));
        if (!self) {
            co_return;
        }
    }
}

// Returns without waiting when the ticket was already written. A wake-up may be for an earlier
// ticket, hence the loop.
QCoro::Task<> DownloadWriteChain::waitForWrite(quint64 ticket) {
    const QPointer<DownloadWriteChain> self(this);
    while (_writtenTicket < ticket) {
        co_await firstSignal(&_writesLanded, &RunSignal::fired, std::chrono::milliseconds(-1));
        if (!self) {
            co_return;
        }
    }
}
