#include "shared/utils/serial_gate.h"

#include "shared/utils/signal_wait.h"

#include <deque>

namespace {

// One waiting caller: told by its signal once the section has been handed to it.
struct Waiter {
    RunSignal admitted;
    bool inside = false;
};

}  // namespace

struct SerialGate::Pass::State {
    bool inside = false;
    // Callers waiting, longest first. A caller that has gone (its task destroyed) leaves an
    // expired entry, which a hand-over passes by.
    std::deque<std::weak_ptr<Waiter>> waiting;

    // Gives the section to the longest waiting caller still there, or frees it.
    void handOver() {
        while (!waiting.empty()) {
            const std::shared_ptr<Waiter> next = waiting.front().lock();
            waiting.pop_front();
            if (next) {
                next->inside = true;
                emit next->admitted.fired();
                return;
            }
        }
        inside = false;
    }
};

SerialGate::Pass::Pass(std::shared_ptr<State> state) : _state(std::move(state)) {}

SerialGate::Pass::Pass(Pass&& other) noexcept : _state(std::move(other._state)) {}

SerialGate::Pass::~Pass() {
    if (_state) {
        _state->handOver();
    }
}

SerialGate::SerialGate() : _state(std::make_shared<Pass::State>()) {}

QCoro::Task<SerialGate::Pass> SerialGate::enter() {
    const std::shared_ptr<Pass::State> state = _state;
    if (!state->inside) {
        state->inside = true;
        co_return Pass(state);
    }
    const auto waiter = std::make_shared<Waiter>();
    state->waiting.push_back(waiter);
    // A caller that is let in but gone before it resumes passes the section on.
    struct Admission {
        std::shared_ptr<Pass::State> state;
        std::shared_ptr<Waiter> waiter;
        bool taken = false;
        ~Admission() {
            if (!taken && waiter->inside) {
                state->handOver();
            }
        }
    } admission{state, waiter};
    while (!waiter->inside) {
        co_await firstSignal(&waiter->admitted, &RunSignal::fired, std::chrono::milliseconds(-1));
    }
    admission.taken = true;
    co_return Pass(state);
}

bool SerialGate::busy() const {
    return _state->inside;
}
