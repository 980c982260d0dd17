#pragma once

#include "shared/utils/run_signal.h"

#include <QObject>
#include <QTimer>

#include <chrono>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

// Waits for the first emission of `signal` by `sender`, or for `limit` to pass (a negative limit
// waits without end), and gives true when the signal came. The sender's destruction ends the
// wait too. However often the sender fires before the waiter runs again, the waiter is resumed
// exactly once (QCoro's own signal wait would resume it once per queued emission).
template <typename Sender, typename Signal>
QCoro::Task<bool> firstSignal(Sender* sender, Signal signal, std::chrono::milliseconds limit) {
    RunSignal wake;
    bool fired = false;
    bool done = false;
    const auto finish = [&wake, &fired, &done](bool byFiring) {
        if (!done) {
            done = true;
            fired = byFiring;
            emit wake.fired();
        }
    };
    QObject::connect(sender, signal, &wake, [&finish] { finish(true); });
    QObject::connect(sender, &QObject::destroyed, &wake, [&finish] { finish(false); });
    QTimer timer;
    if (limit.count() >= 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &wake, [&finish] { finish(false); });
        timer.start(limit);
    }
    co_await qCoro(&wake, &RunSignal::fired);
    co_return fired;
}
