/*
 * Checks the texts that users see when the YouTube.js fallback fails: links are hidden, long texts
 * are shortened, and a yt-dlp failure is reduced to its deciding line. The exceptions are passed
 * as exception pointers, as a caller that caught them would do. The combined exception is then
 * read through `what()` and through the error mapper, which must still recognise the cause.
 */
#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"

#include <gtest/gtest.h>

TEST(YoutubeJsExceptions, SafeTextHidesLinksAndIsBounded) {
    const auto safe = [](const QString& text) {
        return youtubeJsSafeError(std::make_exception_ptr(YoutubeJsFallbackException(text)));
    };
    // The scheme is matched in any case, and the closing angle bracket is not swallowed as part of
    // the link.
    EXPECT_EQ(safe(QStringLiteral("failed at HTTPS://example.com/x?k=1 and <https://a.b/c>")),
              QStringLiteral("failed at [redacted URL] and <[redacted URL]>"));
    // 600 characters become 500 plus one ellipsis, 501 in all.
    EXPECT_EQ(safe(QString(600, QLatin1Char('x'))), QString(500, QLatin1Char('x')) + QStringLiteral("\u2026"));
    // Blank text would tell the user nothing, so a general message replaces it.
    EXPECT_EQ(safe(QStringLiteral("   ")), QStringLiteral("YouTube.js fallback failed."));

    const YoutubeFallbackExhaustedException exhausted(
        std::make_exception_ptr(YoutubeJsFallbackException(QStringLiteral("no formats"))));
    EXPECT_STREQ(exhausted.what(),
                 "yt-dlp could not download this YouTube video, and the YouTube.js fallback also failed: no formats");
}

TEST(YoutubeJsExceptions, ALongYtDlpFailureKeepsItsFinalErrorLine) {
    QStringList lines;
    // Twelve warnings exceed 500 characters even with their links replaced, so plain cutting from
    // the front would lose the error line added after them.
    for (int index = 0; index < 12; ++index) {
        lines << QStringLiteral(
                     "WARNING: [youtube] dQw4w9WgXcQ: nsig extraction failed: some formats may be missing, "
                     "see https://github.com/yt-dlp/yt-dlp/issues/1 (attempt %1)")
                     .arg(index);
    }
    lines << QStringLiteral("ERROR: [youtube] dQw4w9WgXcQ: Sign in to confirm you\u2019re not a bot. Use --cookies");
    const YoutubeFallbackExhaustedException exhausted(std::make_exception_ptr(YtDlpDownloadFailure(lines.join('\n'))));
    const QString text = QString::fromUtf8(exhausted.what());
    EXPECT_EQ(text,
              QStringLiteral(
                  "yt-dlp could not download this YouTube video, and the YouTube.js fallback also "
                  "failed: ERROR: [youtube] dQw4w9WgXcQ: Sign in to confirm you\u2019re not a bot. Use --cookies"));
    // The sign-in cause has to survive inside the combined message for the failure to count as an
    // authentication error.
    EXPECT_TRUE(DownloadErrorMapper::isYouTubeAuthenticationError(exhausted));

    // Without an error line, an over-long text is cut after 500 characters.
    const QString warnings = lines.mid(0, 12).join('\n');
    EXPECT_EQ(youtubeJsSafeText(warnings).size(), 501);
}
