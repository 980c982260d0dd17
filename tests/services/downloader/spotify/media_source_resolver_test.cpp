// The media-source resolver against a local HTTPS stand-in of Spotify's pages.
#include "services/downloader/media_source_resolver.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/media_url_classifier.h"

#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/spotify_pages.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "support/test_tls.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using test_support::await;
using test_support::HttpResponse;
using test_support::TestCertificates;
using test_support::TestHttpServer;
using namespace std::chrono_literals;

// Two images share the greatest width, 640. The tests expect 640a, so the first of equals has to
// win.
const char* kCovers = R"({"image": [{"url": "https://i.scdn.co/image/300", "maxWidth": 300},
    {"url": "https://i.scdn.co/image/640a", "maxWidth": 640}, {"url": "https://i.scdn.co/image/640b", "maxWidth": 640}]})";

using test_support::htmlPage;
using test_support::spotifyEmbedPage;

// The entity carries a name but no title, and a duration in milliseconds that does not fall on a
// whole second: 213500 becomes 214 seconds in the track test.
Json trackEntity() {
    Json entity =
        Json::parse(R"({"type": "track", "name": "Caf\u00e9 Song", "uri": "spotify:track:4uLU6hMCjMI75M1A2tKUQC",
        "artists": [{"name": "Rick Astley"}], "duration": 213500})");
    entity["visualIdentity"] = Json::parse(kCovers);
    return entity;
}

// The third entry has a spotify:local URI, which is not a playable track, so this album yields two
// tracks.
Json albumEntity() {
    Json entity = Json::parse(R"({"type": "album", "title": "Whenever You Need Somebody", "subtitle": "Rick Astley",
        "trackList": [{"uri": "spotify:track:T1", "title": "Never Gonna Give You Up", "subtitle": "Rick Astley", "duration": 213000},
                      {"uri": "spotify:track:T2", "title": "Whenever You Need Somebody", "subtitle": "Rick Astley", "duration": 234000},
                      {"uri": "spotify:local:x", "title": "Local file"}]})");
    entity["visualIdentity"] = Json::parse(kCovers);
    return entity;
}

// Gives each test its own HTTPS server and application data. The classifier's hosts are shared by
// the whole process, so SetUp points them at the local server and TearDown puts the saved ones
// back.
class SpotifyResolver : public ::testing::Test {
protected:
    void SetUp() override {
        AppLogger::setCurrentLevel(LogLevel::trace);
        await(AppLogger::initialize());
        ServiceHosts hosts = _savedHosts;
        // Both names reach the same server, so the host in a link alone tells the classifier
        // whether it is a player link or a short link.
        hosts.spotifyPlayerHost = QStringLiteral("127.0.0.1");
        hosts.spotifyShortHost = QStringLiteral("localhost");
        MediaUrlClassifier::setHosts(hosts);
        server.serve("/embed/track/4uLU6hMCjMI75M1A2tKUQC", htmlPage(spotifyEmbedPage(trackEntity())));
        server.serve("/embed/album/ALBUM1", htmlPage(spotifyEmbedPage(albumEntity())));
    }
    // This runs before the fixture's members are destroyed, so the log is closed while appData
    // still exists. Without restoring the hosts, later tests in the process would treat loopback
    // addresses as Spotify.
    void TearDown() override {
        MediaUrlClassifier::setHosts(_savedHosts);
        AppLogger::close();
    }

    // The web host includes the server's port, and the added authorities come from the same
    // certificate set the server uses, so that the resolver accepts its HTTPS connection.
    MediaSourceResolverSettings settings() const {
        MediaSourceResolverSettings made;
        made.spotifyWebHost = webHost();
        made.extraAuthorities = TestCertificates::instance().trusted();
        return made;
    }
    QString webHost() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }
    QString link(const QString& path) const { return QStringLiteral("https://") + webHost() + path; }

    // Turns the outcome into text so that one comparison covers both cases. A resolve that
    // succeeds gives "no failure", which matches none of the expected messages.
    QString failureOf(MediaSourceResolver& resolver, const QString& pasted) {
        try {
            await(resolver.resolve(pasted));
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("no failure");
    }

    // Flushing first makes sure that lines logged just before the call are part of the text that
    // is read.
    QString logText() {
        AppLogger::flush();
        return await(AppLogger::getLogContent());
    }

    test_support::KeptLogLevel logLevel;
    TempAppData appData;
    TestHttpServer server{TestCertificates::instance().server};

private:
    // Read while the fixture is being constructed, which is before SetUp replaces the hosts, so it
    // holds the values to restore.
    ServiceHosts _savedHosts = MediaUrlClassifier::hosts();
};

