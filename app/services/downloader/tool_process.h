#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

#include <qcoro/qcorotask.h>

namespace ToolProcess {

struct Result {
    int exitCode = -1;
    bool crashed = false;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Runs an outside program to its end and collects both output streams. A program that does not
// start raises ProcessError; one still running after `limit` is killed (so that no stray copy of
// a hung tool stays behind) and raises TimeoutError.
QCoro::Task<Result> run(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit);

}  // namespace ToolProcess
