#include "shared/providers/coalesced_writer.h"

#include "shared/utils/signal_wait.h"

CoalescedWriter::CoalescedWriter(Write write, std::chrono::milliseconds quietPeriod, QObject* parent)
    : QObject(parent), _write(std::move(write)) {
    _timer.setSingleShot(true);
    _timer.setInterval(quietPeriod);
    connect(&_timer, &QTimer::timeout, this, [this] {
        if (!_writing) {
            drain();
        }
    });
}

QCoro::Task<bool> CoalescedWriter::request() {
    // The first write to start from now on carries this request's state.
    if (!_next) {
        _next = std::make_shared<Outcome>();
    }
    const std::shared_ptr<Outcome> outcome = _next;
    _dirty = true;
    _timer.start();
    while (!outcome->done) {
        co_await firstSignal(&outcome->finished, &RunSignal::fired, std::chrono::milliseconds(-1));
    }
    co_return outcome->ok;
}

QCoro::Task<> CoalescedWriter::drain() {
    _writing = true;
    while (_dirty && !_timer.isActive()) {
        _dirty = false;
        const std::shared_ptr<Outcome> outcome = std::exchange(_next, nullptr);
        const bool ok = co_await _write();
        if (outcome) {
            outcome->ok = ok;
            outcome->done = true;
            emit outcome->finished.fired();
        }
    }
    // A change that came during the last write is written when its quiet period ends.
    _writing = false;
}
