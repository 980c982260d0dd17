#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

class StopRequest;

// Child processes of outside tools, awaited on the event loop.
namespace ToolProcess {

struct Result {
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Starts `process` (set up by the caller) and answers whether it runs. A program that cannot be
// started answers false at once instead of after a start time-out.
QCoro::Task<bool> start(QProcess& process);

// Waits until the started `process` ends, or `limit` passes (none: no limit). Answers whether
// it ended.
QCoro::Task<bool> waitForEnd(QProcess& process, std::optional<std::chrono::milliseconds> limit);

// What ends a run before the program does.
struct Bounds {
    // How long it may run; none: no limit.
    std::optional<std::chrono::milliseconds> time;
    // How much it may write on both streams together; none: no limit.
    std::optional<qint64> outputBytes;
    // Ends the run when it is asked to stop (or has been already); none: nothing does.
    const StopRequest* stop = nullptr;
};

// Runs an outside program (no shell) to its end and collects both output streams, with
// `environment` when given, else the inherited one. A program that does not start raises
// ProcessError. One that goes past a bound is killed with whatever it started, so that no stray
// copy of a hung tool stays behind, and raises TimeoutError (its time), InputLimitError (its
// output) or CancelledError (a stop).
QCoro::Task<Result> run(QString program, QStringList arguments, Bounds bounds,
                        std::optional<QProcessEnvironment> environment = std::nullopt);
// The same with a time limit alone (none: no limit).
QCoro::Task<Result> run(QString program, QStringList arguments, std::optional<std::chrono::milliseconds> limit,
                        std::optional<QProcessEnvironment> environment = std::nullopt);

}  // namespace ToolProcess
