#include "shared/log/app_logger.h"

#include "support/await.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using test_support::await;

namespace {

class AppLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppLogger::setCurrentLevel(LogLevel::warning);
        await(AppLogger::initialize());
    }
    void TearDown() override {
        AppLogger::close();
        AppLogger::setCurrentLevel(LogLevel::warning);
    }

    QString logPath() const { return _data.appData() + QStringLiteral("/KovraDownloader/logs/app_log.txt"); }
    static QList<AppLogEntry> entries() { return await(AppLogger::getLogEntries()); }

    TempAppData _data;
};

TEST_F(AppLoggerTest, WritesTheSessionRecordAndFiltersByLevel) {
    AppLogger::info(QStringLiteral("below the minimum"));
    AppLogger::warning(QStringLiteral("  kept  "), QStringLiteral("  "), QString());
    AppLogger::setCurrentLevel(LogLevel::trace);
    AppLogger::trace(QStringLiteral("now kept"));

    const QList<AppLogEntry> written = entries();
    ASSERT_EQ(written.size(), 3);
    EXPECT_TRUE(written[0].isSession());
    EXPECT_EQ(written[0].message(), QStringLiteral("Application started"));
    EXPECT_EQ(written[1].message(), QStringLiteral("kept"));
    EXPECT_EQ(written[1].level(), LogLevel::warning);
    EXPECT_FALSE(written[1].error()) << "a blank error leaves no error key";
    EXPECT_EQ(written[2].level(), LogLevel::trace);
    EXPECT_EQ(await(AppLogger::getLogFilePath()), logPath());
}

TEST_F(AppLoggerTest, SanitisesMessageErrorAndStackTrace) {
    AppLogger::error(QStringLiteral("proxy http://u:p@h:1 down"), QStringLiteral("Cookie: a=b"),
                     QStringLiteral("--cookies /secret/c.txt"));
    const QList<AppLogEntry> written = entries();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[1].message(), QStringLiteral("proxy http://***@h:1 down"));
    EXPECT_EQ(written[1].error(), QStringLiteral("Cookie: <redacted>"));
    EXPECT_EQ(written[1].stackTrace(), QStringLiteral("--cookies <redacted>"));
}

TEST_F(AppLoggerTest, TheTextFormOfAnErrorShownToTheUserIsMaskedToo) {
    const std::runtime_error failure("yt-dlp --proxy me:pw@10.0.0.1:3128 --password hunter2 failed");
    const QString masked = QStringLiteral("yt-dlp --proxy ***@10.0.0.1:3128 --password <redacted> failed");
    EXPECT_EQ(AppLogger::describe(failure), masked);
    EXPECT_EQ(AppLogger::describe(std::make_exception_ptr(failure)), masked);
}

TEST_F(AppLoggerTest, TheLogIsTheUsersAlone) {
    AppLogger::close();
    // As an older version left them: readable by everyone.
    QFile::setPermissions(logPath(), QFile::Permissions(0x6644));
    QFile::setPermissions(QFileInfo(logPath()).absolutePath(), QFile::Permissions(0x7755));
    QFile::setPermissions(_data.appData() + QStringLiteral("/KovraDownloader"), QFile::Permissions(0x7755));
    await(AppLogger::initialize());
    for (const QString& path :
         {logPath(), QFileInfo(logPath()).absolutePath(), _data.appData() + QStringLiteral("/KovraDownloader")}) {
        EXPECT_EQ(QFile::permissions(path) & 0x0077, 0) << path.toStdString();
    }
    // A new file is created for the user alone.
    AppLogger::close();
    QFile::remove(logPath());
    await(AppLogger::initialize());
    EXPECT_EQ(QFile::permissions(logPath()) & 0x0077, 0);
}

TEST_F(AppLoggerTest, ToolOutputLevelComesFromTheLine) {
    struct Case {
        const char* line;
        LogLevel fallback;
        LogLevel expected;
    };
    const Case cases[] = {
        {"WARNING: [youtube] unable to extract", LogLevel::trace, LogLevel::warning},
        {"ERROR: whatever [info] follows", LogLevel::trace, LogLevel::error},
        {"[debug] Command-line config", LogLevel::warning, LogLevel::debug},
        {"   [info] leading spaces", LogLevel::error, LogLevel::info},
        {"[youtube] abc: Downloading webpage", LogLevel::trace, LogLevel::trace},
        {"[generic] [x] warn: tagged", LogLevel::trace, LogLevel::warning},
        {"Information is not a level", LogLevel::warning, LogLevel::warning},
        {"[FATAL] boom", LogLevel::trace, LogLevel::fatal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppLogger::levelForToolOutput(QString::fromUtf8(c.line), c.fallback), c.expected) << c.line;
    }

    AppLogger::toolOutput(QStringLiteral("yt-dlp stderr"), QStringLiteral("   "), LogLevel::warning);
    AppLogger::toolOutput(QStringLiteral("yt-dlp"), QStringLiteral(" [download] 5% "), LogLevel::trace);
    AppLogger::toolOutput(QStringLiteral("yt-dlp stderr"), QStringLiteral("ERROR: HTTP Error 403"), LogLevel::warning);
    const QList<AppLogEntry> written = entries();
    ASSERT_EQ(written.size(), 2) << "blank and below-minimum tool lines are not logged";
    EXPECT_EQ(written[1].message(), QStringLiteral("yt-dlp stderr: ERROR: HTTP Error 403"));
    EXPECT_EQ(written[1].level(), LogLevel::error);
}

TEST_F(AppLoggerTest, ClearKeepsOnlyTheClearedRecord) {
    AppLogger::error(QStringLiteral("old"));
    await(AppLogger::clear());
    AppLogger::error(QStringLiteral("new"));
    const QList<AppLogEntry> written = entries();
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(written[0].isSession());
    EXPECT_EQ(written[0].message(), QStringLiteral("Logs cleared"));
    EXPECT_EQ(written[1].message(), QStringLiteral("new"));
}

TEST_F(AppLoggerTest, RecordsAreDroppedWithoutAnOpenFile) {
    AppLogger::close();
    AppLogger::error(QStringLiteral("nowhere to go"));
    EXPECT_EQ(await(AppLogger::getLogContent()), QString());
    EXPECT_FALSE(await(AppLogger::getLogFilePath()));
    await(AppLogger::initialize());
    const QList<AppLogEntry> written = entries();
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(written[1].isSession()) << "the second start only adds its own session record";
}

TEST(AppLoggerExit, ANormalExitWritesEveryRecord) {
    TempAppData data;
    QProcess writer;
    writer.start(QStringLiteral(LOG_EXIT_WRITER_PATH), {QStringLiteral("20000")});
    ASSERT_TRUE(writer.waitForFinished(60000));
    ASSERT_EQ(writer.exitCode(), 0);

    QFile file(data.appData() + QStringLiteral("/KovraDownloader/logs/app_log.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<AppLogEntry> written = AppLogEntry::parseContent(QString::fromUtf8(file.readAll()));
    ASSERT_EQ(written.size(), 20001);
    EXPECT_EQ(written.last().message(), QStringLiteral("record 19999"));
}

}  // namespace
