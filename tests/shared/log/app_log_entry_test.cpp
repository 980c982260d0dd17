#include "shared/log/app_log_entry.h"

#include <gtest/gtest.h>

namespace {

QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// One line of JSON, keys in a fixed order and no whitespace; an empty error or stack trace is
// left out, and the time carries microseconds only when they were set.
TEST(AppLogEntry, LineHasKeysInOrderWithoutWhitespace) {
    const AppLogEntry session(at("2025-03-01T09:15:02.120"), std::nullopt, QStringLiteral("Application started"),
                              QString(), QString(), true);
    const std::pair<AppLogEntry, std::string> cases[] = {
        {AppLogEntry(at("2025-03-01T09:15:02.120"), LogLevel::error, QStringLiteral("Download failed"),
                     QStringLiteral("Exception: boom"), QStringLiteral("#0 main")),
         R"({"timestamp":"2025-03-01T09:15:02.120","level":"error","message":"Download failed",)"
         R"("error":"Exception: boom","stackTrace":"#0 main"})"},
        {session, R"({"timestamp":"2025-03-01T09:15:02.120","level":"session","message":"Application started"})"},
        {session.withMicroseconds(45),
         R"({"timestamp":"2025-03-01T09:15:02.120045","level":"session","message":"Application started"})"},
    };
    for (const auto& [entry, line] : cases) {
        EXPECT_EQ(entry.toLine().toStdString(), line);
    }
}

TEST(AppLogEntry, ReadsJsonAndBothOlderForms) {
    const auto json = AppLogEntry::fromLine(
        QStringLiteral(R"(  {"timestamp":"2025-03-01T09:15:02.120","level":"WARNING","message":"m","error":"e"}  )"));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->timestamp(), at("2025-03-01T09:15:02.120"));
    EXPECT_EQ(json->level(), LogLevel::warning);
    EXPECT_EQ(json->error(), QStringLiteral("e"));
    EXPECT_FALSE(json->stackTrace());

    const auto plain = AppLogEntry::fromLine(QStringLiteral("[2024-05-06 07:08:09] [Error] disk full"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->level(), LogLevel::error);
    EXPECT_EQ(plain->message(), QStringLiteral("disk full"));
    EXPECT_FALSE(plain->isSession());

    const auto banner = AppLogEntry::fromLine(QStringLiteral("[2024-05-06T07:08:09] === App Started (v1) ==="));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isSession());
    EXPECT_FALSE(banner->level());
    EXPECT_EQ(banner->message(), QStringLiteral("Application started"));
    EXPECT_EQ(banner->timestamp(), at("2024-05-06T07:08:09.000"));
}

TEST(AppLogEntry, UnknownLevelsAndMissingTimestamps) {
    const auto warn = AppLogEntry::fromLine(QStringLiteral(R"({"level":"WARN","message":"x"})"));
    ASSERT_TRUE(warn);
    EXPECT_FALSE(warn->level());
    EXPECT_FALSE(warn->isSession());
    EXPECT_EQ(warn->timestamp().toMSecsSinceEpoch(), 0);

    const auto session = AppLogEntry::fromLine(QStringLiteral(R"({"level":"session","message":"Logs cleared"})"));
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->isSession());

    EXPECT_FALSE(AppLogEntry::fromLine(QStringLiteral("[1,2,3]")));
    EXPECT_FALSE(AppLogEntry::fromLine(QStringLiteral("   ")));
}

TEST(AppLogEntry, ParseContentFoldsStrayLinesIntoThePreviousRecord) {
    const QString content = QStringLiteral(
        "stray first line is dropped\r\n"
        "[2024-05-06 07:08:09] [INFO] first\n"
        "  at frame one\r"
        "\n"
        "   \n"
        "  at frame two\n"
        R"({"timestamp":"2025-01-01T00:00:00.000","level":"debug","message":"second","stackTrace":"s"})"
        "\ncontinued\n");
    const QList<AppLogEntry> entries = AppLogEntry::parseContent(content);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].message(), QStringLiteral("first"));
    EXPECT_EQ(entries[0].stackTrace(), QStringLiteral("  at frame one\n  at frame two"));
    EXPECT_EQ(entries[1].stackTrace(), QStringLiteral("s\ncontinued"));
    EXPECT_EQ(entries[1].searchableText(), QStringLiteral("second\ns\ncontinued"));
}

}  // namespace
