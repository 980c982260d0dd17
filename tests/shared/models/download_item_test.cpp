/*
 * Checks that a download record survives packing in memory and the trip through a JSON row, and
 * that rows with bad columns are refused. fullItem() supplies a filled record and rowOf() an
 * editable row of it; the reading tests change one column of that row and pass it to fromMap, so a
 * failure points at that column. List columns and a missing or null progress are read leniently,
 * while the other faults tried here throw RangeError or JsonTypeError.
 */
#include "shared/models/download_item.h"
#include "shared/models/json_type_error.h"
#include "shared/models/model_errors.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Several values carry a check of their own: fileSize is above the 32-bit range, both times have
// odd milliseconds, the title goes beyond ASCII, and one subtitle path holds quotes that need
// escaping. Narrowing a number or cutting a time to seconds would break the round trip.
DownloadItem fullItem() {
    DownloadItem::Fields f;
    f.id = 42;
    f.url = QStringLiteral("https://media.example.test/watch?v=abc");
    f.title = QStringLiteral("Clip – ünïcode");
    f.thumbnail = QStringLiteral("https://media.example.test/thumb.jpg");
    f.status = DownloadStatus::completed;
    f.filePath = QStringLiteral("/downloads/Video/Clip [abc] [137+140].mp4");
    f.fileSize = 5'000'000'000;
    f.errorMessage = QStringLiteral("none yet");
    f.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123);
    f.completedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'100'456);
    f.progress = 100;
    f.formatId = QStringLiteral("137+140");
    f.videoCodec = QStringLiteral("avc1");
    f.audioCodec = QStringLiteral("mp4a");
    f.fileExtension = QStringLiteral("mp4");
    f.quality = QStringLiteral("1080p");
    f.downloadType = QStringLiteral("video");
    f.currentPhase = QStringLiteral("Merging");
    f.formatLabel = QStringLiteral("1080p • MP4");
    f.sourceEngine = QStringLiteral("youtubejs");
    f.coverPath = QStringLiteral("/downloads/Cover/Clip.jpg");
    f.subtitlePaths = {QStringLiteral("/downloads/Subtitle/a.en.vtt"), QStringLiteral("/downloads/Subtitle/\"b\".vtt")};
    f.relatedFilePaths = {QStringLiteral("/x/y.info.json")};
    f.publicUris = {};
    f.outputTemplate = QStringLiteral("%(title)s (copy 2) [%(id)s] [137+140].%(ext)s");
    return DownloadItem(f);
}

Json rowOf(const DownloadItem& item) {
    return item.toMap();
}

TEST(DownloadItem, RowHoldsTheColumnsInFieldOrderAndRoundTripsExactly) {
    const DownloadItem item = fullItem();
    const Json row = item.toMap();
    std::vector<std::string> keys;
    // Keys come in insertion order because Json is the ordered variant; the plain json type would
    // sort them and the comparison below would fail.
    for (const auto& [key, value] : row.items()) {
        keys.push_back(key);
    }
    const std::vector<std::string> expected{"id",
                                            "url",
                                            "title",
                                            "thumbnail",
                                            "status",
                                            "filePath",
                                            "fileSize",
                                            "errorMessage",
                                            "createdAt",
                                            "completedAt",
                                            "progress",
                                            "formatId",
                                            "videoCodec",
                                            "audioCodec",
                                            "fileExtension",
                                            "quality",
                                            "downloadType",
                                            "currentPhase",
                                            "formatLabel",
                                            "sourceEngine",
                                            "coverPath",
                                            "subtitlePaths",
                                            "relatedFilePaths",
                                            "publicUris",
                                            "outputTemplate"};
    EXPECT_EQ(keys, expected);
    // A status is stored as its index, so moving completed away from place 3 in the enum would
    // change the meaning of rows already written.
    EXPECT_EQ(row["status"], 3);
    EXPECT_EQ(row["createdAt"], 1'700'000'000'123);
    // Lists are stored as JSON text in a string column, which is why the quotes around b appear
    // escaped; an empty list becomes the text [] and not null.
    EXPECT_EQ(row["subtitlePaths"], R"(["/downloads/Subtitle/a.en.vtt","/downloads/Subtitle/\"b\".vtt"])");
    EXPECT_EQ(row["publicUris"], "[]");
    // progress was set from the integer 100 yet must be written as a float. nlohmann compares 100
    // and 100.0 as equal, so the type needs its own check.
    EXPECT_TRUE(row["progress"].is_number_float());

    const DownloadItem back = DownloadItem::fromMap(row);
    EXPECT_EQ(back.toMap(), row);
    // A row holds just milliseconds, so the reader chooses the zone: local time.
    EXPECT_EQ(back.createdAt().timeZone(), QTimeZone::systemTimeZone());
    EXPECT_EQ(back.subtitlePaths(), item.subtitlePaths());
    EXPECT_EQ(back.outputTemplate(), item.outputTemplate());
}

