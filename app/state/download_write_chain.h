#pragma once

#include "shared/models/download_item.h"
#include "shared/utils/run_signal.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class DatabaseService;

// The download queue's database writes, written one after the other in the order they came:
// tickets are handed out in order and written in that order, so that no progress line lands
// after the change that ended its download. A writer that waits for its write puts the item in
// the list once the write has landed.
//
// A write the database refuses (another program holds its lock, the disk fails) leaves the file
// behind the list: the download is written again, as the list shows it then, ahead of the next
// write chained, until a write of it lands. When no write comes, the chain tries again on its own,
// after a pause that grows while the database keeps refusing.
class DownloadWriteChain : public QObject {
    Q_OBJECT

public:
    // The listed copy of the download with an id; nothing once the list no longer holds it.
    using ListedCopy = std::function<std::optional<DownloadItem>(qint64)>;

    // `database` is where the writes go; `showWritten` puts an item whose write has landed in the
    // list, and `listed` gives the list's copy of a download.
    DownloadWriteChain(DatabaseService& database, std::function<void(const DownloadItem&)> showWritten,
                       ListedCopy listed, QObject* parent = nullptr);

    // Writes `item` behind every write already chained, waits for it, then puts it in the list.
    // A failure is logged and passed on.
    QCoro::Task<> write(DownloadItem item);
    // Chains a write of `item` that nobody waits for: its failure is logged. A progress write
    // only hands the item to the database's progress writer when its turn comes.
    void chain(const DownloadItem& item, bool progressOnly);
    // Returns once the chain has nothing left to write and no writer still waits to put its
    // item in the list.
    QCoro::Task<> waitUntilIdle();
    // Writes again, now, every download whose record the database refused (before the program
    // ends, when the next try on its own would come too late).
    void rewriteRefused();

private:
    struct PendingWrite {
        quint64 ticket;
        DownloadItem item;
        bool progressOnly;
    };

    // Chains a write of `item` and gives its ticket; the failure of an awaited write is kept for
    // its waiter, any other is logged.
    quint64 chainWrite(const DownloadItem& item, bool awaited, bool progressOnly);
    // Chains the listed copy of each download the database refused a write of, unless a write of
    // its whole record is on its way already (the next write, of `nextWhole`, among them).
    void chainRefused(std::optional<qint64> nextWhole);
    // Notes whether the database took a write of a download's whole record.
    void noteWholeWrite(const DownloadItem& item, bool landed);
    QCoro::Task<> drain();
    QCoro::Task<> waitForWrite(quint64 ticket);
    bool isIdle() const { return !_draining && _pendingWrites.empty() && _listingWriters == 0; }
    // Once the chain has drained: the next try of the refused records comes after the pause, or
    // none while every record has landed.
    void scheduleRewrite();
    // Tells the idle wait when the last write and the last waiting writer are done.
    void tellIfIdle();

    DatabaseService& _database;
    std::function<void(const DownloadItem&)> _showWritten;
    ListedCopy _listed;
    std::deque<PendingWrite> _pendingWrites;
    QHash<quint64, std::exception_ptr> _writeFailures;  // failed writes someone waits for
    QSet<quint64> _awaitedTickets;
    // Downloads a write of which the database refused, with none landed since, in that order.
    QList<qint64> _refused;
    QTimer _rewriteTimer;
    std::chrono::milliseconds _rewritePause;
    quint64 _nextTicket = 1;
    quint64 _writtenTicket = 0;
    bool _draining = false;
    // Writers between chaining their write and putting its item in the list. A landed write
    // wakes its writer only on a later turn of the event loop: until then the list lacks it.
    int _listingWriters = 0;
    // A chained write has landed: wakes the writers that wait for theirs.
    RunSignal _writesLanded;
    // The chain has fallen idle: ends the idle wait.
    RunSignal _fellIdle;
};
