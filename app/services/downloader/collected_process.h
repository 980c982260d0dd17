#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

// One run of an outside tool whose whole output is wanted at its end (probes, subtitle passes,
// muxing, version reads). Output is decoded from the local 8-bit encoding (UTF-8 on Linux).
struct CollectedOutput {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Starts `process` (set up by the caller) and answers whether it runs. A program that cannot be
// started answers false at once instead of after a start time-out.
QCoro::Task<bool> startProcess(QProcess& process);

// Waits until the started `process` ends, or `limit` passes (none: no limit). Answers whether
// it ended.
QCoro::Task<bool> waitForProcessEnd(QProcess& process, std::optional<std::chrono::milliseconds> limit);

// Runs `program` (no shell, no working folder of its own) with `environment` when given, else
// the inherited one. Throws PlainException when it cannot start, and, after killing it, when it
// is still running after `limit` (none: no limit).
QCoro::Task<CollectedOutput> runCollected(QString program, QStringList arguments,
                                          std::optional<QProcessEnvironment> environment,
                                          std::optional<std::chrono::milliseconds> limit);
