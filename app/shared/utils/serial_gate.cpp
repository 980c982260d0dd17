#include "shared/utils/serial_gate.h"

#include "shared/utils/signal_wait.h"

struct SerialGate::Pass::State {
    RunSignal released;
    bool inside = false;
};

SerialGate::Pass::Pass(std::shared_ptr<State> state) : _state(std::move(state)) {}

SerialGate::Pass::Pass(Pass&& other) noexcept : _state(std::move(other._state)) {}

SerialGate::Pass::~Pass() {
    if (_state) {
        _state->inside = false;
        emit _state->released.fired();
    }
}

SerialGate::SerialGate() : _state(std::make_shared<Pass::State>()) {}

QCoro::Task<SerialGate::Pass> SerialGate::enter() {
    const std::shared_ptr<Pass::State> state = _state;
    while (state->inside) {
        co_await firstSignal(&state->released, &RunSignal::fired, std::chrono::milliseconds(-1));
    }
    state->inside = true;
    co_return Pass(state);
}

bool SerialGate::busy() const {
    return _state->inside;
}
