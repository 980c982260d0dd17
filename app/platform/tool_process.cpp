#include "platform/tool_process.h"

#include "platform/child_process_tree.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/signal_wait.h"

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

QCoro::Task<Result> run(QString program, QStringList arguments, std::optional<std::chrono::milliseconds> limit,
                        std::optional<QProcessEnvironment> environment) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (environment) {
        process.setProcessEnvironment(*environment);
    }
    ChildProcessTree tree(process);
    const bool started = co_await start(process);
    if (!started) {
        throw ProcessError(process.errorString(), program, arguments);
    }
    tree.adopt();
    const bool finished = co_await waitForEnd(process, limit);
    if (!finished) {
        // The tool and whatever it started: no stray copy of a hung tool stays behind.
        tree.kill();
        co_await waitForEnd(process, std::chrono::seconds(2));
        throw TimeoutError(QStringLiteral("%1 did not finish within %2 s")
                               .arg(program)
                               .arg(static_cast<double>(limit->count()) / 1000.0));
    }
    Result result;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    co_return result;
}

}  // namespace ToolProcess
