// The tree is a process group led by the tool: the child makes itself the leader of a new group
// before the tool's program runs, and every process it starts joins that group. The tool is also
// tied to the program: the kernel ends it when the program dies, however it dies (a cancel still
// stops the whole group, politely first). What the tool starts in turn (the ffmpeg yt-dlp runs)
// is no child of the program, and the kernel would leave it running: a watch, a process of the
// group that the tool's end wakes, ends the whole group then.
#include "platform/child_process_tree.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The signal the watch hears when the tool has ended; no stop of the tree sends it.
constexpr int kToolEnded = SIGUSR1;

// Forks the watch of the group from the child before the tool's program runs there. Only raw
// system calls: the child of a multi-threaded program may hold none of its locks.
void startGroupWatch() {
    const pid_t tool = ::getpid();
    // Not glibc's fork: no fork handlers of the program's libraries run in the watch.
    const long forked = ::syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr);
    if (forked != 0) {
        return;  // the tool (without a watch when the fork failed)
    }
    // Every signal stays pending, the group's polite stop and its own wake alike: the watch
    // outlives the tool's polite end and goes only with the group it ends.
    sigset_t all;
    ::sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    ::prctl(PR_SET_PDEATHSIG, kToolEnded);
    ::prctl(PR_SET_NAME, "tool-watch");
    // The program waits for the ends of the tool's pipes: the watch holds none of them.
    if (::syscall(SYS_close_range, 0U, ~0U, 0U) != 0) {
        for (int descriptor = 0; descriptor < 1024; ++descriptor) {
            ::close(descriptor);
        }
    }
    if (::getppid() == tool) {
        sigset_t woken;
        ::sigemptyset(&woken);
        ::sigaddset(&woken, kToolEnded);
        while (::sigwaitinfo(&woken, nullptr) != kToolEnded) {
        }
    }
    ::kill(0, SIGKILL);
    ::_exit(0);
}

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
        startGroupWatch();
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