// A record keeps its texts packed, each with its length: texts at every size the length takes
// one to three bytes for, empty texts apart from absent ones, absent numbers apart from zeros,
// and times in UTC or local time, all read back as given.
TEST(DownloadItem, PackedFieldsReadBackAsGiven) {
    // 127 and 16383 are the largest lengths that fit in 7 and 14 bits, so 128 and 16384 step just
    // past them. At length 0 the optional texts are present but empty, which must not turn into
    // absent.
    for (const qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(127), qsizetype(128), qsizetype(16383),
                                   qsizetype(16384), qsizetype(70000)}) {
        DownloadItem::Fields f;
        f.url = QString(length, u'u');
        f.title = QString(length, u'\u00C9');  // two bytes each, and lower-cased beyond ASCII
        f.thumbnail = QString(length, u't');
        f.errorMessage = QString(length, u'e');
        f.fileSize = 0;
        // One time is UTC and the other local. QDateTime equality compares the instant and ignores
        // that difference, hence the separate timeSpec checks below.
        f.createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + length, Qt::UTC);
        f.completedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + length);
        f.subtitlePaths = {QString(length, u's'), QStringLiteral("/b.vtt")};
        const DownloadItem item(f);
        const DownloadItem::Fields back = item.fields();
        EXPECT_EQ(back.url, f.url) << length;
        EXPECT_EQ(back.title, f.title) << length;
        EXPECT_EQ(back.thumbnail, f.thumbnail) << length;
        EXPECT_EQ(back.errorMessage, f.errorMessage) << length;
        // formatId and id were not set and must come back absent, while fileSize was set to 0 and
        // must come back as a present zero.
        EXPECT_FALSE(back.formatId) << length;
        EXPECT_FALSE(back.id) << length;
        EXPECT_EQ(back.fileSize, 0) << length;
        EXPECT_EQ(back.createdAt, f.createdAt) << length;
        EXPECT_EQ(back.createdAt.timeSpec(), Qt::UTC) << length;
        EXPECT_EQ(back.completedAt->timeSpec(), Qt::LocalTime) << length;
        EXPECT_EQ(back.subtitlePaths, f.subtitlePaths) << length;
        EXPECT_EQ(DownloadItem(back), item) << length;
        // The title is made of capital É and the needle is small é, so a match shows that case
        // folding reaches beyond ASCII; at length 0 there is nothing to match.
        EXPECT_EQ(item.searchKey().holds(DownloadSearchKey::needleOf(QStringLiteral("\u00E9"))), length > 0) << length;
    }
    const DownloadItem empty;
    EXPECT_FALSE(empty.createdAt().isValid());
    EXPECT_FALSE(empty.completedAt());
    EXPECT_TRUE(empty.title().isEmpty());
}

TEST(DownloadItem, NewRecordWritesNullsForAbsentValues) {
    DownloadItem::Fields f;
    f.url = QStringLiteral("u");
    f.title = QStringLiteral("t");
    f.createdAt = QDateTime::fromMSecsSinceEpoch(-2);
    const Json row = DownloadItem(f).toMap();
    // Stops the test if the key is gone, since operator[] on a const Json needs the key to exist.
    // An absent id is written as null, not left off.
    ASSERT_TRUE(row.contains("id"));
    EXPECT_TRUE(row["id"].is_null());
    EXPECT_TRUE(row["completedAt"].is_null());
    EXPECT_TRUE(row["thumbnail"].is_null());
    EXPECT_EQ(row["status"], 0);
    EXPECT_EQ(row["createdAt"], -2);
    EXPECT_EQ(DownloadItem::fromMap(row).createdAt().toMSecsSinceEpoch(), -2);
}

TEST(DownloadItem, CopyWithReplacesOnlyWhatIsGivenAndFlagsWin) {
    const DownloadItem item = fullItem();

    const DownloadItem progressed = item.copyWith({.progress = 12.5});
    Json expected = rowOf(item);
    expected["progress"] = 12.5;
    EXPECT_EQ(progressed.toMap(), expected);

    // An argument left out means "keep", so it cannot also mean "clear". The clear flags do that,
    // and clearErrorMessage beats the new text given beside it.
    const DownloadItem cleared =
        item.copyWith({.errorMessage = QStringLiteral("new"), .clearErrorMessage = true, .clearCurrentPhase = true});
    EXPECT_FALSE(cleared.errorMessage().has_value());
    EXPECT_FALSE(cleared.currentPhase().has_value());

    // A given empty list counts as a value and replaces the old paths, whereas relatedFilePaths is
    // left out and stays. Moving to failed does not reset currentPhase.
    const DownloadItem failed = item.copyWith({.id = 7,
                                               .status = DownloadStatus::failed,
                                               .errorMessage = QStringLiteral("Network error"),
                                               .subtitlePaths = QStringList{}});
    EXPECT_EQ(failed.id(), 7);
    EXPECT_EQ(failed.status(), DownloadStatus::failed);
    EXPECT_EQ(failed.errorMessage(), QStringLiteral("Network error"));
    EXPECT_EQ(failed.currentPhase(), item.currentPhase());
    EXPECT_TRUE(failed.subtitlePaths().isEmpty());
    EXPECT_EQ(failed.relatedFilePaths(), item.relatedFilePaths());
}

