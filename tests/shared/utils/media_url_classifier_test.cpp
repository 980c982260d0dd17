/*
 * Checks how links are sorted by media service and whether they look like playlists. A table gives
 * the expected answer of four separate questions for each link, and one loop asks them all.
 * Another test swaps the process-wide host settings and puts them back, and the last fixes the
 * texts and the number that belong to some providers.
 */
#include "shared/utils/media_url_classifier.h"

#include <gtest/gtest.h>

namespace {

// One link with the answers expected for it. The flags are not derived from each other, so a new
// row has to state all of them.
struct LinkCase {
    const char* link;
    // The value direct stands for whatever no service claims, including text that is no link and
    // the empty string.
    MediaProvider provider;
    // Also true for YouTube Music links, so it is not the same as the provider being youtube.
    bool youtube;
    bool spotify;
    // Judged apart from the provider: a path segment named playlist is enough, even on an unknown
    // host or without a scheme.
    bool playlist;
};

const LinkCase linkCases[] = {
    {"https://www.youtube.com/watch?v=abc", MediaProvider::youtube, true, false, false},
    {"https://youtube.com/watch?v=abc&list=PL123", MediaProvider::youtube, true, false, true},
    {"https://m.youtube.com/watch?v=abc&list=%20%20", MediaProvider::youtube, true, false, false},
    {"https://www.youtube.com/watch?v=abc&list=+", MediaProvider::youtube, true, false, false},
    {"https://www.youtube.com/playlist?list=", MediaProvider::youtube, true, false, true},
    {"https://youtu.be/abc", MediaProvider::youtube, true, false, false},
    {"https://www.youtu.be/abc", MediaProvider::direct, false, false, false},  // no sub-domains of the short host
    {"https://www.youtube-nocookie.com/embed/abc", MediaProvider::youtube, true, false, false},
    {"HTTPS://WWW.YOUTUBE.COM/watch?v=abc", MediaProvider::youtube, true, false, false},
    {"  https://youtube.com/shorts/abc  ", MediaProvider::youtube, true, false, false},
    {"https://notyoutube.com/watch?v=abc", MediaProvider::direct, false, false, false},
    {"https://youtube.com.evil.example/watch", MediaProvider::direct, false, false, false},
    {"https://music.youtube.com/watch?v=abc&list=OLAK5", MediaProvider::youtubeMusic, true, false, true},
    {"https://open.spotify.com/playlist/37i9", MediaProvider::spotify, false, true, true},
    {"https://open.spotify.com/album/1a2b", MediaProvider::spotify, false, true, false},
    {"https://play.spotify.com/track/1", MediaProvider::spotify, false, true, false},
    {"https://spotify.link/xyz", MediaProvider::spotify, false, true, false},
    {"https://soundcloud.com/artist/sets/x", MediaProvider::soundCloud, false, false, false},
    {"https://m.soundcloud.com/artist/track", MediaProvider::soundCloud, false, false, false},
    {"https://artist.bandcamp.com/album/x", MediaProvider::bandcamp, false, false, false},
    {"https://audiomack.com/artist/song/x", MediaProvider::audiomack, false, false, false},
    {"https://audius.co/artist/track", MediaProvider::audius, false, false, false},
    {"https://www.mixcloud.com/dj/show/", MediaProvider::mixcloud, false, false, false},
    {"https://podcasts.apple.com/us/podcast/id1", MediaProvider::applePodcasts, false, false, false},
    {"https://beta.podcasts.apple.com/us/podcast/id1", MediaProvider::direct, false, false, false},
    {"https://archive.org/details/x", MediaProvider::internetArchive, false, false, false},
    {"https://example.com/video.mp4", MediaProvider::direct, false, false, false},
    {"https://example.com/a%2Fplaylist/b", MediaProvider::direct, false, false, false},
    {"https://example.com/pl%61ylist", MediaProvider::direct, false, false, true},
    {"youtube.com/watch?v=abc", MediaProvider::direct, false, false, false},
    {"youtube.com/playlist", MediaProvider::direct, false, false, true},
    {"not a link at all", MediaProvider::direct, false, false, false},
    {"http://[::1", MediaProvider::direct, false, false, false},
    {"", MediaProvider::direct, false, false, false},
};

}  // namespace

TEST(MediaUrlClassifierTest, ClassifiesLinksOfEveryService) {
    for (const LinkCase& c : linkCases) {
        const QString link = QString::fromUtf8(c.link);
        // The link is streamed into each message because a failure in the loop would not otherwise
        // show its row.
        EXPECT_EQ(MediaUrlClassifier::providerFor(link), c.provider) << c.link;
        EXPECT_EQ(MediaUrlClassifier::isYouTubeUrl(link), c.youtube) << c.link;
        EXPECT_EQ(MediaUrlClassifier::isSpotifyUrl(link), c.spotify) << c.link;
        EXPECT_EQ(MediaUrlClassifier::isLikelyPlaylistUrl(link), c.playlist) << c.link;
    }
}

TEST(MediaUrlClassifierTest, FollowsTheHostSettings) {
    // The hosts are shared by the whole process, so the old ones are kept here and restored below;
    // otherwise later tests would classify against video.test. The checks between use EXPECT,
    // which carries on after a failure and so still reaches the restoring call.
    const ServiceHosts saved = MediaUrlClassifier::hosts();
    ServiceHosts hosts = saved;
    hosts.youtubeDomain = "video.test";
    MediaUrlClassifier::setHosts(hosts);
    // A sub-domain of the configured domain counts too, and plain http is accepted.
    EXPECT_TRUE(MediaUrlClassifier::isYouTubeUrl("http://cdn.video.test/watch?v=1"));
    // The new domain replaces the built-in one instead of being added to it.
    EXPECT_FALSE(MediaUrlClassifier::isYouTubeUrl("https://www.youtube.com/watch?v=1"));
    MediaUrlClassifier::setHosts(saved);
    EXPECT_TRUE(MediaUrlClassifier::isYouTubeUrl("https://www.youtube.com/watch?v=1"));
}

TEST(MediaProviderTest, LabelsAndNames) {
    EXPECT_EQ(mediaProviderLabel(MediaProvider::youtubeMusic), "YouTube Music");
    EXPECT_EQ(mediaProviderLabel(MediaProvider::applePodcasts), "Apple Podcasts");
    // The label is wording for people and can differ entirely from the enumerator, whereas
    // mediaProviderName gives the enumerator's own spelling.
    EXPECT_EQ(mediaProviderLabel(MediaProvider::direct), "Supported website");
    EXPECT_EQ(mediaProviderName(MediaProvider::internetArchive), "internetArchive");
    // Pins the number, so an enumerator inserted ahead of direct that shifts it fails here.
    EXPECT_EQ(static_cast<int>(MediaProvider::direct), 10);
}
