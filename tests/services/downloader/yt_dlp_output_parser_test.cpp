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