TEST(DownloadItem, ProgressReadsAnyNumberAndDefaultsToZero) {
    Json row = rowOf(fullItem());
    row["progress"] = 100;
    EXPECT_DOUBLE_EQ(DownloadItem::fromMap(row).progress(), 100.0);
    row["progress"] = nullptr;
    EXPECT_DOUBLE_EQ(DownloadItem::fromMap(row).progress(), 0.0);
    row.erase("progress");
    EXPECT_DOUBLE_EQ(DownloadItem::fromMap(row).progress(), 0.0);
}

TEST(DownloadItem, ListColumnsReadLeniently) {
    // Anything but text holding a JSON array gives an empty list instead of an exception, even
    // valid JSON of another kind such as "5". Inside an array, items that are not text are turned
    // into text: 1 becomes "1" and null becomes "null".
    const std::vector<std::pair<Json, QStringList>> cases{
        {Json(), {}},
        {Json(""), {}},
        {Json("null"), {}},
        {Json("{}"), {}},
        {Json("5"), {}},
        {Json("[not json"), {}},
        {Json(5), {}},
        {Json(R"(["a","b"])"), {QStringLiteral("a"), QStringLiteral("b")}},
        {Json(R"([1,"x",null,true])"),
         {QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("null"), QStringLiteral("true")}},
    };
    for (const auto& [value, expected] : cases) {
        Json row = rowOf(fullItem());
        row["relatedFilePaths"] = value;
        EXPECT_EQ(DownloadItem::fromMap(row).relatedFilePaths(), expected) << value.dump();
    }
    Json row = rowOf(fullItem());
    row.erase("publicUris");
    EXPECT_TRUE(DownloadItem::fromMap(row).publicUris().isEmpty());
}

TEST(DownloadItem, RowsThatCannotBeReadAreRefused) {
    struct Case {
        const char* key;
        Json value;  // null together with `erase` removes the key
        bool erase;
        bool rangeError;
    };
    // RangeError means a right type with a value outside the allowed range, such as status 6 or a
    // time one millisecond beyond 8,640,000,000,000,000. JsonTypeError covers a missing or null
    // required column and a wrong type, so 2.0 is refused as a status although it is whole.
    const std::vector<Case> cases{
        {"status", 6, false, true},
        {"status", -1, false, true},
        {"status", 2.0, false, false},
        {"status", nullptr, false, false},
        {"url", nullptr, true, false},
        {"title", nullptr, false, false},
        {"title", 12, false, false},
        {"createdAt", nullptr, true, false},
        {"createdAt", "1700000000000", false, false},
        {"createdAt", 8'640'000'000'000'001, false, true},
        {"completedAt", -8'640'000'000'000'001, false, true},
        {"fileSize", "12", false, false},
        {"fileSize", 1.5, false, false},
        {"progress", "50", false, false},
        {"id", "1", false, false},
        {"thumbnail", 3, false, false},
    };
    for (const Case& c : cases) {
        Json row = rowOf(fullItem());
        if (c.erase) {
            row.erase(c.key);
        } else {
            row[c.key] = c.value;
        }
        if (c.rangeError) {
            EXPECT_THROW(DownloadItem::fromMap(row), ModelErrors::RangeError) << c.key << " " << c.value.dump();
        } else {
            EXPECT_THROW(DownloadItem::fromMap(row), JsonTypeError) << c.key << " " << c.value.dump();
        }
    }
    EXPECT_THROW(DownloadItem::fromMap(Json::array()), JsonTypeError);
}

TEST(DownloadStatus, IndexAndTextForm) {
    // The index read from a row must lead back to the enumerator at that same place.
    for (size_t i = 0; i < kAllDownloadStatuses.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(downloadStatusFromIndex(static_cast<qint64>(i))), i);
    }
    EXPECT_EQ(downloadStatusText(DownloadStatus::failed), QStringLiteral("DownloadStatus.failed"));
    EXPECT_EQ(downloadStatusText(DownloadStatus::pending), QStringLiteral("DownloadStatus.pending"));
}

}  // namespace
