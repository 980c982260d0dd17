/*
 * Checks that a recent link keeps its formats and video info as JSON text, writes them unchanged
 * into a row, and decodes them when getFormats or getVideoInfo is called. Reading a row and
 * decoding its texts are separate steps with their own errors.
 */
#include "shared/models/recent_link.h"
#include "shared/models/json_type_error.h"
#include "shared/models/model_errors.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

RecentLink link(const QString& formats = QStringLiteral(R"([{"format_id":"18"}])"),
                const QString& info = QStringLiteral(R"({"id":"abc","title":"Clip"})")) {
    return RecentLink({.id = std::nullopt,
                       .url = QStringLiteral("https://media.example.test/watch?v=abc"),
                       .title = QStringLiteral("Clip"),
                       .thumbnail = std::nullopt,
                       .formatsJson = formats,
                       .videoInfoJson = info,
                       .createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'001)});
}

TEST(RecentLink, RowRoundTripsExactlyAndCopyWithSetsTheId) {
    const Json row = link().toMap();
    // Comparing the dump fixes column order as well as values. The two JSON texts appear escaped
    // because they are stored as strings, not as nested objects.
    EXPECT_EQ(row.dump(),
              R"({"id":null,"url":"https://media.example.test/watch?v=abc","title":"Clip","thumbnail":null,)"
              R"("formatsJson":"[{\"format_id\":\"18\"}]","videoInfoJson":"{\"id\":\"abc\",\"title\":\"Clip\"}",)"
              R"("createdAt":1700000000001})");
    const RecentLink stored = link().copyWith(9);
    EXPECT_EQ(stored.id(), 9);
    EXPECT_EQ(RecentLink::fromMap(stored.toMap()), stored);
    EXPECT_EQ(RecentLink::fromMap(stored.toMap()).createdAt().timeZone(), QTimeZone::systemTimeZone());
}

TEST(RecentLink, RowsThatCannotBeReadAreRefused) {
    for (const char* key : {"url", "title", "formatsJson", "videoInfoJson", "createdAt"}) {
        Json row = link().toMap();
        row.erase(key);
        EXPECT_THROW(RecentLink::fromMap(row), JsonTypeError) << key;
    }
    Json row = link().toMap();
    row["thumbnail"] = 1;
    EXPECT_THROW(RecentLink::fromMap(row), JsonTypeError);
    row = link().toMap();
    // A whole number of the right type but beyond the range of times, so this is a RangeError and
    // not a type error.
    row["createdAt"] = 9'000'000'000'000'000;
    EXPECT_THROW(RecentLink::fromMap(row), ModelErrors::RangeError);
}

TEST(RecentLink, StoredTextsDecode) {
    EXPECT_EQ(link().getFormats().size(), 1);
    EXPECT_EQ(link().getFormats().first()["format_id"], "18");
    // An object in place of the formats array gives an empty list, but an array item that is not
    // an object throws. Text that does not parse, such as [{, gives FormatError instead of
    // JsonTypeError.
    EXPECT_TRUE(link(QStringLiteral("{}")).getFormats().isEmpty());
    EXPECT_THROW(link(QStringLiteral("[1]")).getFormats(), JsonTypeError);
    EXPECT_THROW(link(QStringLiteral("[{")).getFormats(), FormatError);
    EXPECT_EQ(link().getVideoInfo()["id"], "abc");
    EXPECT_THROW(link({}, QStringLiteral("[]")).getVideoInfo(), JsonTypeError);
    EXPECT_THROW(link({}, QStringLiteral("")).getVideoInfo(), FormatError);
}

TEST(RecentLink, StoredFormatsHoldTheTwentyFiveKeysPerFormat) {
    const VideoFormat format = VideoFormat::fromJson(Json{{"format_id", "18"}, {"height", 360}, {"vcodec", "avc1"}});
    const Json stored = Json::parse(RecentLink::formatsJsonOf({format}).toStdString());
    // Both checks stop the test, since reading stored[0] from a const array needs an element
    // there. Three fields go in and 25 keys come out, so absent values keep their keys.
    ASSERT_TRUE(stored.is_array());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].size(), 25u);
    EXPECT_EQ(stored[0].begin().key(), "format_id");
    EXPECT_EQ(VideoFormat::fromJson(stored[0]).height(), 360);
}

}  // namespace
