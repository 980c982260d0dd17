#pragma once

#include "shared/utils/run_signal.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

// Persists a holder's state for a burst of changes (a slider being dragged, a text being
// typed) with one write after the burst instead of one per change. Writes run one at a time,
// in order, and each writes the state as it is when the write starts, so the last change is
// always the one that ends up stored. Before the program ends, `flush` stores what is pending
// without waiting for the quiet period.
class CoalescedWriter : public QObject {
    Q_OBJECT
public:
    using Write = std::function<QCoro::Task<bool>()>;

    CoalescedWriter(Write write, std::chrono::milliseconds quietPeriod, QObject* parent = nullptr);

    // Asks for the current state to be stored. Completes when a write that began after this
    // request has finished, with that write's result.
    QCoro::Task<bool> request();
    // Stores a pending change now rather than after the quiet period, and completes once every
    // change requested so far is stored: true when nothing was pending or that write succeeded.
    QCoro::Task<bool> flush();
    // Whether a change waits to be stored or a write is under way.
    bool isPending() const { return _next || _current; }

    void setQuietPeriod(std::chrono::milliseconds quietPeriod) { _timer.setInterval(quietPeriod); }

private:
    // The result of one write, shared by the requests that write carries.
    struct Outcome {
        RunSignal finished;
        bool done = false;
        bool ok = false;
    };

    QCoro::Task<> drain();
    static QCoro::Task<bool> outcomeOf(std::shared_ptr<Outcome> outcome);

    Write _write;
    QTimer _timer;
    bool _writing = false;
    // The outcome of the next write to start; requests made before it starts wait on it. Set
    // while a change waits to be stored.
    std::shared_ptr<Outcome> _next;
    // The outcome of the write under way, if any.
    std::shared_ptr<Outcome> _current;
};
