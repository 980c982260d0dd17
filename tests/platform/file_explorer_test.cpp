/*
 * Checks that the download folder and the config folder are created when needed and shown in the
 * desktop's file manager. The tests call the services' asynchronous methods and wait for each,
 * while a RecordingFileManager on the session bus collects the folder URLs it is asked to show.
 * Where a test makes none, the failure path runs instead. Some outcomes are also read back from
 * the application log, which is opened before each test and closed after it.
 */
#include "recording_file_manager.h"
#include "services/download_path/download_path_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/settings_backup/settings_export_service.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_folders.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

using test_support::await;

class FileExplorerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no test goes on without a bus.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
        await(AppLogger::initialize());
        // The lowest threshold is set so that the messages the tests look for are not filtered out
        // by level.
        AppLogger::setCurrentLevel(LogLevel::trace);
    }
    void TearDown() override { AppLogger::close(); }

    test_support::KeptLogLevel _logLevel;
    // Declared before _backup, so the temporary folders are set up before the service is built and
    // outlast it.
    TempAppData _appData;
    // Opening the config folder reads none of the stores.
    SettingsExportService _backup{StorageService::instance(), SettingsStorageService::instance(),
                                  PresetsStorageService::instance(), FileDialogs::system()};
};

TEST_F(FileExplorerTest, OpensAMissingFolderInTheDesktopFileManager) {
    RecordingFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    // Nothing has created this folder, so finding it afterwards means that opening the location
    // made it.
    const QString folder = _appData.path("home/Downloads/Tavrane");
    EXPECT_TRUE(await(DownloadPathService::instance().openDownloadLocation(folder)));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The whole list is compared: a second request, or a bare path in place of a file URL, would
    // fail.
    EXPECT_EQ(fileManager.shownFolders(), QStringList{QUrl::fromLocalFile(folder).toString()});
}

TEST_F(FileExplorerTest, WithoutAnyFileManagerTheFailureIsLoggedAndAnsweredFalse) {
    // No file manager on the bus and no default handler program on PATH.
    const QByteArray savedPath = qgetenv("PATH");
    // PATH now names a folder inside the test's own data, so helper programs installed on the
    // machine are not found through it.
    qputenv("PATH", _appData.path("empty").toUtf8());
    const QString folder = _appData.path("media");
    const bool opened = await(DownloadPathService::instance().openDownloadLocation(folder));
    // Restored before the checks, so that the rest of the process gets its usual PATH whatever
    // they find.
    qputenv("PATH", savedPath);
    EXPECT_FALSE(opened);
    // The folder is created before the attempt to show it, so it exists although the call answered
    // false.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    QStringList messages;
    for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
        messages << entry.message();
    }
    EXPECT_TRUE(messages.contains("Failed to open download location"));
}

TEST_F(FileExplorerTest, OpensTheConfigFolderUnderAppData) {
    RecordingFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    await(_backup.openConfigFolder());
    const QString folder = QDir(_appData.appData()).filePath("KovraDownloader");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(fileManager.shownFolders(), QStringList{QUrl::fromLocalFile(folder).toString()});
    QStringList messages;
    for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
        messages << entry.message();
    }
    EXPECT_TRUE(messages.contains("Opened config folder: " + folder));
}

TEST_F(FileExplorerTest, WithoutAppDataTheConfigFolderIsTheDataFolderTheApplicationUses) {
    RecordingFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    const QByteArray savedAppData = qgetenv("APPDATA");
    // The variable stays unset for both the lookup and the opening, so the two resolve the folder
    // under the same conditions.
    qunsetenv("APPDATA");
    const QString dataFolder = AppFolders::appDataFolder();
    await(_backup.openConfigFolder());
    qputenv("APPDATA", savedAppData);
    // Without APPDATA the folder lies under the test's xdg/data. Checking the path itself matters,
    // since comparing only the two results would pass if both were wrong in the same way.
    EXPECT_EQ(dataFolder, QDir(_appData.path("xdg/data")).filePath("KovraDownloader"));
    EXPECT_EQ(fileManager.shownFolders(), QStringList{QUrl::fromLocalFile(dataFolder).toString()});
    // Opening must not leave a second config folder under Documents.
    EXPECT_FALSE(QFileInfo::exists(QDir(_appData.home()).filePath("Documents/KovraDownloader")));
}
