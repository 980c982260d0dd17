#include "services/download_path/download_path_service.h"
#include "services/download_path/used_download_folders.h"
#include "services/storage/stored_file.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_folders.h"
#include "support/await.h"
#include "support/failed_listing/failed_listing.h"
#include "support/failed_open/failed_open.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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
             "elsewhere/Clip [abc.1+x] [251].webm",
         }) {
        touch(QDir(root).filePath(QString::fromUtf8(name)));
    }
    // Every entry that is a file counts, a link to one too; a link to a folder or to nothing does not.
    const QDir media(root);
    ASSERT_TRUE(QFile::link(media.filePath("elsewhere/Clip [abc.1+x] [251].webm"),
                            media.filePath("Audio/Clip [abc.1+x] [251] (copy 1).webm")));
    ASSERT_TRUE(QFile::link(media.filePath("elsewhere"), media.filePath("Video/Clip [abc.1+x] [300].mp4")));
    ASSERT_TRUE(QFile::link(media.filePath("gone.mp4"), media.filePath("Video/Clip [abc.1+x] [301].mp4")));
    const auto counts =
        await(DownloadPathService::instance().findExistingFormatSelectors("  " + root + " ", "abc.1+x"));
    const DownloadPathService::SelectorCounts expected{{"137+140", 3}, {"251", 2}};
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

// A folder of finished files that cannot be listed counts nothing, and the failure is told in the
// log instead of passing for a folder without earlier downloads.
TEST_F(DownloadPathServiceTest, AFolderThatCannotBeListedCountsNothingAndIsLogged) {
    const QString root = _appData.path("media");
    touch(QDir(root).filePath("Video/Clip [abc] [18].mp4"));
    const test_support::FailedListing failing(QDir(root).filePath("Video"), EIO);
    EXPECT_TRUE(await(DownloadPathService::instance().findExistingFormatSelectors(root, "abc")).isEmpty());
    EXPECT_EQ(failing.failures(), 1);
    EXPECT_TRUE(logMessages().contains("Could not inspect existing download formats"));
}

// The folders runs wrote into outlive the service (a later start reads them), each once
// however often and however it is named, the latest 64 of them.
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
}

// A record read whole that is not a list of folders (cut short, or another document) counts as
// none, and the next folder noted starts a new one; the damaged record is set aside first, as it
// was, never written over.
TEST_F(DownloadPathServiceTest, ADamagedRecordOfFoldersIsSetAsideBeforeANewOneIsWritten) {
    const QString record = UsedDownloadFolders::defaultFile();
    const QString fallback = QDir(_appData.path(QStringLiteral("Downloads"))).filePath(QStringLiteral("Tavrane"));
    const DownloadPathService service(
        {[this] { return std::optional<QString>(_appData.path(QStringLiteral("Downloads"))); }, none});
    const QString folder = _appData.path(QStringLiteral("folder"));
    for (const QByteArray& damage :
         {QByteArray("{\"folders\": [\"/media/earlier\""), QByteArray("[\"/media/earlier\"]"),
          QByteArray("{\"folders\": \"/media/earlier\"}")}) {
        SCOPED_TRACE(damage.toStdString());
        test_support::writeFile(record, damage);
        EXPECT_EQ(service.foldersRunsMayHaveUsed(QString()), QStringList{fallback});
        service.rememberRunFolder(folder);
        EXPECT_EQ(UsedDownloadFolders().all(), QStringList{folder});
        const QStringList copies = StoredFile::setAsideCopies(record);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(test_support::readFile(copies.first()), damage);
        QFile::remove(copies.first());
    }
}

// A record that is there but cannot be opened (no descriptor left, an I/O error, no permission)
// may list every folder earlier runs wrote into: the folder noted meanwhile is not added, and the
// record is not written over with it alone. The folder of an earlier run still counts, so its
// downloads can still be removed with their files.
TEST_F(DownloadPathServiceTest, ARecordOfFoldersThatCannotBeOpenedIsNeverWrittenOver) {
    const QString earlier = _appData.path(QStringLiteral("earlier"));
    const QString now = _appData.path(QStringLiteral("now"));
    const DownloadPathService service({none, none});
    service.rememberRunFolder(earlier);
    const QString record = UsedDownloadFolders::defaultFile();
    const QByteArray kept = test_support::readFile(record);
    for (const int error : {EMFILE, EIO, EACCES}) {
        SCOPED_TRACE(std::strerror(error));
        {
            const test_support::FailedOpen failing(record, error);
            service.rememberRunFolder(now);
            EXPECT_EQ(failing.opens(), 1);
        }
        EXPECT_EQ(test_support::readFile(record), kept);
        EXPECT_TRUE(StoredFile::setAsideCopies(record).isEmpty());
        EXPECT_EQ(service.foldersRunsMayHaveUsed(now), (QStringList{now, earlier}));
    }
    EXPECT_TRUE(logMessages().contains(
        QStringLiteral("Could not read the download folders in use from %1, so it was left as it is").arg(record)));
    // Once it can be read again, the folder is added to what it held.
    service.rememberRunFolder(now);
    EXPECT_EQ(UsedDownloadFolders().all(), (QStringList{earlier, now}));
}

// A record whose check fails (an I/O error, no memory, too many links from access or stat) is
// not taken for missing: the folder noted meanwhile is not written over it alone.
TEST_F(DownloadPathServiceTest, ARecordOfFoldersThatCannotBeCheckedIsNeverWrittenOver) {
    const QString earlier = _appData.path(QStringLiteral("earlier"));
    const QString now = _appData.path(QStringLiteral("now"));
    const DownloadPathService service({none, none});
    service.rememberRunFolder(earlier);
    const QString record = UsedDownloadFolders::defaultFile();
    const QByteArray kept = test_support::readFile(record);
    for (const int error : {EIO, ENOMEM, ELOOP}) {
        SCOPED_TRACE(std::strerror(error));
        {
            const test_support::FailedCheck failing(record, error);
            service.rememberRunFolder(now);
        }
        EXPECT_EQ(test_support::readFile(record), kept);
        EXPECT_EQ(service.foldersRunsMayHaveUsed(now), (QStringList{now, earlier}));
    }
    service.rememberRunFolder(now);
    EXPECT_EQ(UsedDownloadFolders().all(), (QStringList{earlier, now}));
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
