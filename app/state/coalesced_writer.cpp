#include "state/coalesced_writer.h"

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
    _timer.start();
    co_return co_await outcomeOf(outcome);
}

QCoro::Task<bool> CoalescedWriter::outcomeOf(std::shared_ptr<Outcome> outcome) {
    while (!outcome->done) {
        co_await firstSignal(&outcome->finished, &RunSignal::fired, std::chrono::milliseconds(-1));
    }
    co_return outcome->ok;
}

QCoro::Task<bool> CoalescedWriter::flush() {
    // The last write asked for: the pending one, else the one under way.
    const std::shared_ptr<Outcome> last = _next ? _next : _current;
    if (!last) {
        co_return true;
    }
    _timer.stop();
    if (!_writing) {
        drain();
    }
    co_return co_await outcomeOf(last);
}

QCoro::Task<> CoalescedWriter::drain() {
    _writing = true;
    while (_next && !_timer.isActive()) {
        _current = std::exchange(_next, nullptr);
        const bool ok = co_await _write();
        const std::shared_ptr<Outcome> outcome = std::exchange(_current, nullptr);
        outcome->ok = ok;
        outcome->done = true;
        emit outcome->finished.fired();
    }
    // A change that came during the last write is written when its quiet period ends.
    _writing = false;
}
