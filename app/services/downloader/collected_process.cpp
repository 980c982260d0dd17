#include "services/downloader/collected_process.h"

#include "services/downloader/engine_exceptions.h"

#include <QProcess>

#include <qcoro/qcoroprocess.h>

QCoro::Task<bool> startProcess(QProcess& process) {
    process.start(QIODevice::ReadOnly);
    // A start failure is reported either at once or by the error signal; the short waits keep
    // the latter from waiting for the whole start time-out.
    while (process.state() == QProcess::Starting) {
        co_await qCoro(process).waitForStarted(std::chrono::milliseconds(50));
    }
    // A quick program may already have ended here; only a start failure counts as not started.
    co_return process.state() == QProcess::Running || process.error() != QProcess::FailedToStart;
}

QCoro::Task<bool> waitForProcessEnd(QProcess& process, std::optional<std::chrono::milliseconds> limit) {
    // QCoro needs a finite wait; a wait without limit goes on in long slices until the end.
    constexpr std::chrono::hours slice{24};
    bool finished = false;
    do {
        finished = co_await qCoro(process).waitForFinished(limit.value_or(slice));
    } while (!finished && !limit && process.state() != QProcess::NotRunning);
    co_return finished || process.state() == QProcess::NotRunning;
}

QCoro::Task<CollectedOutput> runCollected(QString program, QStringList arguments,
                                          std::optional<QProcessEnvironment> environment,
                                          std::optional<std::chrono::milliseconds> limit) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (environment) {
        process.setProcessEnvironment(*environment);
    }
    if (!co_await startProcess(process)) {
        throw PlainException(program + QStringLiteral(" could not be started: ") + process.errorString());
    }
    if (!co_await waitForProcessEnd(process, limit)) {
        process.kill();
        process.waitForFinished(2000);
        throw PlainException(program + QStringLiteral(" did not finish within ") +
                             QString::number(limit->count() / 1000.0) + QStringLiteral(" s"));
    }
    CollectedOutput output;
    output.exitCode = process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    output.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    output.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    co_return output;
}
