/*
 * Checks how a raw probe answer becomes the map and the format list that the rest of the program
 * reads. The first test feeds a playlist and a nearly empty answer to the conversion, the second
 * lays a resolved source over a converted map, and the third picks the link to play for a search
 * match. The tests share no state, and the probe answers are literals, so they need no network.
 */
#include "services/downloader/video_info_map.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The ordered Json alias matters here: the whole dump is compared as text, so a key that moves
// fails the test as surely as a wrong value.
TEST(VideoInfoMap, TakesAPlaylistsFirstEntryInTheFixedKeyOrder) {
    const Json probe = Json::parse(R"({
        "_type": "playlist", "title": "Mix", "entries": [
            "not an object",
            {"id": "a1", "title": "First", "thumbnail": "https://i/1.jpg", "duration": 12.5, "uploader": "U",
             "filesize_approx": 1000, "subtitles": {"en": [{"ext": "vtt"}]}, "automatic_captions": {},
             "formats": [{"format_id": "18", "ext": "mp4", "vcodec": "avc1", "acodec": "mp4a", "height": 360},
                         {"format_id": "sb0", "ext": "mhtml", "vcodec": "none", "acodec": "none"}]},
            {"id": "a2"}]})");
    // The title comes from the playlist, the other details from a1, the first entry that is an
    // object. The leading string is skipped for that but still counted, giving playlistCount 3.
    // The empty automatic_captions leaves no key behind.
    const Json map = VideoInfoMap::fromProbe(probe);
    EXPECT_EQ(map.dump(), R"({"title":"Mix","id":"a1","thumbnail":"https://i/1.jpg","duration":12.5,"uploader":"U",)"
                          R"("filesize":1000,"isPlaylist":true,"playlistCount":3,"subtitles":{"en":[{"ext":"vtt"}]}})");
    // Of a1's two formats only 18 stays; sb0 has neither a video nor an audio codec.
    const QList<VideoFormat> formats = VideoInfoMap::formatsFromData(probe);
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats.first().formatId(), QStringLiteral("18"));

    // A count alone does not make a playlist. The missing uploader must still be present as null,
    // because reading an absent key of a const Json is not allowed.
    const Json bare = VideoInfoMap::fromProbe(Json::parse(R"({"id": "x", "playlist_count": 7})"));
    EXPECT_EQ(bare["title"], "Unknown");
    EXPECT_EQ(bare["isPlaylist"], false);
    EXPECT_EQ(bare["playlistCount"], 7);
    EXPECT_TRUE(bare["uploader"].is_null());
}

TEST(VideoInfoMap, DecoratesWithTheResolvedSource) {
    const QList<ResolvedMediaTrack> tracks{
        ResolvedMediaTrack(QStringLiteral("https://open.spotify.com/track/1"), QStringLiteral("ytsearch1:a"), {},
                           QStringLiteral("Track one"), QStringLiteral("Artist"), QStringLiteral("https://i/c.jpg"),
                           200),
        ResolvedMediaTrack(QStringLiteral("https://open.spotify.com/track/2"), QStringLiteral("ytsearch1:b"), {},
                           QStringLiteral("Track two"))};
    const ResolvedMediaSource album(QStringLiteral("https://open.spotify.com/album/x"), QStringLiteral("ytsearch1:a"),
                                    {}, MediaProvider::spotify, std::nullopt, std::nullopt, QStringLiteral("Notice"),
                                    tracks);
    // The input is const and read again at the end, so decorating has to work on a copy.
    const Json input = VideoInfoMap::fromProbe(Json::parse(R"({"title": "matched", "id": "v"})"));
    const Json map = VideoInfoMap::decorate(input, album);
    EXPECT_EQ(map["title"], "Track one");
    EXPECT_EQ(map["thumbnail"], "https://i/c.jpg");
    EXPECT_EQ(map["sourceProvider"], "spotify");
    EXPECT_EQ(map["sourceNotice"], "Notice");
    EXPECT_EQ(map["isPlaylist"], true);
    EXPECT_EQ(map["playlistCount"], 2);
    EXPECT_EQ(map["catalogTracks"].size(), 2u);
    EXPECT_EQ(input["title"], "matched") << "the given map is not changed";

    // A source without tracks or notice leaves the title alone and adds no such keys.
    const ResolvedMediaSource direct(QStringLiteral("https://e.com/v.mp4"), QStringLiteral("https://e.com/v.mp4"), {},
                                     MediaProvider::direct);
    const Json plain = VideoInfoMap::decorate(input, direct);
    EXPECT_EQ(plain["title"], "matched");
    EXPECT_FALSE(plain.contains("catalogTracks"));
    EXPECT_FALSE(plain.contains("sourceNotice"));
    EXPECT_EQ(plain["sourceProvider"], "direct");
}

// Order of choice: the page link, trimmed, then a watch link built from the id, then the search
// text itself, as when the page link is ftp and there is no id.
TEST(VideoInfoMap, PlaybackLinkOfAMatchedSearch) {
    EXPECT_EQ(VideoInfoMap::youtubePlaybackUrl(QStringLiteral("ytsearch1:x"), Json("abc"), Json(" https://e.com/w ")),
              QStringLiteral("https://e.com/w"));
    EXPECT_EQ(VideoInfoMap::youtubePlaybackUrl(QStringLiteral("ytsearch1:x"), Json("abc"), Json()),
              QStringLiteral("https://www.youtube.com/watch?v=abc"));
    EXPECT_EQ(VideoInfoMap::youtubePlaybackUrl(QStringLiteral("ytsearch1:x"), Json(), Json("ftp://x")),
              QStringLiteral("ytsearch1:x"));
}

}  // namespace
