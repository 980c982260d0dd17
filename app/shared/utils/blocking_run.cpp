#include "shared/utils/blocking_run.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

// Shared with the coroutine, which may outlive the wait.
struct BlockingRunState {
    bool done = false;
    QEventLoop* loop = nullptr;
};

QCoro::Task<> runAndReport(std::shared_ptr<BlockingRunState> state, QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        // The task's own failure handling has spoken; here only its end counts.
    }
    state->done = true;
    if (state->loop) {
        state->loop->quit();
    }
}

}  // namespace

bool runUntilDone(QCoro::Task<> task, std::chrono::milliseconds limit) {
    auto state = std::make_shared<BlockingRunState>();
    runAndReport(state, std::move(task));
    if (!state->done) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        state->loop = nullptr;
    }
    return state->done;
}
