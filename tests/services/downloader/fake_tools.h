#pragma once

#include <QByteArray>
#include <QString>

// Small stand-ins for outside programs, written by the tests as shell scripts.
namespace fake_tools {

// A script that prints `output` on standard output and exits with `exitCode`.
QByteArray printingScript(const QByteArray& output, int exitCode = 0);
QString sha256Hex(const QByteArray& bytes);
// Whether a process with this id still runs (zombies count as ended).
bool processRuns(qint64 pid);

}  // namespace fake_tools
