#include "database_files.h"
#include "services/database/database_service.h"
#include "services/database/sql_rows.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace {

using test_support::await;

// The history is read by a fast path of its own (records packed from the row's bytes, stored
// path lists kept as their text). Whatever a row holds, each record it gives
// must be the one the plain, map-based reading of the same row gives.
class DownloadRowsTest : public ::testing::Test {
protected:
    void TearDown() override { await(service.close()); }

    // Every row, newest first, read column by column into a map and from the map into a record.
    QList<DownloadItem> readThroughMaps() const {
        const auto db = database_files::open(database_files::databasePath(folders.appData()));
        SQLite::Statement query(*db, "SELECT * FROM downloads ORDER BY createdAt DESC");
        QList<DownloadItem> items;
        while (query.executeStep()) {
            items.append(DownloadItem::fromMap(SqlRows::read(query)));
        }
        return items;
    }

    void expectBothReadsAgree() {
        const QList<DownloadItem> fast = await(service.getAllDownloads());
        const QList<DownloadItem> plain = readThroughMaps();
        ASSERT_EQ(fast.size(), plain.size());
        for (qsizetype row = 0; row < fast.size(); ++row) {
            EXPECT_EQ(fast[row].toMap(), plain[row].toMap()) << "row " << row;
        }
    }

    TempAppData folders;
    DatabaseService service;
};

// Each row's texts in the shared columns (format, codecs, label, error, ...), oldest first: a
// text the row above also has, one that differs from it only in its last byte or in its
// length, an empty text and a missing one, and a text seen rows before.
TEST_F(DownloadRowsTest, SharedTextsAreEachRowsOwn) {
    const std::vector<std::optional<QString>> texts{
        QStringLiteral("137+140"),
        QStringLiteral("137+140"),
        QStringLiteral("137+141"),
        QStringLiteral("137+14"),
        QStringLiteral("137+1400"),
        QStringLiteral(""),
        std::nullopt,
        QStringLiteral(""),
        QStringLiteral("137+140"),
        QStringLiteral("1080p • MP4"),
        QStringLiteral("1080p • MP5"),
        QStringLiteral("1080p • MP4"),
    };
    qint64 createdAt = 1000;
    for (const std::optional<QString>& text : texts) {
        DownloadItem::Fields f;
        f.url = QStringLiteral("https://media.example.test/%1").arg(createdAt);
        f.title = text.value_or(QStringLiteral("none"));
        f.createdAt = QDateTime::fromMSecsSinceEpoch(createdAt++);
        f.errorMessage = text;
        f.formatId = text;
        f.videoCodec = text;
        f.audioCodec = text;
        f.fileExtension = text;
        f.quality = text;
        f.downloadType = text;
        f.currentPhase = text;
        f.formatLabel = text;
        f.sourceEngine = text;
        await(service.insertDownload(DownloadItem(f)));
    }

    const QList<DownloadItem> items = await(service.getAllDownloads(DownloadSortOrder::oldestFirst));
    ASSERT_EQ(items.size(), static_cast<qsizetype>(texts.size()));
    for (std::size_t row = 0; row < texts.size(); ++row) {
        const DownloadItem& item = items[static_cast<qsizetype>(row)];
        for (const std::optional<QString>& read :
             {item.errorMessage(), item.formatId(), item.videoCodec(), item.audioCodec(), item.fileExtension(),
              item.quality(), item.downloadType(), item.currentPhase(), item.formatLabel(), item.sourceEngine()}) {
            EXPECT_EQ(read, texts[row]) << "row " << row;
        }
    }
    expectBothReadsAgree();
}

