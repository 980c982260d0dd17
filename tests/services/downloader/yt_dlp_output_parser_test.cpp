#include "services/downloader/yt_dlp_output_parser.h"

#include <gtest/gtest.h>

TEST(YtDlpOutputParser, ReadsProgressLines) {
    EXPECT_EQ(YtDlpOutputParser::progress(QStringLiteral("KOVRA_PROGRESS:  7.0%")), 7.0);
    EXPECT_EQ(YtDlpOutputParser::progress(QStringLiteral("KOVRA_PROGRESS:42.5%")), 42.5);
    EXPECT_EQ(YtDlpOutputParser::progress(QStringLiteral("[download]  55.9% of   12.53KiB at  Unknown B/s")), 55.9);
    EXPECT_FALSE(YtDlpOutputParser::progress(QStringLiteral("KOVRA_PROGRESS:    N/A")).has_value());
    EXPECT_FALSE(YtDlpOutputParser::progress(QStringLiteral("[download] Destination: a.mp4")).has_value());
    EXPECT_FALSE(YtDlpOutputParser::progress(QStringLiteral("text KOVRA_PROGRESS: 5%")).has_value());
}

TEST(YtDlpOutputParser, ReadsTheFinalPathAndTheDestination) {
    EXPECT_EQ(YtDlpOutputParser::finalPath(QStringLiteral(R"(KOVRA_FILE:"C:\\Users\\me\\a \"b\".mp4")")),
              QStringLiteral(R"(C:\Users\me\a "b".mp4)"));
    EXPECT_EQ(YtDlpOutputParser::finalPath(QStringLiteral("KOVRA_FILE:  /home/me/Vid\u00e9o.mp4 ")),
              QStringLiteral("/home/me/Vid\u00e9o.mp4"));
    EXPECT_EQ(YtDlpOutputParser::finalPath(QStringLiteral(R"(KOVRA_FILE:/a/"b.mp4)")), QStringLiteral("/a/b.mp4"));
    EXPECT_EQ(YtDlpOutputParser::finalPath(QStringLiteral(R"(KOVRA_FILE:"\u00e9.mp4")")), QStringLiteral("\u00e9.mp4"));
    EXPECT_FALSE(YtDlpOutputParser::finalPath(QStringLiteral("[download] 100%")).has_value());
    EXPECT_EQ(YtDlpOutputParser::destination(QStringLiteral("[download] Destination: /tmp/x y.mp4")),
              QStringLiteral("/tmp/x y.mp4"));
}

TEST(StandardErrorTail, KeepsTheLastEightyLines) {
    StandardErrorTail tail;
    for (int line = 1; line <= 200; ++line) {
        tail.append(QString::number(line));
    }
    ASSERT_EQ(tail.lines().size(), 80);
    EXPECT_EQ(tail.lines().first(), QStringLiteral("121"));
    EXPECT_EQ(tail.lines().last(), QStringLiteral("200"));
    EXPECT_TRUE(tail.text().startsWith(QStringLiteral("121\n122\n")));
}

TEST(YtDlpOutputParser, HoldsProgressToZeroToOneHundred) {
    const QList<std::pair<QString, double>> cases{
        {QStringLiteral("KOVRA_PROGRESS: 99999999%"), 100.0},
        {QStringLiteral("KOVRA_PROGRESS:100.4%"), 100.0},
        {QStringLiteral("KOVRA_PROGRESS:") + QString(400, QLatin1Char('9')) + QStringLiteral("%"), 100.0},
        {QStringLiteral("[download] 0.0%"), 0.0},
        {QStringLiteral("KOVRA_PROGRESS: 100%"), 100.0},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(YtDlpOutputParser::progress(line), expected) << line.left(40).toStdString();
    }
}

TEST(OutputLineBuffer, SplitsChunksIntoLines) {
    OutputLineBuffer buffer;
    EXPECT_TRUE(buffer.take("KOVRA_PRO").isEmpty());
    EXPECT_EQ(buffer.take("GRESS: 5%\r\n[download] x\n\nlast"),
              (QStringList{QStringLiteral("KOVRA_PROGRESS: 5%"), QStringLiteral("[download] x"), QString()}));
    EXPECT_EQ(buffer.finish(), QStringList{QStringLiteral("last")});
    EXPECT_TRUE(buffer.finish().isEmpty());
}

// A stream that never breaks its line: the line is cut at the limit and its rest dropped as it
// arrives; reading goes on with the next line.
TEST(OutputLineBuffer, CutsAnOverlongLineAndReadsOn) {
    OutputLineBuffer buffer;
    const QByteArray chunk(4096, 'a');
    for (int i = 0; i < 256; ++i) {  // 1 MiB without a line break
        ASSERT_TRUE(buffer.take(chunk).isEmpty());
    }
    const QStringList lines = buffer.take("tail\nKOVRA_PROGRESS: 50%\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.first().size(), OutputLineBuffer::kMaxLineBytes);
    EXPECT_EQ(lines.last(), QStringLiteral("KOVRA_PROGRESS: 50%"));

    const QByteArray exact(OutputLineBuffer::kMaxLineBytes, 'b');
    EXPECT_EQ(buffer.take(exact + "\nnext\n"), (QStringList{QString::fromLatin1(exact), QStringLiteral("next")}));
    buffer.take(QByteArray(OutputLineBuffer::kMaxLineBytes * 2, 'c'));
    EXPECT_EQ(buffer.finish().value(0).size(), OutputLineBuffer::kMaxLineBytes);
}
