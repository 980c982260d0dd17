// The tree is a process group led by the tool: the child makes itself the leader of a new group
// before the tool's program runs, and every process it starts joins that group. The tool is also
// tied to the program: the kernel ends it when the program dies, however it dies (a cancel still
// stops the whole group, politely first).
#include "platform/child_process_tree.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Sends `signal` to the group led by `group`; false when no process of it is left. The group id
// is checked first: 0 and -1 would reach the application's own group or every process.
bool signalGroup(qint64 group, int signal) {
    if (group <= 1) {
        return false;
    }
    return ::kill(static_cast<pid_t>(-group), signal) == 0 || errno != ESRCH;
}

// Whether a process of the group still runs. Zombies do not count: an orphan that ended is
// reaped by whoever adopted it, which may take its time or, in a bare container, never happen.
bool groupRuns(qint64 group) {
    if (!signalGroup(group, 0)) {
        return false;
    }
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric) {
            continue;
        }
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid pgrp ...": the name may hold anything, so read after its ")".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields.at(2).toLongLong() == group && fields.at(0) != "Z") {
            return true;
        }
    }
    return false;
}

}  // namespace

void ChildProcessTree::systemPrepare() {
    // Taken before the child exists: the child compares its parent with it to learn whether the
    // program died before the kernel was asked.
    const pid_t program = ::getpid();
    _process.setChildProcessModifier([program] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program) {
            ::_exit(127);
        }
    });
}

void ChildProcessTree::systemAdopt() {
    _group = _process.processId();
}

void ChildProcessTree::systemAskToEnd() {
    // Should the child have failed to lead its own group, the tool alone is still reached.
    if (!signalGroup(_group, SIGTERM) && _process.state() != QProcess::NotRunning) {
        _process.terminate();
    }
}

void ChildProcessTree::systemKill() {
    if (!signalGroup(_group, SIGKILL) && _process.state() != QProcess::NotRunning) {
        _process.kill();
    }
}

bool ChildProcessTree::systemIsGone() const {
    return !groupRuns(_group) && _process.state() == QProcess::NotRunning;
}

void ChildProcessTree::systemRelease() {}
