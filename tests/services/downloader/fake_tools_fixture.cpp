/*
 * Builds shell scripts that pose as outside programs, hashes bytes, and reads a process's state
 * from /proc, which ties that check to Linux.
 */
#include "fake_tools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace fake_tools {

QByteArray printingScript(const QByteArray& output, int exitCode) {
    return "#!/bin/sh\nprintf '%s\\n' '" + output + "'\nexit " + QByteArray::number(exitCode) + "\n";
}

QString sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool processRuns(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = status.readAll();
    // The program name stands in parentheses and may itself contain one, so the last is sought: in
    // "42 (a) b) Z 1" the state letter follows two bytes later.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) != "Z";
}

}  // namespace fake_tools
