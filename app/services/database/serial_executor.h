#pragma once

#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

// Runs jobs one at a time, in the order they were handed over, on one worker thread, and lets
// the UI thread await each job's result (or failure) without blocking its event loop.
class SerialExecutor {
public:
    SerialExecutor() {
        _pool.setMaxThreadCount(1);
        _pool.setExpiryTimeout(-1);
    }
    // Waits for every job handed over so far.
    ~SerialExecutor() { _pool.waitForDone(); }

    SerialExecutor(const SerialExecutor&) = delete;
    SerialExecutor& operator=(const SerialExecutor&) = delete;

    template <typename T>
    QCoro::Task<T> run(std::function<T()> job) {
        using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
        struct Outcome {
            std::optional<Value> value;
            std::exception_ptr failure;
        };
        // The result waits here and is moved out, never copied into the future's result store:
        // that store goes only when the awaiter's watcher is deleted later on the UI thread, so
        // a copy there would keep a large result (a whole history) alive until the next job is
        // running, and free it on the UI thread while the worker allocates the next one.
        auto outcome = std::make_shared<Outcome>();
        QFuture<void> future = QtConcurrent::run(&_pool, [job = std::move(job), outcome]() {
            try {
                if constexpr (std::is_void_v<T>) {
                    job();
                    outcome->value = true;
                } else {
                    outcome->value.emplace(job());
                }
            } catch (...) {
                outcome->failure = std::current_exception();
            }
        });
        ++_unsettled;
        co_await future;
        --_unsettled;
        if (outcome->failure) {
            std::rethrow_exception(outcome->failure);
        }
        if constexpr (!std::is_void_v<T>) {
            co_return std::move(*outcome->value);
        }
    }

    // Waits for every job handed over so far to end and its awaiter to resume. With none left to
    // wait for it ends at once, within the call: a wait with nothing to wait for gives the event
    // loop no turn, so what follows it happens as surely as it would without it.
    QCoro::Task<> waitForHandedOver() {
        if (_unsettled == 0) {
            co_return;
        }
        std::function<void()> nothing = [] {};
        co_await run<void>(std::move(nothing));  // runs, and resumes, after every job handed over before it
    }

private:
    QThreadPool _pool;
    // Jobs handed over whose awaiter has not resumed yet.
    int _unsettled = 0;
};
