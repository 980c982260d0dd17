#include "platform/tool_process.h"

#include "shared/utils/app_errors.h"

#include <qcoro/qcoroprocess.h>

namespace ToolProcess {

QCoro::Task<bool> start(QProcess& process) {
    process.start(QIODevice::ReadOnly);
    // A start failure is reported either at once or by the error signal; the short waits keep
    // the latter from waiting for the whole start time-out.
    while (process.state() == QProcess::Starting) {
        co_await qCoro(process).waitForStarted(std::chrono::milliseconds(50));
    }
    // A quick program may already have ended here; only a start failure counts as not started.
    co_return process.state() == QProcess::Running || process.error() != QProcess::FailedToStart;
}

QCoro::Task<bool> waitForEnd(QProcess& process, std::optional<std::chrono::milliseconds> limit) {
    // QCoro needs a finite wait; a wait without limit goes on in long slices until the end.
    constexpr std::chrono::hours slice{24};
    bool finished = false;
    do {
        finished = co_await qCoro(process).waitForFinished(limit.value_or(slice));
    } while (!finished && !limit && process.state() != QProcess::NotRunning);
    co_return finished || process.state() == QProcess::NotRunning;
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
    const bool started = co_await start(process);
    if (!started) {
        throw ProcessError(process.errorString(), program, arguments);
    }
    const bool finished = co_await waitForEnd(process, limit);
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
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
