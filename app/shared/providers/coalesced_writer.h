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
// always the one that ends up stored.
class CoalescedWriter : public QObject {
    Q_OBJECT
public:
    using Write = std::function<QCoro::Task<bool>()>;

    CoalescedWriter(Write write, std::chrono::milliseconds quietPeriod, QObject* parent = nullptr);

    // Asks for the current state to be stored. Completes when a write that began after this
    // request has finished, with that write's result.
    QCoro::Task<bool> request();

    void setQuietPeriod(std::chrono::milliseconds quietPeriod) { _timer.setInterval(quietPeriod); }

private:
    // The result of one write, shared by the requests that write carries.
    struct Outcome {
        RunSignal finished;
        bool done = false;
        bool ok = false;
    };

    QCoro::Task<> drain();

    Write _write;
    QTimer _timer;
    bool _dirty = false;
    bool _writing = false;
    // The outcome of the next write to start; requests made before it starts wait on it.
    std::shared_ptr<Outcome> _next;
};
