#include "platform/tool_process.h"

#include "platform/child_process_tree.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/signal_wait.h"
#include "shared/utils/stop_request.h"

#include <QElapsedTimer>

namespace ToolProcess {

// Every wait here is our own one-shot signal wait: QCoro's timed process waits can resume a freed
// coroutine frame when the signal and the time-out land in one pass of the event loop.

QCoro::Task<bool> start(QProcess& process) {
    process.start(QIODevice::ReadOnly);
    // The state leaves Starting once the program runs, or at once when it cannot be started.
    while (process.state() == QProcess::Starting) {
        co_await firstSignal(&process, &QProcess::stateChanged, std::chrono::milliseconds(-1));
    }
    // A quick program may already have ended here; only a start failure counts as not started.
    co_return process.state() == QProcess::Running || process.error() != QProcess::FailedToStart;
}

QCoro::Task<bool> waitForEnd(QProcess& process, std::optional<std::chrono::milliseconds> limit) {
    if (process.state() != QProcess::NotRunning) {
        co_await firstSignal(&process, &QProcess::finished, limit.value_or(std::chrono::milliseconds(-1)));
    }
    co_return process.state() == QProcess::NotRunning;
}

QCoro::Task<Result> run(QString program, QStringList arguments, Bounds bounds,
                        std::optional<QProcessEnvironment> environment) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (environment) {
        process.setProcessEnvironment(*environment);
    }
    ChildProcessTree tree(process);
    Result result;
    bool overflowed = false;
    // Output is taken as it comes, so its size is known while the program still writes.
    const auto collect = [&] {
        result.standardOutput += process.readAllStandardOutput();
        result.standardError += process.readAllStandardError();
        overflowed =
            bounds.outputBytes && result.standardOutput.size() + result.standardError.size() > *bounds.outputBytes;
    };
    RunSignal wake;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &wake, [&] {
        collect();
        if (overflowed) {
            emit wake.fired();
        }
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, &wake, [&] {
        collect();
        if (overflowed) {
            emit wake.fired();
        }
    });
    QObject::connect(&process, &QProcess::finished, &wake, &RunSignal::fired);
    if (bounds.stop) {
        QObject::connect(bounds.stop, &StopRequest::stopRequested, &wake, &RunSignal::fired);
    }
    const auto stopped = [&bounds] { return bounds.stop && bounds.stop->requested(); };
    if (stopped()) {
        throw CancelledError(program + QStringLiteral(" was stopped before it started"));
    }
    const bool started = co_await start(process);
    if (!started) {
        throw ProcessError(process.errorString(), program, arguments);
    }
    tree.adopt();
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    while (process.state() != QProcess::NotRunning && !overflowed && !stopped()) {
        auto left = std::chrono::milliseconds(-1);
        if (bounds.time) {
            left = *bounds.time - std::chrono::milliseconds(clock.elapsed());
            if (left.count() <= 0) {
                timedOut = true;
                break;
            }
        }
        co_await firstSignal(&wake, &RunSignal::fired, left);
    }
    if (process.state() != QProcess::NotRunning) {
        // The tool and whatever it started: no stray copy of a hung tool stays behind.
        tree.kill();
        co_await waitForEnd(process, std::chrono::seconds(2));
        if (overflowed) {
            throw InputLimitError(QStringLiteral("%1 wrote more than %2 bytes of output, so it was stopped")
                                      .arg(program)
                                      .arg(*bounds.outputBytes));
        }
        if (timedOut) {
            throw TimeoutError(QStringLiteral("%1 did not finish within %2 s")
                                   .arg(program)
                                   .arg(static_cast<double>(bounds.time->count()) / 1000.0));
        }
        throw CancelledError(program + QStringLiteral(" was stopped"));
    }
    collect();
    if (overflowed) {
        throw InputLimitError(
            QStringLiteral("%1 wrote more than %2 bytes of output").arg(program).arg(*bounds.outputBytes));
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : process.exitCode();
    co_return result;
}

QCoro::Task<Result> run(QString program, QStringList arguments, std::optional<std::chrono::milliseconds> limit,
                        std::optional<QProcessEnvironment> environment) {
    const Bounds bounds{limit, std::nullopt, nullptr};
    co_return co_await run(std::move(program), std::move(arguments), bounds, std::move(environment));
}

}  // namespace ToolProcess
