#pragma once

#include "shared/models/download_item.h"
#include "shared/utils/run_signal.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <deque>
#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

class DatabaseService;

// The download queue's database writes, written one after the other in the order they came:
// tickets are handed out in order and written in that order, so that no progress line lands
// after the change that ended its download. A writer that waits for its write puts the item in
// the list once the write has landed.
class DownloadWriteChain : public QObject {
    Q_OBJECT

public:
    // `database` is where the writes go; `showWritten` puts an item whose write
    // has landed in the list.
    DownloadWriteChain(DatabaseService& database, std::function<void(const DownloadItem&)> showWritten,
                       QObject* parent = nullptr);

    // Writes `item` behind every write already chained, waits for it, then puts it in the list.
    // A failure is logged and passed on.
    QCoro::Task<> write(DownloadItem item);
    // Chains a write of `item` that nobody waits for: its failure is logged. A progress write
    // only hands the item to the database's progress writer when its turn comes.
    void chain(const DownloadItem& item, bool progressOnly);
    // Returns once the chain has nothing left to write and no writer still waits to put its
    // item in the list.
    QCoro::Task<> waitUntilIdle();

private:
    struct PendingWrite {
        quint64 ticket;
        DownloadItem item;
        bool progressOnly;
    };

    // Chains a write of `item` and gives its ticket; the failure of an awaited write is kept for
    // its waiter, any other is logged.
    quint64 chainWrite(const DownloadItem& item, bool awaited, bool progressOnly);
    QCoro::Task<> drain();
    QCoro::Task<> waitForWrite(quint64 ticket);
    bool isIdle() const { return !_draining && _pendingWrites.empty() && _listingWriters == 0; }
    // Tells the idle wait when the last write and the last waiting writer are done.
    void tellIfIdle();

    DatabaseService& _database;
    std::function<void(const DownloadItem&)> _showWritten;
    std::deque<PendingWrite> _pendingWrites;
    QHash<quint64, std::exception_ptr> _writeFailures;  // failed writes someone waits for
    QSet<quint64> _awaitedTickets;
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
