#include "services/download_path/download_path_service.h"
#include "services/download_path/used_download_folders.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_folders.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using test_support::await;

namespace {

std::optional<QString> none() {
    return std::nullopt;
}

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList logMessages() {
    QStringList result;
    for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
        result << entry.message();
    }
    return result;
}

}  // namespace

class DownloadPathServiceTest : public ::testing::Test {
protected:
    void SetUp() override { await(AppLogger::initialize()); }
    void TearDown() override { AppLogger::close(); }

    TempAppData _appData;
};

TEST_F(DownloadPathServiceTest, DefaultFolderIsTavraneInDownloadsElseDocuments) {
    EXPECT_EQ(await(DownloadPathService::instance().getDefaultDownloadPath()),
              QDir(*AppFolders::downloadsFolder()).filePath("Tavrane"));

    const DownloadPathService noDownloads({none, [] { return std::optional<QString>("/docs"); }});
    EXPECT_EQ(await(noDownloads.getDefaultDownloadPath()), "/docs/Tavrane");
    EXPECT_EQ(await(noDownloads.getDefaultDownloadDisplayPath()), "/docs/Tavrane");

    const DownloadPathService neither({none, none});
    EXPECT_EQ(await(neither.getDefaultDownloadPath()), "");
    EXPECT_TRUE(logMessages().contains("Failed to get default download path"));
}

TEST_F(DownloadPathServiceTest, CountsFinishedFilesPerSelectorInVideoAndAudioOnly) {
    const QString root = _appData.path("media");
    for (const char* name : {
             "Video/Clip [abc.1+x] [137+140].mp4",
             "Audio/Clip [abc.1+x] [137+140].m4a",
             "Audio/Clip [ABC.1+X] [137+140] (copy 2).m4a",  // case ignored, copies count
             "Audio/Clip [abc.1+x] [251].webm",
             "Video/Clip [abc.1+x] [22].mp4.part",    // unfinished
             "Video/deeper/Clip [abc.1+x] [22].mp4",  // sub-folders are not entered
             "Subtitle/Clip [abc.1+x] [22].en.vtt",
             "Cover/Clip [abc.1+x] [22].jpg",
             "temp/Clip [abc.1+x] [22].mp4",
             "Video/Clip [abcX1+x] [18].mp4",  // "." and "+" only match literally
             "Video/Clip [abc.1+x] [].mp4",
             "Video/Other [zzz] [18].mp4",
         }) {
        touch(QDir(root).filePath(QString::fromUtf8(name)));
    }
    const auto counts =
        await(DownloadPathService::instance().findExistingFormatSelectors("  " + root + " ", "abc.1+x"));
    const DownloadPathService::SelectorCounts expected{{"137+140", 3}, {"251", 1}};
    EXPECT_EQ(counts, expected);
}

TEST_F(DownloadPathServiceTest, BlankIdsAndMissingFoldersGiveNothingAndLogNothing) {
    const QString root = _appData.path("media");
    touch(QDir(root).filePath("Video/Clip [abc] [18].mp4"));
    auto& service = DownloadPathService::instance();
    EXPECT_TRUE(await(service.findExistingFormatSelectors(root, "  ")).isEmpty());
    EXPECT_TRUE(await(service.findExistingFormatSelectors(_appData.path("missing"), "abc")).isEmpty());
    // An empty setting looks in the default folder.
    touch(QDir(await(service.getDefaultDownloadPath())).filePath("Audio/Song [abc] [251].opus"));
    const DownloadPathService::SelectorCounts expected{{"251", 1}};
    EXPECT_EQ(await(service.findExistingFormatSelectors("", "abc")), expected);
    EXPECT_TRUE(logMessages().filter("download").isEmpty());
    EXPECT_EQ(await(service.deletePublishedAndroidFiles({"content://media/1"})), 0);
}

// The folders runs wrote into outlive the service (a later start reads them), each once
// however often and however it is named, the latest 64 of them; a damaged record counts as none
// and is written anew at the next one noted.
TEST_F(DownloadPathServiceTest, FoldersRunsWroteIntoAreKeptForLaterStarts) {
    const auto standard = [this]() -> DownloadPathService::StandardFolders {
        return {[this] { return std::optional<QString>(_appData.path(QStringLiteral("Downloads"))); }, none};
    };
    const QString fallback = QDir(_appData.path(QStringLiteral("Downloads"))).filePath(QStringLiteral("Tavrane"));
    const QString first = _appData.path(QStringLiteral("first"));
    const QString second = _appData.path(QStringLiteral("second"));
    {
        const DownloadPathService service(standard());
        service.rememberRunFolder(first);
        service.rememberRunFolder(first + QStringLiteral("/./"));
        service.rememberRunFolder(second);
    }
    const DownloadPathService later(standard());
    EXPECT_EQ(later.foldersRunsMayHaveUsed(QString()), (QStringList{fallback, first, second}));
    EXPECT_EQ(later.foldersRunsMayHaveUsed(second), (QStringList{second, fallback, first}));

    for (int n = 0; n < UsedDownloadFolders::limit - 1; ++n) {
        later.rememberRunFolder(_appData.path(QStringLiteral("many/%1").arg(n)));
    }
    const QStringList kept = UsedDownloadFolders().all();
    ASSERT_EQ(kept.size(), UsedDownloadFolders::limit);
    EXPECT_EQ(kept.first(), second);
    EXPECT_EQ(kept.last(), _appData.path(QStringLiteral("many/62")));

    QFile damaged(UsedDownloadFolders::defaultFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("{\"folders\": [");
    damaged.close();
    EXPECT_EQ(later.foldersRunsMayHaveUsed(QString()), QStringList{fallback});
    later.rememberRunFolder(first);
    EXPECT_EQ(UsedDownloadFolders().all(), QStringList{first});
}

// Folders with long names whose characters the record escapes: the record passes a megabyte, and
// is read back whole as it was written.
TEST_F(DownloadPathServiceTest, ALargeRecordOfFoldersIsReadBackWhole) {
    const UsedDownloadFolders folders;
    QStringList remembered;
    for (int n = 0; n < UsedDownloadFolders::limit; ++n) {
        // The longest path Linux takes, each name of control characters (six bytes each, escaped).
        remembered << QStringLiteral("/media/%1/").arg(n) + QString(4000, QChar(1));
        folders.remember(remembered.last());
    }
    EXPECT_EQ(folders.all(), remembered);
    EXPECT_GT(QFileInfo(UsedDownloadFolders::defaultFile()).size(), 1024 * 1024);
}
