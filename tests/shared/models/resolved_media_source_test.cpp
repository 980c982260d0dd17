/*
 * Checks how a resolved source orders its links, when it counts as a collection, and which fields
 * a track writes to JSON.
 */
#include "shared/models/resolved_media_source.h"

#include <gtest/gtest.h>

// The effective link comes first and the alternatives follow in order, so a repeat of it and the
// second "c" are dropped. The source URL is not a candidate.
TEST(ResolvedMediaSourceTest, CandidatesStartWithTheEffectiveLinkWithoutRepeatsOrBlanks) {
    const ResolvedMediaSource source("https://open.spotify.com/track/1", "ytsearch1:a b",
                                     {"", "ytsearch1:a b", "c", "c"}, MediaProvider::spotify);
    EXPECT_EQ(source.candidateUrls(), (QStringList{"ytsearch1:a b", "c"}));
    const ResolvedMediaSource empty("x", "", {"", "y"}, MediaProvider::direct);
    EXPECT_EQ(empty.candidateUrls(), (QStringList{"", "y"}));
}

TEST(ResolvedMediaSourceTest, IsACollectionFromTwoTracksOn) {
    const ResolvedMediaTrack track("s", "e", {}, "t");
    EXPECT_FALSE(ResolvedMediaSource("s", "e", {}, MediaProvider::spotify).isCollection());
    EXPECT_FALSE(ResolvedMediaSource("s", "e", {}, MediaProvider::spotify, {}, {}, {}, {track}).isCollection());
    // The same track given twice is enough: tracks are counted, not compared.
    EXPECT_TRUE(ResolvedMediaSource("s", "e", {}, MediaProvider::spotify, {}, {}, {}, {track, track}).isCollection());
}

TEST(ResolvedMediaTrackTest, JsonLeavesOutMissingAndEmptyOptionalFields) {
    EXPECT_EQ(ResolvedMediaTrack("s", "e", {"q"}, "t").toJson().dump(),
              R"({"sourceUrl":"s","effectiveUrl":"e","title":"t"})");
    EXPECT_EQ(ResolvedMediaTrack("s", "e", {}, "t", QString(""), QString(""), std::nullopt).toJson().dump(),
              R"({"sourceUrl":"s","effectiveUrl":"e","title":"t"})");
    // A duration of 0 is a present value and is written. The alternative "q" above stays out of
    // the JSON even when given.
    EXPECT_EQ(ResolvedMediaTrack("s", "e", {}, "t", QString("A"), QString("http://i"), 0).toJson().dump(),
              R"({"sourceUrl":"s","effectiveUrl":"e","title":"t","artist":"A","thumbnail":"http://i","duration":0})");
}
