// Which links name one YouTube video, and where the resolver sends its requests.
#include "services/downloader/youtube_js/youtube_endpoints.h"

#include <gtest/gtest.h>

namespace {

TEST(YoutubeEndpoints, FindsTheVideoIdOfEveryKindOfVideoLink) {
    // Bare ids need exactly eleven characters once outer spaces are trimmed, so the ten and twelve
    // character rows give none. Hosts match in any case but as a whole: a foreign host that merely
    // begins with the YouTube name and an unlisted subdomain are both rejected. A slash after
    // `watch` is enough to reject a link.
    const struct {
        const char* link;
        const char* id;  // nullptr: none
    } cases[] = {
        {"dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"  a-_b4w9WgXc  ", "a-_b4w9WgXc"},
        {"dQw4w9WgXc", nullptr},
        {"dQw4w9WgXcQQ", nullptr},
        {"https://youtu.be/dQw4w9WgXcQ?t=42", "dQw4w9WgXcQ"},
        {"https://youtu.be/", nullptr},
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PLx&index=2", "dQw4w9WgXcQ"},
        {"http://WWW.YOUTUBE.COM/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://youtube.com/watch/?v=dQw4w9WgXcQ", nullptr},
        {"https://m.youtube.com/shorts/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://m.youtube.com/live/dQw4w9WgXcQ?feature=share", "dQw4w9WgXcQ"},
        {"https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://music.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://www.youtube.com/embed", nullptr},
        {"https://www.youtube.com/playlist?list=PLx", nullptr},
        {"https://www.youtube.com/watch?v=short", nullptr},
        {"ftp://www.youtube.com/watch?v=dQw4w9WgXcQ", nullptr},
        {"https://www.youtube.com.evil.example/watch?v=dQw4w9WgXcQ", nullptr},
        {"https://gaming.youtube.com/watch?v=dQw4w9WgXcQ", nullptr},
    };
    const YoutubeEndpoints endpoints;
    for (const auto& testCase : cases) {
        const std::optional<QString> id = endpoints.videoIdFromUrl(QString::fromLatin1(testCase.link));
        // Comparing the optional with a plain string also fails when the optional is empty, so no
        // separate check is needed.
        if (testCase.id) {
            EXPECT_EQ(id, QString::fromLatin1(testCase.id)) << testCase.link;
        } else {
            // The streamed message is evaluated only when the expectation fails, which means that
            // `id` holds a value there.
            EXPECT_FALSE(id) << testCase.link << " gave " << id->toStdString();
        }
    }
}

TEST(YoutubeEndpoints, TheWebHostMayCarryAPort) {
    YoutubeEndpoints endpoints;
    EXPECT_EQ(endpoints.watchUrl(QStringLiteral("dQw4w9WgXcQ")),
              QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"));
    // -1 is what QUrl reports for a link without an explicit port, and the default host accepts
    // just that.
    EXPECT_TRUE(endpoints.isWebHost(QStringLiteral("WWW.youtube.com"), -1));
    EXPECT_FALSE(endpoints.isWebHost(QStringLiteral("www.youtube.com"), 8443));
    // With a port in `webHost`, host and port must both match, so a link without a port no longer
    // counts.
    endpoints.webHost = QStringLiteral("127.0.0.1:8443");
    EXPECT_TRUE(endpoints.isWebHost(QStringLiteral("127.0.0.1"), 8443));
    EXPECT_FALSE(endpoints.isWebHost(QStringLiteral("127.0.0.1"), -1));
}

}  // namespace
