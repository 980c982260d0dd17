// Child processes of the outside tools: starting and awaiting them under load, and ending a tool
// together with the processes it started.
#include "platform/tool_process.h"
#include "fake_tools.h"
#include "platform/child_process_tree.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/test_files.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Keeps the event loop busy (about 1 ms of work per pass), so that many events wait for each
// pass and signals land in the same pass as the time-outs they race with.
class BusyLoop {
public:
    BusyLoop() {
        QObject::connect(&_timer, &QTimer::timeout, [] {
            QElapsedTimer spin;
            spin.start();
            while (spin.nsecsElapsed() < 1'000'000) {
            }
        });
        _timer.start(0);
    }

private:
    QTimer _timer;
};

// One run of each kind: a program that ends with a code, one that cannot start, one that ends
// right at its time limit (its end and the time-out race), one that outlives its limit.
QCoro::Task<int> runOne(int index) {
    const QString shell = QStringLiteral("/bin/sh");
    try {
        switch (index % 4) {
        case 0: {
            const QStringList args{QStringLiteral("-c"), QStringLiteral("exit %1").arg(index % 7)};
            const std::chrono::milliseconds limit = test_support::patient(10s);
            const ToolProcess::Result result = co_await ToolProcess::run(shell, args, limit);
            co_return result.exitCode == index % 7 ? 1 : 0;
        }
        case 1: {
            const QStringList args{QStringLiteral("--version")};
            co_await ToolProcess::run(QStringLiteral("/nonexistent/tool"), args, 50ms);
            co_return 0;
        }
        case 2: {
            const QStringList args{QStringLiteral("-c"), QStringLiteral("sleep 0.05")};
            co_await ToolProcess::run(shell, args, 50ms);
            co_return 1;
        }
        default: {
            const QStringList args{QStringLiteral("-c"), QStringLiteral("sleep 5")};
            co_await ToolProcess::run(shell, args, 20ms);
            co_return 0;
        }
        }
    } catch (const ProcessError&) {
        co_return index % 4 == 1 ? 1 : 0;
    } catch (const TimeoutError&) {
        co_return index % 4 >= 2 ? 1 : 0;
    }
}

QCoro::Task<int> runWave(int first, int count) {
    std::vector<QCoro::Task<int>> runs;
    for (int index = first; index < first + count; ++index) {
        runs.push_back(runOne(index));
    }
    int good = 0;
    for (QCoro::Task<int>& run : runs) {
        good += co_await std::move(run);
    }
    co_return good;
}

// Under AddressSanitizer a wait resumed on a freed coroutine frame shows as a use after free.
TEST(ToolProcess, ManyChildrenStartAndEndUnderLoad) {
    BusyLoop busy;
    int good = 0;
    for (int first = 0; first < 200; first += 25) {
        good += test_support::await(runWave(first, 25), 120s);
    }
    EXPECT_EQ(good, 200);
}

// A script that starts a child which ignores the polite signal (when `stubborn`), notes the
// child's id and waits for it.
QString treeScript(const QTemporaryDir& dir, bool stubborn) {
    const QString path = dir.filePath(QStringLiteral("tool.sh"));
    const QByteArray ignore = stubborn ? "trap '' TERM\n" : "";
    test_support::writeExecutable(path, "#!/bin/sh\n" + ignore + "sleep 60 &\necho $! > '" +
                                            dir.filePath(QStringLiteral("child.pid")).toUtf8() + "'\nwait\n");
    return path;
}

qint64 childId(const QTemporaryDir& dir) {
    qint64 pid = 0;
    EXPECT_TRUE(test_support::waitUntil([&] {
        pid = test_support::readFile(dir.filePath(QStringLiteral("child.pid"))).trimmed().toLongLong();
        return pid > 0;
    }));
    return pid;
}

TEST(ChildProcessTree, EndingTheToolEndsWhatItStarted) {
    for (const bool stubborn : {false, true}) {
        QTemporaryDir dir;
        QProcess tool;
        tool.setProgram(treeScript(dir, stubborn));
        // A grace long enough that a loaded machine never mistakes the polite end for the kill.
        ChildProcessTree tree(tool, 3000ms);
        ASSERT_TRUE(test_support::await(ToolProcess::start(tool)));
        tree.adopt();
        const qint64 child = childId(dir);
        ASSERT_TRUE(fake_tools::processRuns(child));
        EXPECT_FALSE(tree.isGone());

        QElapsedTimer clock;
        clock.start();
        test_support::await(tree.end());
        EXPECT_TRUE(tree.isGone()) << "stubborn: " << stubborn;
        EXPECT_FALSE(fake_tools::processRuns(child)) << "stubborn: " << stubborn;
        EXPECT_TRUE(test_support::await(ToolProcess::waitForEnd(tool, 5s)));
        // A tree that honours the request ends by it; one that ignores it is killed once the
        // grace is over (a coarse timer may fire up to 5% early).
        EXPECT_EQ(tool.exitStatus(), QProcess::CrashExit) << "stubborn: " << stubborn;
        EXPECT_EQ(tool.exitCode(), stubborn ? SIGKILL : SIGTERM) << "stubborn: " << stubborn;
        if (stubborn) {
            EXPECT_GE(clock.elapsed(), 2850);
        }
    }
}

}  // namespace
