/*
 * Records the log level and working folder when a test starts and compares them when it ends. Both
 * hooks share one static record, overwritten at each start, so a value left changed is reported
 * once and then becomes the next test's baseline.
 */
#include "support/left_as_found.h"

#include "shared/log/app_logger.h"

#include <QDir>
#include <QString>

namespace test_support {

struct LeftAsFound::State {
    LogLevel logLevel = LogLevel::warning;
    QString workingFolder;
};

LeftAsFound::State LeftAsFound::now() {
    return {AppLogger::currentLevel(), QDir::currentPath()};
}

LeftAsFound::State& LeftAsFound::found() {
    static State state;
    return state;
}

void LeftAsFound::OnTestStart(const ::testing::TestInfo&) {
    found() = now();
}

void LeftAsFound::OnTestEnd(const ::testing::TestInfo&) {
    const State left = now();
    EXPECT_EQ(logLevelName(left.logLevel).toStdString(), logLevelName(found().logLevel).toStdString())
        << "the test left the log at another level";
    EXPECT_EQ(left.workingFolder.toStdString(), found().workingFolder.toStdString())
        << "the test left the process in another working folder";
}

}  // namespace test_support
