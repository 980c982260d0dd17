/*
 * Runs one program as a coroutine, so the event loop goes on while it starts and works. Failing to
 * start or to finish throws; a crash or a non-zero exit code is returned in the Result for the
 * caller to judge.
 */
#include "services/downloader/tool_process.h"

#include "shared/utils/app_errors.h"

#include <QProcess>

#include <qcoro/qcoroprocess.h>

namespace ToolProcess {

QCoro::Task<Result> run(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // A tool that asks for input meets end of file at once instead of waiting until the limit.
    process.setStandardInputFile(QProcess::nullDevice());
    const bool started = co_await qCoro(process).start(QIODevice::ReadOnly);
    if (!started) {
        throw ProcessError(process.errorString(), program, arguments);
    }
    const bool finished = co_await qCoro(process).waitForFinished(limit);
    if (!finished) {
        process.kill();
        // Gives the killed process up to two seconds to end before the QProcess is destroyed.
        process.waitForFinished(2000);
        throw TimeoutError(QStringLiteral("%1 did not finish within %2 s")
                               .arg(program)
                               .arg(static_cast<double>(limit.count()) / 1000.0));
    }
    Result result;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    // The exit code means something only after a normal exit.
    result.exitCode = result.crashed ? -1 : process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    co_return result;
}

}  // namespace ToolProcess
