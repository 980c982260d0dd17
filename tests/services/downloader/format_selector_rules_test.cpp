#include "services/downloader/format_selector_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace FormatSelectorRules;

VideoFormat format(const char* id, bool video, bool audio, std::optional<qint64> height = std::nullopt,
                   const char* language = nullptr) {
    nlohmann::ordered_json json{{"format_id", id},
                                {"ext", video ? "mp4" : "m4a"},
                                {"vcodec", video ? "avc1" : "none"},
                                {"acodec", audio ? "mp4a" : "none"}};
    if (height) {
        json["height"] = *height;
    }
    if (language) {
        json["language"] = language;
    }
    return VideoFormat::fromJson(json);
}

TEST(FormatSelectorRules, CountsTheStreamsOfTheFirstAlternative) {
    EXPECT_EQ(primaryStreamCount(QStringLiteral("137+140/best")), 2);
    EXPECT_EQ(primaryStreamCount(QStringLiteral("bestvideo+bestaudio[language^=en]+bestaudio[language^=fr]")), 3);
    EXPECT_EQ(primaryStreamCount(QStringLiteral(" + 140 /x")), 1);
    EXPECT_EQ(primaryStreamCount(std::nullopt), 0);

    // selector, audio-only, multiple audio, merge
    EXPECT_FALSE(requestsMultipleAudio(false, QStringLiteral("137+140")));
    EXPECT_TRUE(mergesStreams(false, QStringLiteral("137+140")));
    EXPECT_TRUE(requestsMultipleAudio(false, QStringLiteral("137+140+251")));
    EXPECT_TRUE(requestsMultipleAudio(true, QStringLiteral("140+251")));
    EXPECT_FALSE(mergesStreams(true, QStringLiteral("140+251")));
    EXPECT_FALSE(requestsMultipleAudio(false, QStringLiteral("best")));
    EXPECT_FALSE(mergesStreams(false, std::nullopt));
}

TEST(FormatSelectorRules, CarriesAYoutubeJsChoiceOverToAPortableSelector) {
    YoutubeJsMediaInfo media;
    media.formats = {format("137", true, false, 1080),
                     format("140", false, true, std::nullopt, "en"),
                     format("251", false, true),
                     format("en-US", false, true, std::nullopt, "en-US"),
                     format("fr1", false, true, std::nullopt, "fr"),
                     format("x 1", false, true),
                     format("long", false, true, std::nullopt, "deutsch-DE")};
    const auto portable = [&](const char* chosen, const char* type) {
        return youtubeJsPortableSelector(media, chosen ? std::optional(QString::fromUtf8(chosen)) : std::nullopt,
                                         type ? std::optional(QString::fromUtf8(type)) : std::nullopt)
            .toStdString();
    };
    EXPECT_EQ(
        portable("137+140", nullptr),
        "bestvideo[height<=1080]+bestaudio[language^=en]/bestvideo[height<=1080]+bestaudio/best[height<=1080]/best");
    EXPECT_EQ(portable("en-US+fr1", "audio"), "bestaudio[language^=en]+bestaudio[language^=fr]/bestaudio/best");
    EXPECT_EQ(portable("251", "audio"), "bestaudio[format_id=251]/bestaudio/best");
    EXPECT_EQ(portable("long", "audio"), "bestaudio[format_id=long]/bestaudio/best");
    EXPECT_EQ(portable("x 1", "audio"), "bestaudio/bestaudio/best");
    EXPECT_EQ(portable("999", "combined"), "best/bestvideo+bestaudio/bestvideo+bestaudio/best");
    EXPECT_EQ(portable(nullptr, "audio"), "bestaudio/best");
    EXPECT_EQ(portable("137", "video"), "bestvideo[height<=1080]/bestvideo");
    EXPECT_EQ(portable("137", nullptr),
              "best[height<=1080]/bestvideo[height<=1080]+bestaudio/bestvideo[height<=1080]+bestaudio/best");
}

}  // namespace
