#pragma once

#include "shared/utils/run_signal.h"
#include "shared/utils/signal_wait.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// One asynchronous run that concurrent callers share: the first caller starts it, callers that
// arrive while it is under way await the same result, and the next caller after its end starts
// a new run. Used for first-run installs, which must not copy the same files twice at once.
template <typename T>
class SharedRun {
public:
    SharedRun() : _slot(std::make_shared<std::shared_ptr<State>>()) {}

    bool pending() const { return static_cast<bool>(*_slot); }

    QCoro::Task<T> join(std::function<QCoro::Task<T>()> start) {
        std::shared_ptr<State> state = *_slot;
        if (!state) {
            state = std::make_shared<State>();
            *_slot = state;
            drive(_slot, state, start());  // may already have ended here
        }
        while (!state->done) {
            co_await firstSignal(&state->signal, &RunSignal::fired, std::chrono::milliseconds(-1));
        }
        if (state->failure) {
            std::rethrow_exception(state->failure);
        }
        co_return T(*state->result);  // a copy: QCoro would move from the shared lvalue
    }

private:
    struct State {
        RunSignal signal;
        std::optional<T> result;
        std::exception_ptr failure;
        bool done = false;
    };

    static QCoro::Task<> drive(std::shared_ptr<std::shared_ptr<State>> slot, std::shared_ptr<State> state,
                               QCoro::Task<T> work) {
        try {
            state->result.emplace(co_await std::move(work));
        } catch (...) {
            state->failure = std::current_exception();
        }
        state->done = true;
        if (*slot == state) {  // only when it still names this run
            slot->reset();
        }
        emit state->signal.fired();
    }

    std::shared_ptr<std::shared_ptr<State>> _slot;
};
