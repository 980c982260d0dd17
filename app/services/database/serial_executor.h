#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <functional>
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
        QFuture<Outcome> future = QtConcurrent::run(&_pool, [job = std::move(job)]() {
            Outcome outcome;
            try {
                if constexpr (std::is_void_v<T>) {
                    job();
                    outcome.value = true;
                } else {
                    outcome.value.emplace(job());
                }
            } catch (...) {
                outcome.failure = std::current_exception();
            }
            return outcome;
        });
        Outcome outcome = co_await future;
        if (outcome.failure) {
            std::rethrow_exception(outcome.failure);
        }
        if constexpr (!std::is_void_v<T>) {
            co_return std::move(*outcome.value);
        }
    }

private:
    QThreadPool _pool;
};
