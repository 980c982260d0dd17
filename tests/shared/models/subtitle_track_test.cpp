/*
 * Checks how subtitle tracks are built from the "subtitles" and "automatic_captions" maps of a
 * video document. Each map leads from a language key to a list of entries; fromVideoInfo drops
 * unusable keys and links, merges repeats, marks originals and sorts the result. Odd input gives
 * fewer tracks, not an exception.
 */
#include "shared/models/subtitle_track.h"
#include "probe_documents.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// An id joins the kind, the lower-cased language and an original marker, so comparing ids checks
// order and merging at once.
QStringList ids(const QList<SubtitleTrack>& tracks) {
    QStringList result;
    for (const SubtitleTrack& track : tracks) {
        result << track.id();
    }
    return result;
}

TEST(SubtitleTrack, ReadsYtDlpHtml5PageTracks) {
    const auto tracks = SubtitleTrack::fromVideoInfo(probeDocument(QStringLiteral("probe_html5_page.json")));
    ASSERT_EQ(ids(tracks), (QStringList{QStringLiteral("manual:de"), QStringLiteral("manual:en")}));
    EXPECT_EQ(tracks[0].name(), QStringLiteral("de"));
    EXPECT_EQ(tracks[0].displayName(), QStringLiteral("de"));
    EXPECT_EQ(tracks[0].ext(), QStringLiteral("vtt"));
    EXPECT_FALSE(tracks[0].isAutomatic());
    EXPECT_FALSE(tracks[0].isOriginal());
}

TEST(SubtitleTrack, ReadsHandMadeCaptionsSortedAndDeduplicated) {
    const auto tracks = SubtitleTrack::fromVideoInfo(probeDocument(QStringLiteral("probe_hand_made.json")));
    // Originals lead, then manual tracks, then other automatic ones, where English stands before
    // German. Japanese appears twice because an original and a plain track of one language are
    // different tracks.
    EXPECT_EQ(ids(tracks), (QStringList{
                               QStringLiteral("auto:en-orig:original"),
                               QStringLiteral("auto:ja:original"),
                               QStringLiteral("manual:en"),
                               QStringLiteral("manual:live_chat"),
                               QStringLiteral("manual:pt-br"),
                               QStringLiteral("auto:en"),
                               QStringLiteral("auto:de"),
                               QStringLiteral("auto:ja"),
                           }));
    // The first usable original entry of a key is taken.
    EXPECT_EQ(tracks[0].ext(), QStringLiteral("srv3"));
    EXPECT_EQ(tracks[0].displayName(), QStringLiteral("English (Original)"));
    EXPECT_EQ(tracks[4].name(), QString::fromUtf8("Português (Brasil)"));
    // The id has pt-br, but the language code keeps the case of its key.
    EXPECT_EQ(tracks[4].languageCode(), QStringLiteral("pt-BR"));
    EXPECT_EQ(tracks[4].ext(), QStringLiteral("vtt"));
    // "EN" came after "en" and took its place.
    EXPECT_EQ(tracks[5].languageCode(), QStringLiteral("EN"));
    EXPECT_EQ(tracks[5].ext(), QStringLiteral("ttml"));
    // "is_original" as text does not count.
    EXPECT_FALSE(tracks[6].isOriginal());
}

TEST(SubtitleTrack, OddInputGivesNoTracks) {
    // The value of a language must be an array and its items must be objects; a bare object, a
    // plain link or a number is passed over.
    for (const char* json : {R"({})", R"([])", R"({"subtitles":[],"automatic_captions":"x"})",
                             R"({"subtitles":{"en":{"url":"https://a.test/x.vtt"}}})",
                             R"({"subtitles":{"en":["https://a.test/x.vtt", 5]}})"}) {
        EXPECT_TRUE(SubtitleTrack::fromVideoInfo(Json::parse(json)).isEmpty()) << json;
    }
}

TEST(SubtitleTrack, LanguageKeysAndLinksAreChecked) {
    Json subtitles = Json::object();
    const Json entry = Json::array({Json{{"url", "https://a.test/x.vtt"}}});
    // 35 characters are still accepted as a key and 36 are not. A leading _ or - and an inner
    // space are refused too.
    subtitles[std::string(35, 'a')] = entry;
    subtitles[std::string(36, 'b')] = entry;
    subtitles["_x"] = entry;
    subtitles["-x"] = entry;
    subtitles["x y"] = entry;
    subtitles["ftp"] = Json::array({Json{{"url", "ftp://a.test/x.vtt"}}});
    subtitles["rel"] = Json::array({Json{{"url", "x.vtt"}}});
    // Spaces around the key and link are trimmed before they are checked. The blank name falls
    // back to the language code, and the blank ext is read as absent.
    subtitles[" it "] = Json::array({Json{{"url", " http://a.test/it.vtt "}, {"name", "  "}, {"ext", ""}}});
    const auto tracks = SubtitleTrack::fromVideoInfo(Json{{"subtitles", subtitles}});
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].languageCode(), QString(35, QLatin1Char('a')));
    EXPECT_EQ(tracks[1].languageCode(), QStringLiteral("it"));
    EXPECT_EQ(tracks[1].displayName(), QStringLiteral("it"));
    EXPECT_FALSE(tracks[1].ext().has_value());
}

TEST(SubtitleTrack, OriginalMarkersInKeysAndNames) {
    const auto original = [](const char* key, const char* name) {
        Json captions = Json::object();
        captions[key] = Json::array({Json{{"url", "https://a.test/x.vtt"}, {"name", name}}});
        const auto tracks = SubtitleTrack::fromVideoInfo(Json{{"automatic_captions", captions}});
        return !tracks.isEmpty() && tracks.first().isOriginal();
    };
    // In a key, "orig" must be a whole part set off by - or _, so en-origx does not count. In a
    // name, "original" is looked for in any case, which "Origin story" lacks.
    EXPECT_TRUE(original("en_orig_x", "English"));
    EXPECT_TRUE(original("orig-en", "English"));
    EXPECT_TRUE(original("en", "English (Original)"));
    EXPECT_TRUE(original("en", "x_ORIGINAL"));
    EXPECT_FALSE(original("en", "Origin story"));
    EXPECT_FALSE(original("en-origx", "English"));
}

}  // namespace
