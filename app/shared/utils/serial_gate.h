#pragma once

#include "shared/utils/run_signal.h"

#include <memory>

#include <qcoro/qcorotask.h>

// Lets one asynchronous section run at a time: `enter` waits until no other holder is inside and
// gives a pass that leaves the section when it is dropped. Installs of one tool go through one
// gate so that two of them never replace the same files at once.
//
// Callers enter in the order they called: a pass that is dropped goes straight to the longest
// waiting caller, so one that arrives while that waiter has yet to resume finds the section
// taken and queues behind it.
class SerialGate {
public:
    class Pass {
    public:
        Pass(Pass&& other) noexcept;
        Pass& operator=(Pass&&) = delete;
        Pass(const Pass&) = delete;
        ~Pass();

    private:
        friend class SerialGate;
        struct State;
        explicit Pass(std::shared_ptr<State> state);
        std::shared_ptr<State> _state;
    };

    SerialGate();
    QCoro::Task<Pass> enter();
    bool busy() const;

private:
    std::shared_ptr<Pass::State> _state;
};
