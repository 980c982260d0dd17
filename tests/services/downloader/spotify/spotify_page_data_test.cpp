// Reading Spotify's page data: the entity, its cover, its tracks and their YouTube searches.
#include "services/downloader/spotify/spotify_page_data.h"
#include "shared/models/json_type_error.h"
#include "shared/utils/app_errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using SpotifyPageData::Json;

// Runs of spaces and tabs shrink to one space and the ends are trimmed. A blank artist drops out
// together with its dash, so no search begins with an empty name.
TEST(SpotifyPageData, SearchesNameArtistTitleAndThenTheTitleAlone) {
    EXPECT_EQ(SpotifyPageData::searchUrls(QStringLiteral(" Never  Gonna\tGive "), QStringLiteral("Rick  Astley")),
              QStringList({"ytsearch1:Rick Astley - Never Gonna Give - official audio", "ytsearch1:Never Gonna Give"}));
    EXPECT_EQ(SpotifyPageData::searchUrls(QStringLiteral("Solo"), QStringLiteral("  ")),
              QStringList({"ytsearch1:Solo - official audio", "ytsearch1:Solo"}));
}

TEST(SpotifyPageData, TheWidestImageAndDurationsInWholeSeconds) {
    // An entry that is no object and one without a width must not disturb the choice. Of the two
    // images 640 wide, the first is taken.
    const Json entity = Json::parse(R"({"visualIdentity": {"image": [
        "not an object", {"url": "https://i/300", "maxWidth": 300}, {"url": "https://i/640a", "maxWidth": 640},
        {"url": "https://i/640b", "maxWidth": 640}, {"url": "https://i/none"}]}})");
    EXPECT_EQ(SpotifyPageData::bestImage(entity), QStringLiteral("https://i/640a"));
    // An image without a width is still used when there is nothing better.
    EXPECT_EQ(SpotifyPageData::bestImage(Json::parse(R"({"visualIdentity": {"image": [{"url": "https://i/only"}]}})")),
              QStringLiteral("https://i/only"));
    for (const char* without : {R"({})", R"({"visualIdentity": {"image": []}})",
                                R"({"visualIdentity": {"image": [1, "x"]}})", R"({"visualIdentity": "x"})"}) {
        EXPECT_FALSE(SpotifyPageData::bestImage(Json::parse(without))) << without;
    }
    // A width of the wrong type is an error, whereas a visualIdentity of the wrong shape merely
    // means that there is no image.
    EXPECT_THROW(
        SpotifyPageData::bestImage(Json::parse(R"({"visualIdentity": {"image": [{"url": "u", "maxWidth": "640"}]}})")),
        JsonTypeError);

    // Milliseconds are rounded to the nearest second: 1500 is 1.5 and becomes 2, while 2499.9
    // stays just under 2.5 and also becomes 2.
    EXPECT_EQ(SpotifyPageData::seconds(Json(1500)), 2);
    EXPECT_EQ(SpotifyPageData::seconds(Json(2499.9)), 2);
    EXPECT_EQ(SpotifyPageData::seconds(Json(213000)), 213);
    // Text is not converted, even when it holds digits.
    EXPECT_FALSE(SpotifyPageData::seconds(Json("1000")));
    EXPECT_FALSE(SpotifyPageData::seconds(Json()));
    // The page is remote: a number that fits no int is no duration (the cast was undefined).
    EXPECT_EQ(SpotifyPageData::seconds(Json(2147483647000.0)), std::numeric_limits<int>::max());
    EXPECT_EQ(SpotifyPageData::seconds(Json(-2147483648000.0)), std::numeric_limits<int>::min());
    // The first value lies just past the limit: 2147483647.5 seconds rounds to 2147483648, one
    // more than an int holds. The range therefore has to hold for the rounded value, not just for
    // the whole part.
    for (const Json& huge :
         {Json(2147483647500.0), Json(1e300), Json(-1e300), Json(std::numeric_limits<std::uint64_t>::max()),
          Json(std::numeric_limits<double>::infinity())}) {
        EXPECT_FALSE(SpotifyPageData::seconds(huge)) << huge.dump();
    }
}

// The entity lies under props, pageProps, state, data and has to be an object. A missing step, or
// an array in place of an object, gives no entity and does not throw.
TEST(SpotifyPageData, FindsThePageEntity) {
    EXPECT_EQ(SpotifyPageData::entityOf(
                  Json::parse(R"({"props": {"pageProps": {"state": {"data": {"entity": {"name": "x"}}}}}})")),
              Json::parse(R"({"name": "x"})"));
    for (const char* without : {R"({"props": {"pageProps": {"state": {"data": {}}}}})",
                                R"({"props": {"pageProps": {"state": {"data": {"entity": [1]}}}}})",
                                R"({"props": {"pageProps": []}})", R"([])"}) {
        EXPECT_FALSE(SpotifyPageData::entityOf(Json::parse(without))) << without;
    }
    // The tag name matches in either case and the id may follow other attributes. The first
    // matching script wins, and its text comes back with the line breaks untouched.
    EXPECT_EQ(
        SpotifyPageData::nextDataText(QStringLiteral("<html><SCRIPT type=\"application/json\" id=\"__NEXT_DATA__\">\n"
                                                     "{\"a\": 1}\n</script><script id=\"__NEXT_DATA__\">2</script>")),
        QStringLiteral("\n{\"a\": 1}\n"));
    EXPECT_FALSE(SpotifyPageData::nextDataText(QStringLiteral("<script id=\"other\">{}</script>")));
}

TEST(SpotifyPageData, TracksOfAListOrOfTheItemItself) {
    // Only T1 and E2 survive: local files are not playable, the kind in a URI is case-sensitive, a
    // blank title disqualifies an entry, and a non-object is skipped. The text duration of E2
    // costs it the duration but not its place.
    const Json album = Json::parse(R"({"title": "Album", "trackList": [
        {"uri": "spotify:track:T1", "title": " One ", "subtitle": " Artist ", "duration": 180000},
        {"uri": "spotify:episode:E2", "title": "Two", "duration": "1"},
        {"uri": "spotify:local:x", "title": "Local"},
        {"uri": "spotify:TRACK:T3", "title": "Capitals"},
        {"uri": "spotify:track:T4", "title": "  "},
        "not an object"]})");
    // With a track list, kind and id are taken from each entry's URI, and the album and A passed
    // here do not show up in the tracks.
    const QList<SpotifyPageData::Track> tracks =
        SpotifyPageData::tracksOf(album, QStringLiteral("album"), QStringLiteral("A"));
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].kind, QStringLiteral("track"));
    EXPECT_EQ(tracks[0].id, QStringLiteral("T1"));
    EXPECT_EQ(tracks[0].title, QStringLiteral("One"));
    EXPECT_EQ(tracks[0].artist, QStringLiteral("Artist"));
    EXPECT_EQ(tracks[0].duration, 180);
    EXPECT_EQ(tracks[1].kind, QStringLiteral("episode"));
    EXPECT_TRUE(tracks[1].artist.isEmpty());
    EXPECT_FALSE(tracks[1].duration);

    // Without a list the item itself is the track, under the kind and id passed in. A blank title
    // gives way to the name, and artists without a usable name are left out of the joined text.
    const Json single = Json::parse(R"({"title": " ", "name": "Song", "duration": 2500,
        "artists": [{"name": " A "}, {"name": ""}, "x", {"name": "B"}], "subtitle": "ignored"})");
    const QList<SpotifyPageData::Track> one =
        SpotifyPageData::tracksOf(single, QStringLiteral("track"), QStringLiteral("S1"));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].title, QStringLiteral("Song"));
    EXPECT_EQ(one[0].artist, QStringLiteral("A, B"));
    EXPECT_EQ(one[0].duration, 3);
    EXPECT_EQ(one[0].id, QStringLiteral("S1"));
    // The subtitle serves as the artist when the item lists no artists; above it was ignored
    // because there were some.
    EXPECT_EQ(SpotifyPageData::tracksOf(Json::parse(R"({"title": "Ep", "subtitle": " Show "})"),
                                        QStringLiteral("episode"), QStringLiteral("E"))[0]
                  .artist,
              QStringLiteral("Show"));
    // With an empty list and a blank title there is nothing to return, which is an error and not
    // an empty result.
    EXPECT_THROW(SpotifyPageData::tracksOf(Json::parse(R"({"trackList": [], "title": " "})"), QStringLiteral("track"),
                                           QStringLiteral("x")),
                 FormatError);
}

}  // namespace
