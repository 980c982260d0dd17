#include "shared/providers/coalesced_writer.h"

#include <qcoro/qcorosignal.h>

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
    const quint64 ticket = _started + 1;
    _dirty = true;
    _timer.start();
    while (true) {
        const auto [ok, serial] = co_await qCoro(this, &CoalescedWriter::written);
        if (serial >= ticket) {
            co_return ok;
        }
    }
}

QCoro::Task<> CoalescedWriter::drain() {
    _writing = true;
    while (_dirty && !_timer.isActive()) {
        _dirty = false;
        const quint64 serial = ++_started;
        const bool ok = co_await _write();
        emit written(ok, serial);
    }
    // A change that came during the last write is written when its quiet period ends.
    _writing = false;
}
