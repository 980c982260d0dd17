#pragma once

#include "platform/tool_process.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

// One run of an outside tool for the download engine, whose whole output is wanted at its end
// (probes, subtitle passes, muxing, version reads). Output is decoded from the local 8-bit
// encoding (UTF-8 on Linux).
struct CollectedOutput {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Runs `program` through ToolProcess::run; its failures become the engine's plain exceptions,
// whose texts the error mapper reads: PlainException when it cannot start, and, after killing
// it, when it is still running after `limit` (none: no limit).
QCoro::Task<CollectedOutput> runCollected(QString program, QStringList arguments,
                                          std::optional<QProcessEnvironment> environment,
                                          std::optional<std::chrono::milliseconds> limit);
// The same within `bounds`; a run stopped for its output or on request raises InputLimitError
// or CancelledError.
QCoro::Task<CollectedOutput> runCollected(QString program, QStringList arguments,
                                          std::optional<QProcessEnvironment> environment, ToolProcess::Bounds bounds);