// The path lists as the application writes them and as older versions or other hands left
// them: several paths, quotes and backslashes escaped, separators inside a path, unicode,
// empty, not JSON, not an array, and an array of other values.
TEST_F(DownloadRowsTest, StoredPathListsReadAsTheirJson) {
    const char* stored[] = {
        R"(["/s/a.vtt"])",
        R"(["/s/a.vtt","/s/b.srt","/s/c.ass"])",
        R"(["/s/say \"hi\".vtt"])",
        R"(["C:\\Users\\a.vtt"])",
        R"(["/s/a\",\"b.vtt"])",
        R"(["/s/ä • 字.vtt",""])",
        R"([ "/s/spaced.vtt" , "/s/b.vtt" ])",
        R"(["/s/unterminated.vtt)",
        R"([])",
        R"()",
        R"(not json)",
        R"({"a":"b"})",
        R"([1,"/s/b.vtt",null])",
    };
    qint64 createdAt = 1000;
    for ([[maybe_unused]] const char* text : stored) {
        DownloadItem::Fields f;
        f.url = QStringLiteral("https://media.example.test/%1").arg(createdAt);
        f.title = QStringLiteral("lists");
        f.createdAt = QDateTime::fromMSecsSinceEpoch(createdAt++);
        await(service.insertDownload(DownloadItem(f)));
    }
    const auto db = database_files::open(database_files::databasePath(folders.appData()));
    SQLite::Statement update(
        *db, "UPDATE downloads SET subtitlePaths = ?1, relatedFilePaths = ?1, publicUris = ?1 WHERE createdAt = ?2");
    createdAt = 1000;
    for (const char* text : stored) {
        update.bind(1, text);
        update.bind(2, static_cast<std::int64_t>(createdAt++));
        ASSERT_EQ(update.exec(), 1);
        update.reset();
    }

    const QList<DownloadItem> items = await(service.getAllDownloads(DownloadSortOrder::oldestFirst));
    ASSERT_EQ(items.size(), static_cast<qsizetype>(std::size(stored)));
    EXPECT_EQ(items[1].subtitlePaths(),
              (QStringList{QStringLiteral("/s/a.vtt"), QStringLiteral("/s/b.srt"), QStringLiteral("/s/c.ass")}));
    EXPECT_EQ(items[2].relatedFilePaths(), QStringList{QStringLiteral("/s/say \"hi\".vtt")});
    EXPECT_EQ(items[4].publicUris(), QStringList{QStringLiteral("/s/a\",\"b.vtt")});
    EXPECT_EQ(items[5].subtitlePaths(), (QStringList{QStringLiteral("/s/ä • 字.vtt"), QString()}));
    EXPECT_TRUE(items[7].subtitlePaths().isEmpty());
    expectBothReadsAgree();
}

// Rows are packed from the bytes the database holds: texts of every script, long texts, texts
// with a NUL inside and texts that are not whole UTF-8 read back as the plain reading reads them.
TEST_F(DownloadRowsTest, TextsReadBackWholeWhateverTheirBytes) {
    const QString persian = QStringLiteral("ویدیوی آزمایشی");
    const QString chinese = QStringLiteral("测试视频");
    DownloadItem::Fields f;
    f.url = QStringLiteral("https://media.example.test/") + chinese;
    f.title = persian;
    f.createdAt = QDateTime::fromMSecsSinceEpoch(1000);
    f.filePath = QStringLiteral("/v/") + chinese + QStringLiteral(".mp4");
    f.errorMessage = QString(20000, u'e') + QChar(u'\0') + QStringLiteral("end");
    f.formatLabel = QStringLiteral("1080p • ") + persian;
    f.subtitlePaths = {QStringLiteral("/s/") + persian + QStringLiteral(".vtt"),
                       QStringLiteral("/s/") + chinese + QStringLiteral(".vtt")};
    f.relatedFilePaths = {QStringLiteral("/v/") + chinese +
                          QStringLiteral("\"quoted\".json")};  // escaped: read as JSON
    const DownloadItem stored(f);
    await(service.insertDownload(stored));
    const auto db = database_files::open(database_files::databasePath(folders.appData()));
    SQLite::Statement broken(*db,
                             "UPDATE downloads SET quality = CAST(X'31C3' AS TEXT), thumbnail = CAST(X'FF61' AS TEXT)");
    ASSERT_EQ(broken.exec(), 1);

    const QList<DownloadItem> items = await(service.getAllDownloads());
    ASSERT_EQ(items.size(), 1);
    const DownloadItem& item = items[0];
    EXPECT_EQ(item.title(), persian);
    EXPECT_EQ(item.errorMessage(), f.errorMessage);
    EXPECT_EQ(item.quality(), QString::fromUtf8("1\xC3"));
    EXPECT_EQ(item.thumbnail(), QString::fromUtf8("\xFF"
                                                  "a"));
    EXPECT_EQ(item.subtitlePaths(), f.subtitlePaths);
    EXPECT_EQ(item.relatedFilePaths(), f.relatedFilePaths);
    expectBothReadsAgree();
}

}  // namespace
