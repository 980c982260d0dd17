#pragma once

#include "jarvel/host_value.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace jarvel {

// A deferred value: completes once, later, with a value or a failure (the failure is itself a host
// value: a JSError, a value a script rejected with, or a HostFailure). Listeners run on the event
// loop of the thread that settles it, never inside the call that settles it, so a script promise
// that settles one never sees host code re-entered from inside its job.
class JsFuture : public std::enable_shared_from_this<JsFuture> {
public:
    struct Outcome {
        HostValue value;
        bool failed = false;
    };

    static std::shared_ptr<JsFuture> create();

    bool isCompleted() const { return outcome_.has_value(); }
    // Both do nothing when the future is complete already.
    void complete(HostValue value);
    void fail(HostValue failure);
    void onSettled(std::function<void(const Outcome&)> listener);

    // co_await future->settled(): the value, or the failure thrown (see throwValue).
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<JsFuture> future) : future_(std::move(future)) {}
        bool await_ready() const { return future_->isCompleted(); }
        void await_suspend(std::coroutine_handle<> waiting);
        HostValue await_resume() const;

    private:
        std::shared_ptr<JsFuture> future_;
    };
    Awaiter settled() { return Awaiter(shared_from_this()); }

private:
    JsFuture() = default;
    void settle(Outcome outcome);

    std::optional<Outcome> outcome_;
    std::vector<std::function<void(const Outcome&)>> listeners_;
};

using JsFuturePtr = std::shared_ptr<JsFuture>;

}  // namespace jarvel