TEST_F(SpotifyResolver, ATrackBecomesYouTubeSearchesAndIsKept) {
    MediaSourceResolver resolver(settings());
    const QString pasted = link(QStringLiteral("/intl-de/track/4uLU6hMCjMI75M1A2tKUQC?si=abc"));
    // The spaces around the link must be trimmed: the source URL below equals the pasted link
    // without them.
    const ResolvedMediaSource source = await(resolver.resolve(QStringLiteral("  ") + pasted + QStringLiteral(" ")));

    // The fixture serves nothing at the pasted path, yet the resolver goes on to the embed page,
    // which holds the data.
    EXPECT_EQ(server.requestCount("/intl-de/track/4uLU6hMCjMI75M1A2tKUQC"), 1) << "the pasted page is asked for first";
    ASSERT_EQ(server.requestCount("/embed/track/4uLU6hMCjMI75M1A2tKUQC"), 1);
    const auto sent = server.requests().last();
    EXPECT_EQ(sent.header("accept"), "text/html,application/xhtml+xml");
    EXPECT_EQ(sent.header("accept-language"), "en-US,en;q=0.8");
    EXPECT_EQ(sent.header("user-agent"),
              "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/124 Safari/537.36");

    EXPECT_EQ(source.sourceUrl(), pasted);
    EXPECT_EQ(source.provider(), MediaProvider::spotify);
    // The effective URL is the first search, with artist and title; searchUrls holds the remaining
    // one, by title alone, to fall back on.
    EXPECT_EQ(source.effectiveUrl(), QStringLiteral("ytsearch1:Rick Astley - Caf\u00e9 Song - official audio"));
    EXPECT_EQ(source.searchUrls(), QStringList({QStringLiteral("ytsearch1:Caf\u00e9 Song")}));
    EXPECT_EQ(source.title(), QStringLiteral("Caf\u00e9 Song"));
    EXPECT_EQ(source.thumbnail(), QStringLiteral("https://i.scdn.co/image/640a"));
    EXPECT_EQ(source.sourceNotice(), MediaSourceResolver::spotifyNotice());
    ASSERT_EQ(source.catalogTracks().size(), 1);
    const ResolvedMediaTrack& track = source.catalogTracks().first();
    // The track's own link drops both the intl-de part and the si query of the pasted link, so
    // different forms of a link lead to the same track.
    EXPECT_EQ(track.sourceUrl(), link(QStringLiteral("/track/4uLU6hMCjMI75M1A2tKUQC")));
    EXPECT_EQ(track.artist(), QStringLiteral("Rick Astley"));
    EXPECT_EQ(track.duration(), 214);
    EXPECT_TRUE(logText().contains(QStringLiteral("Resolved Spotify track with 1 item(s)")));

    // Both the pasted link and the track's own link must now be answered from what the resolver
    // kept, without a single request.
    server.clearRequests();
    await(resolver.resolve(pasted));
    await(resolver.resolve(track.sourceUrl()));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The cookie is valid for the path "/" of the host, so an ordinary cookie store would send it
// along with the two embed requests that follow.
TEST_F(SpotifyResolver, ACookieAPageSetsIsNeverSentBack) {
    HttpResponse missing = HttpResponse::withStatus(404);
    missing.headers.emplaceBack("Set-Cookie", "sp_t=abc; Path=/; Secure");
    server.serve("/intl-de/track/4uLU6hMCjMI75M1A2tKUQC", missing);
    MediaSourceResolver resolver(settings());
    await(resolver.resolve(link(QStringLiteral("/intl-de/track/4uLU6hMCjMI75M1A2tKUQC"))));
    await(resolver.resolve(link(QStringLiteral("/embed/album/ALBUM1"))));
    // Three requests: the pasted track page, its embed page, and the album's embed page, which was
    // linked directly and needs no page before it.
    ASSERT_EQ(server.requests().size(), 3);
    for (const auto& sent : server.requests()) {
        EXPECT_FALSE(sent.headers.contains("cookie")) << sent.path.constData();
    }
}

// Resolving an album also stores its tracks one by one, so a later link to one of them needs no
// request. An embed link skips the step of asking for the pasted page first.
TEST_F(SpotifyResolver, ACollectionIsKeptPerTrackAndAnEmbedLinkIsReadDirectly) {
    MediaSourceResolver resolver(settings());
    const ResolvedMediaSource album = await(resolver.resolve(link(QStringLiteral("/embed/album/ALBUM1"))));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(album.title(), QStringLiteral("Whenever You Need Somebody"));
    EXPECT_TRUE(album.isCollection());
    ASSERT_EQ(album.catalogTracks().size(), 2);
    // A collection's effective URL is the search for its first track.
    EXPECT_EQ(album.effectiveUrl(), QStringLiteral("ytsearch1:Rick Astley - Never Gonna Give You Up - official audio"));
    EXPECT_EQ(album.catalogTracks()[1].sourceUrl(), link(QStringLiteral("/track/T2")));
    // The list entries carry no image of their own, so the track gets the album's cover.
    EXPECT_EQ(album.catalogTracks()[1].thumbnail(), QStringLiteral("https://i.scdn.co/image/640a"));
    EXPECT_TRUE(logText().contains(QStringLiteral("Resolved Spotify collection with 2 item(s)")));

    // No page for T2 is served; the answer can come only from the album resolved above, and the
    // request count stays at 1. The result stands for that one track and is no longer a
    // collection.
    const ResolvedMediaSource second = await(resolver.resolve(link(QStringLiteral("/track/T2"))));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(second.title(), QStringLiteral("Whenever You Need Somebody"));
    EXPECT_EQ(second.effectiveUrl(),
              QStringLiteral("ytsearch1:Rick Astley - Whenever You Need Somebody - official audio"));
    ASSERT_EQ(second.catalogTracks().size(), 1);
    EXPECT_FALSE(second.isCollection());

    // A playlist of one track takes that track's title and counts as a track.
    Json playlist = albumEntity();
    playlist["title"] = "My playlist";
    // Removing index 1 leaves T1 and the local file. The local file is not playable, so one track
    // remains.
    playlist["trackList"].erase(1);
    server.serve("/embed/playlist/P1", htmlPage(spotifyEmbedPage(playlist)));
    const ResolvedMediaSource single = await(resolver.resolve(link(QStringLiteral("/playlist/P1"))));
    EXPECT_EQ(single.title(), QStringLiteral("Never Gonna Give You Up"));
    EXPECT_TRUE(logText().contains(QStringLiteral("Resolved Spotify track with 1 item(s)")));
}

// A link outside Spotify comes back trimmed but otherwise unchanged, with no title, searches or
// tracks, and without asking the server for anything. Only the provider differs: youtube for the
// known host, direct for the plain file link.
TEST_F(SpotifyResolver, OtherLinksResolveToThemselves) {
    MediaSourceResolver resolver(settings());
    const ResolvedMediaSource youtube = await(resolver.resolve(QStringLiteral(" https://youtu.be/dQw4w9WgXcQ ")));
    EXPECT_EQ(youtube.sourceUrl(), QStringLiteral("https://youtu.be/dQw4w9WgXcQ"));
    EXPECT_EQ(youtube.effectiveUrl(), youtube.sourceUrl());
    EXPECT_EQ(youtube.provider(), MediaProvider::youtube);
    EXPECT_TRUE(youtube.searchUrls().isEmpty());
    EXPECT_FALSE(youtube.title());
    EXPECT_TRUE(youtube.catalogTracks().isEmpty());
    EXPECT_EQ(await(resolver.resolve(QStringLiteral("https://example.org/v.mp4"))).provider(), MediaProvider::direct);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SpotifyResolver, UnreadablePagesFailAndAreNotKept) {
    MediaSourceResolver resolver(settings());
    // The short link answers with a page that leads to no Spotify item, so it ends as an
    // unsupported link type.
    server.serve("/abc", htmlPage("<html>short link</html>"));
    server.serve("/embed/track/GONE", HttpResponse::withStatus(404));
    // There is a script element, but not the one with the id __NEXT_DATA__, so the page format
    // counts as unknown.
    server.serve("/embed/track/PLAIN", htmlPage("<html><script id=\"other\">{}</script></html>"));
    server.serve("/embed/track/NOENTITY", htmlPage(spotifyEmbedPage(Json())));
    server.serve("/embed/track/BROKEN", htmlPage("<script id=\"__NEXT_DATA__\">{\"props\": </script>"));
    server.serve("/embed/track/UNTITLED", htmlPage(spotifyEmbedPage(Json::parse(R"({"artists": [{"name": "A"}]})"))));
    // The list is present, but the URI of its one entry names no track, so nothing playable is
    // left.
    server.serve(
        "/embed/album/EMPTY",
        htmlPage(spotifyEmbedPage(Json::parse(R"({"title": "A", "trackList": [{"uri": "x", "title": "y"}]})"))));
    const struct {
        QString link;
        const char* failure;
    } cases[] = {
        {QStringLiteral("https://localhost:%1/abc").arg(server.port()), "This Spotify link type is not supported"},
        {link(QStringLiteral("/embed/track")), "This Spotify link type is not supported"},
        {link(QStringLiteral("/user/someone")), "Spotify user links are not supported yet"},
        {link(QStringLiteral("/track/GONE")), "Spotify metadata could not be read (HTTP 404)"},
        {link(QStringLiteral("/track/PLAIN")), "Spotify returned an unknown page format"},
        {link(QStringLiteral("/track/NOENTITY")), "Spotify metadata is missing"},
        {link(QStringLiteral("/track/BROKEN")), "Spotify page data is not valid JSON"},
        {link(QStringLiteral("/track/UNTITLED")), "Spotify item has no readable title"},
        {link(QStringLiteral("/album/EMPTY")), "No playable Spotify tracks were found"},
    };
    for (const auto& testCase : cases) {
        // The messages are compared by their beginning, so further text may follow. The second
        // failureOf is evaluated only when the check fails, because gtest builds the streamed text
        // just then; a passing case resolves its link once.
        EXPECT_TRUE(failureOf(resolver, testCase.link).startsWith(QString::fromLatin1(testCase.failure)))
            << testCase.link.toStdString() << ": " << failureOf(resolver, testCase.link).toStdString();
    }
    // With the one pass through the loop above, this makes two requests for the short link, which
    // shows that its failure was not stored.
    failureOf(resolver, cases[0].link);
    EXPECT_EQ(server.requestCount("/abc"), 2) << "the short link is asked for, each time";

    // The same link failed with 404 before. Now that the page exists it must resolve, so the
    // earlier failure cannot have been kept.
    server.serve("/embed/track/GONE", htmlPage(spotifyEmbedPage(trackEntity())));
    EXPECT_EQ(await(resolver.resolve(link(QStringLiteral("/track/GONE")))).title(), QStringLiteral("Caf\u00e9 Song"));
}

TEST_F(SpotifyResolver, PagesAreBoundedInSizeAndTime) {
    MediaSourceResolverSettings bounded = settings();
    bounded.pageBytes = 64 * 1024;
    bounded.pageTimeout = 1500ms;
    MediaSourceResolver resolver(bounded);
    // The page is valid at its start and the padding alone fills the 65536 bytes allowed, so the
    // page as a whole is over the limit.
    HttpResponse huge = htmlPage(spotifyEmbedPage(trackEntity()) + QByteArray(64 * 1024, ' '));
    // Without a Content-Length the size is not announced, so the limit has to be applied to the
    // bytes as they arrive.
    huge.omitContentLength = true;
    server.serve("/embed/track/HUGE", huge);
    EXPECT_TRUE(failureOf(resolver, link(QStringLiteral("/embed/track/HUGE")))
                    .contains(QStringLiteral("larger than 65536 bytes")));

    HttpResponse trickling = htmlPage(spotifyEmbedPage(trackEntity()) + QByteArray(4096, ' '));
    // The padding alone makes 16 chunks of 256 bytes, and one pause of 5 seconds is already longer
    // than the 1.5 seconds allowed.
    trickling.chunkSize = 256;
    trickling.chunkDelayMs = 5000;  // a head at once, then a body that takes more than a minute
    server.serve("/embed/track/SLOW", trickling);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(await(resolver.resolve(link(QStringLiteral("/embed/track/SLOW")))), TimeoutError);
    // The exception type alone would not show when the resolver gave up. The elapsed time shows
    // that it stopped near its own limit and did not wait for the body to finish.
    EXPECT_LT(clock.elapsed(), test_support::patient(4s).count());
}

TEST_F(SpotifyResolver, APageWithoutCharacterSetIsReadAsLatin1) {
    MediaSourceResolver resolver(settings());
    server.serve("/embed/track/4uLU6hMCjMI75M1A2tKUQC",
                 HttpResponse::text(spotifyEmbedPage(trackEntity()), "text/html"));
    EXPECT_EQ(await(resolver.resolve(link(QStringLiteral("/embed/track/4uLU6hMCjMI75M1A2tKUQC")))).title(),
              QStringLiteral("Caf\u00c3\u00a9 Song"));
}

}  // namespace
