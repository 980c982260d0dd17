// A tool started by the program does not outlive it: the program is killed with -9 (nothing of
// it runs any more, no destructor, no stop) and the tool ends all the same, also one that ignores
// every polite request to end.

#include "support/await.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// Whether the process runs; a zombie waiting for whoever adopted it does not count.
bool processRuns(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return !fields.isEmpty() && fields.first() != "Z";
}

TEST(ChildProcessTree, AToolEndsWhenTheProgramIsKilled) {
    QProcess program;
    program.setProgram(QStringLiteral(TOOL_PARENT_PATH));
    program.setArguments({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                          QStringLiteral("trap '' TERM HUP INT; while :; do sleep 0.1; done")});
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(test_support::waitUntil([&] { return program.canReadLine(); }, 10s))
        << program.readAllStandardError().toStdString();
    const qint64 tool = program.readLine().trimmed().toLongLong();
    ASSERT_GT(tool, 1);
    ASSERT_TRUE(processRuns(tool));

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGKILL), 0);
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_TRUE(test_support::waitUntil([&] { return !processRuns(tool); }, 5s)) << "the tool outlived the program";
    if (processRuns(tool)) {
        ::kill(static_cast<pid_t>(tool), SIGKILL);
    }
}

}  // namespace
