#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/youtube_js_fallback.h"

#include "support/await.h"

#include <gtest/gtest.h>

TEST(YoutubeJsExceptions, SafeTextHidesLinksAndIsBounded) {
    const auto safe = [](const QString& text) {
        return youtubeJsSafeError(std::make_exception_ptr(YoutubeJsFallbackException(text)));
    };
    EXPECT_EQ(safe(QStringLiteral("failed at HTTPS://example.com/x?k=1 and <https://a.b/c>")),
              QStringLiteral("failed at [redacted URL] and <[redacted URL]>"));
    EXPECT_EQ(safe(QString(600, QLatin1Char('x'))), QString(500, QLatin1Char('x')) + QStringLiteral("\u2026"));
    EXPECT_EQ(safe(QStringLiteral("   ")), QStringLiteral("YouTube.js fallback failed."));

    const YoutubeFallbackExhaustedException exhausted(
        std::make_exception_ptr(YoutubeJsFallbackException(QStringLiteral("no formats"))));
    EXPECT_STREQ(exhausted.what(),
                 "yt-dlp could not download this YouTube video, and the YouTube.js fallback also failed: no formats");
}

TEST(YoutubeJsExceptions, TheUnavailableResolverRefusesEveryResolution) {
    UnavailableYoutubeJsFallback& fallback = UnavailableYoutubeJsFallback::instance();
    EXPECT_FALSE(fallback.isAvailable());
    EXPECT_FALSE(fallback.canHandle(QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ")));
    EXPECT_THROW(test_support::await(fallback.resolve(QStringLiteral("x"), YtDlpSettings(), true)),
                 YoutubeJsFallbackException);
    test_support::await(fallback.deleteInfoJson(QStringLiteral("/nowhere")));
}
