// The quick readers a long log goes through (the flat JSON record, the local time stamps) give
// exactly what the general JSON parser and Qt's ISO reading give, and leave every other line to
// them.

#include "shared/log/app_log_entry.h"
#include "shared/log/flat_json_record.h"
#include "shared/log/log_timestamp_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(FlatJsonRecord, ReadsStringAndNullValuesWithEscapesAndLeavesTheRestToTheParser) {
    const auto record = FlatJsonRecord::scan(
        uR"({ "timestamp" : "2025-03-01T09:15:02.120", "level":"ERROR", "message":"a \"b\"\\c\/d\n\u00e9\t",)"
        uR"( "error":null, "other":"x", "message2":"y", "stackTrace":"s1", "stackTrace":"s2" })");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->timestamp, QStringLiteral("2025-03-01T09:15:02.120"));
    EXPECT_EQ(record->level, QStringLiteral("ERROR"));
    EXPECT_EQ(record->message, QString::fromUtf16(u"a \"b\"\\c/d\n\u00e9\t"));
    EXPECT_FALSE(record->error);
    EXPECT_EQ(record->stackTrace, QStringLiteral("s2")) << "a repeated key keeps its last value";
    EXPECT_TRUE(FlatJsonRecord::scan(u"{}"));

    for (const char16_t* other :
         {u"", u"[1]", u"{\"level\":5}", u"{\"a\":{\"b\":\"c\"}}", u"{\"a\":true}", u"{\"a\":\"b\"} x",
          u"{\"a\":\"b\",}", u"{\"a\":\"\\ud83d\\ude00\"}", u"{\"a\":\"\\x\"}", u"{\"a\":\"tab\there\"}",
          u"{\"a\":\"open", u"{\"a\" \"b\"}", u"{\"a\":nul}"}) {
        EXPECT_FALSE(FlatJsonRecord::scan(other)) << QString::fromUtf16(other).toStdString();
    }
}

TEST(LogTimestampReader, GivesTheInstantAndWallClockOfALocalReading) {
    LogTimestampReader reader;
    for (const char* text :
         {"2025-03-01T09:15:02", "2025-03-01T09:15:02.1", "2025-03-01T09:15:02.12", "2025-03-01T09:15:02.120",
          "2025-03-01T09:15:02.1204", "2025-03-01T09:15:02.1235", "2025-03-01T09:15:02.123456",
          "2025-03-01T09:15:02.999500", "2025-03-01T09:15:02.9994", "2025-12-31T23:59:59.9999",
          "2025-03-01T09:15:02.000500", "2025-03-01T09:15:02.123456789"}) {
        const QString iso = QString::fromLatin1(text);
        const QDateTime expected = QDateTime::fromString(iso, Qt::ISODateWithMs).toLocalTime();
        const std::optional<QDateTime> quick = reader.read(iso);
        ASSERT_TRUE(quick) << text;
        EXPECT_EQ(quick->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch()) << text;
        EXPECT_EQ(quick->toLocalTime().toString(Qt::ISODateWithMs), expected.toString(Qt::ISODateWithMs)) << text;
    }
    for (const char* other : {"2025-03-01 09:15:02", "2025-03-01T09:15:02Z", "2025-03-01T09:15:02.",
                              "2025-02-30T09:15:02.000", "2025-03-01T24:00:00.000", "2025-03-01T09:15:02.1234567890",
                              "2025-03-01T09:15:02+01:00", "x025-03-01T09:15:02"}) {
        EXPECT_FALSE(reader.read(QString::fromLatin1(other))) << other;
    }
}

TEST(AppLogEntry, ParseContentReadsAQuickAndAGeneralLineAlike) {
    const QString quick =
        QStringLiteral(R"({"timestamp":"2025-03-01T09:15:02.120456","level":"Info","message":"m","error":"e"})");
    // The same record with a number in it goes through the general parser.
    const QString general =
        QStringLiteral(R"({"timestamp":"2025-03-01T09:15:02.120456","level":"Info","message":"m","error":"e","n":1})");
    const QList<AppLogEntry> entries =
        AppLogEntry::parseContent(quick + QLatin1Char('\n') + general + QStringLiteral("\n  #1 frame\n"));
    ASSERT_EQ(entries.size(), 2);
    for (const AppLogEntry& entry : entries) {
        EXPECT_EQ(entry.timestamp(),
                  QDateTime::fromString(QStringLiteral("2025-03-01T09:15:02.120"), Qt::ISODateWithMs));
        EXPECT_EQ(entry.level(), LogLevel::info);
        EXPECT_EQ(entry.message(), QStringLiteral("m"));
        EXPECT_EQ(entry.error(), QStringLiteral("e"));
    }
    EXPECT_FALSE(entries[0].stackTrace());
    EXPECT_EQ(entries[1].stackTrace(), QStringLiteral("  #1 frame"));
}

}  // namespace
