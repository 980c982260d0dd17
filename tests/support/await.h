#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace test_support {

// How many times its written length a test waits before it gives up. Limits are written for an
// idle machine; a loaded one (a parallel ctest run beside other builds, a small CI machine, the
// sanitizers) runs the programs and the event loop a test waits for several times slower. Every
// limit of a wait goes through `patient`: the waits below take theirs that way, and so do the
// time limits a test hands to the code it tries where that limit is only a margin. The factor is
// the build's TAVRANE_TEST_PATIENCE (tests/CMakeLists.txt, which scales ctest's limits by it too);
// the environment variable of that name (a number of 1 or more) overrides it for one run.
inline double patience() {
    static const double factor = [] {
        bool given = false;
        const double named = qEnvironmentVariable("TAVRANE_TEST_PATIENCE").toDouble(&given);
        return given && named >= 1 ? named : double(TAVRANE_TEST_PATIENCE);
    }();
    return factor;
}

inline std::chrono::milliseconds patient(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(std::llround(double(limit.count()) * patience()));
}

// Runs a coroutine to completion on the test's event loop and gives its result (or rethrows its
// failure). Throws AwaitTimeout when it has not finished within the limit (made patient), once the
// task has ended: a task left waiting would run on later into the objects of the test that gave
// up on it, and crash whichever test runs then. It is given the limit once more to end; a task
// that still has not ended stops the process there, with the reason, so the failure stays with
// the test that caused it.

class AwaitTimeout : public std::runtime_error {
public:
    AwaitTimeout() : std::runtime_error("the awaited task did not finish in time") {}
};

namespace detail {
// How many awaits have passed their limit in this process so far.
inline std::atomic<int> limitsPassed = 0;

template <typename T>
struct AwaitState {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr failure;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<> drive(std::shared_ptr<AwaitState<T>> state, QCoro::Task<T> task) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            state->value = true;
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->failure = std::current_exception();
    }
    state->done = true;
    if (state->loop) {
        state->loop->quit();
    }
}
}  // namespace detail

template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    auto state = std::make_shared<detail::AwaitState<T>>();
    auto driver = detail::drive<T>(state, std::move(task));
    const auto runUntilDoneOr = [&state](std::chrono::milliseconds wait) {
        if (state->done) {
            return;
        }
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(wait, &loop, &QEventLoop::quit);
        loop.exec();
        state->loop = nullptr;
    };
    runUntilDoneOr(patient(limit));
    if (!state->done) {
        ++detail::limitsPassed;
        std::fprintf(stderr, "The awaited task did not finish in %lld ms; waiting as long again for it to end.\n",
                     static_cast<long long>(patient(limit).count()));
        runUntilDoneOr(patient(limit));
        if (!state->done) {
            std::fprintf(stderr,
                         "The awaited task never ended: the process stops here, before it runs into the "
                         "objects of the test that gave up on it.\n");
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
        throw AwaitTimeout();
    }
    if (state->failure) {
        std::rethrow_exception(state->failure);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*state->value);
    }
}

// Spins the event loop until `condition` holds or the limit (made patient) passes; gives the
// condition's value. Objects deleted later go meanwhile, as in the program's running event loop
// (a test's own spins run at no loop level, where Qt would otherwise keep them).
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const std::chrono::milliseconds patientLimit = patient(limit);
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > patientLimit.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Runs the event loop until everything posted to it before this call has been handled (queued
// calls, zero timers, results that other threads have handed back): the point by which whatever
// those events set off in this thread has happened. False when the point is not reached in time.
inline bool drainPostedEvents(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return waitUntil([&reached] { return *reached; }, limit);
}

}  // namespace test_support
