#include "services/lifecycle/app_relaunch_service.h"
#include "services/lifecycle/process_exit.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test_support::await;

namespace {

class AppRelaunchServiceTest : public ::testing::Test {
protected:
    AppRelaunchServiceTest() {
        _previousExit = ProcessExit::setHandler([this](int code) {
            exitCodes.append(code);
            exitAfterMs = clock.elapsed();
        });
        // A stand-in for the program: it records how it was started.
        program = folders.path("install/Tavrane");
        QDir().mkpath(folders.path("install"));
        QFile file(program);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n{ echo \"$#\"; pwd; } > '" + record().toUtf8() + ".tmp'\nmv '" + record().toUtf8() +
                   ".tmp' '" + record().toUtf8() + "'\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        clock.start();
    }
    ~AppRelaunchServiceTest() override { ProcessExit::setHandler(_previousExit); }

    QString record() const { return folders.path("started"); }
    QStringList startedWith() {
        EXPECT_TRUE(test_support::waitUntil([&] { return QFile::exists(record()); }, 5s));
        QFile file(record());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    TempAppData folders;
    QString program;
    QElapsedTimer clock;
    QList<int> exitCodes;
    qint64 exitAfterMs = -1;

private:
    ProcessExit::Handler _previousExit;
};

TEST_F(AppRelaunchServiceTest, WithoutAQuitHandlerTheProcessEndsAfterTheNewInstanceStarted) {
    AppRelaunchService service(program);
    await(service.relaunch());
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_GE(exitAfterMs, 170);                                            // 180 ms, within the 5% of a coarse timer
    EXPECT_EQ(startedWith(), (QStringList{"0", folders.path("install")}));  // no arguments, its own folder
}

TEST_F(AppRelaunchServiceTest, TheShellsQuitRoutineEndsTheRunWhenRegistered) {
    AppRelaunchService service(program, 20ms);
    int quits = 0;
    service.registerDesktopQuitHandler([&]() -> QCoro::Task<> {
        ++quits;
        co_return;
    });
    await(service.relaunch());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(exitCodes.isEmpty());

    service.unregisterDesktopQuitHandler();
    await(service.relaunch());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(exitCodes, QList<int>{0});
}

TEST_F(AppRelaunchServiceTest, AProgramThatCannotStartLeavesTheRunAlone) {
    AppRelaunchService service(folders.path("install/missing"), 20ms);
    int quits = 0;
    service.registerDesktopQuitHandler([&]() -> QCoro::Task<> {
        ++quits;
        co_return;
    });
    EXPECT_THROW(await(service.relaunch()), ProcessError);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(exitCodes.isEmpty());
}

}  // namespace
