#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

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

// Runs an outside program (no shell) to its end and collects both output streams, with
// `environment` when given, else the inherited one. A program that does not start raises
// ProcessError; one still running after `limit` (none: no limit) is killed, so that no stray copy
// of a hung tool stays behind, and raises TimeoutError.
QCoro::Task<Result> run(QString program, QStringList arguments, std::optional<std::chrono::milliseconds> limit,
                        std::optional<QProcessEnvironment> environment = std::nullopt);

}  // namespace ToolProcess
