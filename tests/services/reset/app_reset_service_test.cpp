#include "services/reset/app_reset_service.h"
#include "platform/linux/sodium_protector.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/download_path/download_temp_folder.h"
#include "services/storage/protected_store.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/path_key.h"
#include "support/await.h"
#include "support/failed_listing/failed_listing.h"
#include "support/failed_open/failed_open.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using test_support::await;

namespace {

void touch(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

bool exists(const QString& path) {
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

}  // namespace

// Real services over a fresh set of user folders: an open database, stored accounts, stored
// preferences and a log, all in the application's own folders.
class AppResetServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        await(AppLogger::initialize());
        await(StorageService::initialize());
        _protected = std::make_shared<ProtectedStore>(
            ProtectedStore::defaultPath(),
            std::make_shared<SodiumProtector>(
                QDir(AppFolders::applicationSupportFolder()).filePath("protected_store.key"), nullptr));
        _accounts = std::make_unique<CookieStorageService>(*_protected);
    }

    void TearDown() override {
        StorageService::setStore(nullptr);
        AppLogger::close();
    }

    // The reset as the application wires it, over this test's services.
    AppResetService service(std::function<AppResetLocations()> locations = AppResetLocations::resolveDefault) {
        return AppResetService(AppResetService::operationsOver(_database, *_accounts, std::move(locations)));
    }

    // Something in every place the application keeps data.
    void fillEveryLocation() {
        await(StorageService::instance().setString("theme_mode", "dark"));
        await(_accounts->initialize());
        await(_accounts->addCookie(
            CookieItem("a", "A", "cookie text", QDateTime::currentDateTime(), QDateTime::currentDateTime())));
        await(_database.clearAllRecentLinks());  // opens (creates) the database file
        touch(QDir(*AppFolders::applicationCacheFolder()).filePath("Tavrane/thumbnail_cache/x.image"));
        touch(QDir(*AppFolders::documentsFolder()).filePath("KovraDownloader/settings.json"));
        touch(temp("Tavrane/updates/v2/Tavrane-setup.exe"));
        touch(temp("tavrane_youtube_auth/a-123.cookies.txt"));
        touch(temp("tavrane_yt_dlp_options/options-abc.conf"));
        touch(temp("tavrane-settings-v2-x.json"));
        touch(temp("TAVRANE-LOGS-1.txt"));
        touch(temp("someone-elses.txt"));
    }

    QString temp(const QString& relative) const { return QDir(QDir::tempPath()).filePath(relative); }
    QString appData(const QString& relative) const { return QDir(AppFolders::appDataFolder()).filePath(relative); }

    TempAppData _appData;
    DatabaseService _database;
    std::shared_ptr<ProtectedStore> _protected;
    std::unique_ptr<CookieStorageService> _accounts;
};

TEST_F(AppResetServiceTest, RemovesEveryLocationAndSparesTheDownloadFolderMedia) {
    fillEveryLocation();
    const QString downloads = await(DownloadPathService::instance().getDefaultDownloadPath());
    touch(QDir(downloads).filePath("Video/Clip [a] [18].mp4"));
    touch(QDir(DownloadTempFolder::prepare(downloads)).filePath("Clip.f18.mp4.part"));
    touch(QDir(downloads).filePath("Temp/mine.txt"));  // the user's own, never made by the application

    await(service().reset(downloads));

    for (const QString& gone :
         {AppFolders::applicationSupportFolder(), *AppFolders::applicationCacheFolder(),
          QDir(*AppFolders::documentsFolder()).filePath("KovraDownloader"), AppFolders::appDataFolder(),
          temp("Tavrane"), temp("tavrane-settings-v2-x.json"), temp("TAVRANE-LOGS-1.txt"),
          temp("tavrane_yt_dlp_options"), temp("tavrane_youtube_auth"), DownloadTempFolder::pathFor(downloads)}) {
        EXPECT_FALSE(exists(gone)) << gone.toStdString();
    }
    EXPECT_TRUE(exists(temp("someone-elses.txt")));
    EXPECT_TRUE(exists(QDir(downloads).filePath("Video/Clip [a] [18].mp4")));
    EXPECT_TRUE(exists(QDir(downloads).filePath("Temp/mine.txt")));
    EXPECT_TRUE(StorageService::store()->keys().isEmpty());
    EXPECT_TRUE(_accounts->getCookies().isEmpty());
}

TEST_F(AppResetServiceTest, AKeptFolderInsideTheDataFolderStaysWithTheFoldersAboveIt) {
    fillEveryLocation();
    const QString kept = appData("media/mine");
    touch(QDir(kept).filePath("Video/clip.mp4"));
    touch(QDir(kept).filePath("temp/my notes.txt"));  // a "temp" folder without the application's mark
    touch(appData("media/other.txt"));

    // Given with a trailing separator and a "." step: still the same folder.
    await(service().reset(appData("media/./mine/")));

    EXPECT_TRUE(exists(QDir(kept).filePath("Video/clip.mp4")));
    EXPECT_TRUE(exists(QDir(kept).filePath("temp/my notes.txt")));
    EXPECT_FALSE(exists(appData("media/other.txt")));
    EXPECT_FALSE(exists(appData("kovra_downloader.db")));
    EXPECT_FALSE(exists(appData("logs")));
    EXPECT_EQ(QDir(AppFolders::appDataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"media"});
}

// The folder around the kept one cannot be listed (a failing disk): the reset cannot tell what
// to remove there, so it fails and says so, rather than passing for done with the data left.
TEST_F(AppResetServiceTest, AFolderAroundTheKeptOneThatCannotBeListedFailsTheReset) {
    fillEveryLocation();
    const QString kept = appData("media/mine");
    touch(QDir(kept).filePath("Video/clip.mp4"));
    touch(appData("media/other.txt"));

    const test_support::FailedListing failing(appData("media"), EIO);
    EXPECT_THROW(await(service().reset(kept)), FileSystemError);
    EXPECT_GT(failing.failures(), 0);
    EXPECT_TRUE(exists(QDir(kept).filePath("Video/clip.mp4")));
}

TEST_F(AppResetServiceTest, AKeptLocationStaysWholeAndABlankOneKeepsNothing) {
    fillEveryLocation();
    const QString documentsData = QDir(*AppFolders::documentsFolder()).filePath("KovraDownloader");
    await(service().reset(documentsData));
    EXPECT_TRUE(exists(QDir(documentsData).filePath("settings.json")));
    EXPECT_FALSE(exists(AppFolders::appDataFolder()));

    touch(QDir(documentsData).filePath("settings.json"));
    const QString downloads = await(DownloadPathService::instance().getDefaultDownloadPath());
    DownloadTempFolder::prepare(downloads);
    await(service().reset("   "));
    EXPECT_FALSE(exists(documentsData));
    EXPECT_TRUE(exists(DownloadTempFolder::pathFor(downloads)));  // no kept folder: no temp folder touched
}

TEST_F(AppResetServiceTest, ALocationInsideTheKeptFolderGoesWhileAListedFileThereStays) {
    fillEveryLocation();
    await(service().reset(QDir::tempPath()));
    EXPECT_FALSE(exists(temp("Tavrane")));
    EXPECT_TRUE(exists(temp("tavrane-settings-v2-x.json")));
}

TEST_F(AppResetServiceTest, LinksAreRemovedWithoutTheirTargets) {
    const QString target = _appData.path("outside");
    touch(QDir(target).filePath("precious.txt"));
    QDir().mkpath(AppFolders::appDataFolder());
    ASSERT_TRUE(QFile::link(target, appData("link-to-outside")));
    await(service().reset(""));
    EXPECT_FALSE(exists(appData("link-to-outside")));
    EXPECT_TRUE(exists(QDir(target).filePath("precious.txt")));
}

TEST_F(AppResetServiceTest, AnEntryThatCannotBeRemovedStopsAfterThreeAttempts) {
    // Nobody, not even root, can delete a file of the kernel's own file system.
    const QString stuck = "/proc/version";
    const QString later = _appData.path("later/file.txt");
    touch(later);
    QElapsedTimer clock;
    clock.start();
    try {
        await(service([&] { return AppResetLocations{{}, {stuck, later}}; }).reset(""));
        FAIL() << "the reset went through";
    } catch (const FileSystemError& e) {
        EXPECT_TRUE(e.message().startsWith("Could not remove app data after 3 attempts: ")) << e.what();
        EXPECT_EQ(e.path(), stuck);
    }
    EXPECT_GE(clock.elapsed(), 228);  // waits of 80 and 160 ms; timers may fire up to 5% early
    EXPECT_TRUE(exists(later));
    // The log is open again for the screen to report the failure.
    EXPECT_TRUE(await(AppLogger::getLogFilePath()).has_value());
}

// A location whose check fails (access or stat: an I/O error) is not taken for gone: the reset
// fails with the reason rather than say it removed what stays, and the location is among those
// that remain.
TEST_F(AppResetServiceTest, ALocationThatCannotBeCheckedIsNeverTakenForGone) {
    const QString held = _appData.path("held/accounts.json");
    touch(held);
    AppResetService reset = service([&] { return AppResetLocations{{}, {held}}; });
    {
        const test_support::FailedCheck failing(held, EIO, 1, test_support::FailedCheck::Lasting::yes);
        try {
            await(reset.reset(""));
            FAIL() << "the reset went through";
        } catch (const FileSystemError& e) {
            EXPECT_TRUE(e.message().contains("Input/output error")) << e.what();
        }
        EXPECT_EQ(reset.remainingLocations(), QStringList{held});
    }
    EXPECT_TRUE(exists(held));
}

TEST_F(AppResetServiceTest, PreferencesThatStayStopTheResetBeforeAnyFileGoes) {
    fillEveryLocation();
    // The store's file cannot be replaced: a folder stands in its place.
    const QString storeFile = StorageService::store()->path();
    QFile::remove(storeFile);
    QDir().mkpath(QDir(storeFile).filePath("keep"));
    try {
        await(service().reset(""));
        FAIL() << "the reset went through";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Could not clear application preferences.");
    }
    EXPECT_TRUE(exists(appData("kovra_downloader.db")));
    EXPECT_TRUE(exists(temp("Tavrane")));
}

TEST_F(AppResetServiceTest, SharedTemporaryNamesHeldByAnotherUserAreLeftToThem) {
    for (const char* name : {"Tavrane", "tavrane_youtube_auth"}) {
        touch(temp(QString::fromLatin1(name) + "/theirs.txt"));
        if (!test_support::giveToAnotherUser(temp(QString::fromLatin1(name)))) {
            END_WITHOUT_ANOTHER_USER();
        }
    }
    // Their exports and log copies in a shared temporary folder: in one with the sticky bit, no
    // reset could ever remove them.
    const QStringList theirFiles{temp("tavrane-settings-v2-theirs.json"), temp("tavrane-logs-1.txt")};
    for (const QString& file : theirFiles) {
        touch(file);
        if (!test_support::giveToAnotherUser(file)) {
            END_WITHOUT_ANOTHER_USER();
        }
    }
    touch(temp("tavrane-logs-2.txt"));
    await(_accounts->initialize());
    await(_accounts->addCookie(
        CookieItem("a", "A", "cookie text", QDateTime::currentDateTime(), QDateTime::currentDateTime())));
    ASSERT_TRUE(_accounts->materializedDir());
    EXPECT_NE(*_accounts->materializedDir(), temp("tavrane_youtube_auth"));

    await(service().reset(""));  // would fail on folders it may not remove

    EXPECT_TRUE(exists(temp("Tavrane/theirs.txt")));
    EXPECT_TRUE(exists(temp("tavrane_youtube_auth/theirs.txt")));
    EXPECT_FALSE(exists(*_accounts->materializedDir()));
    for (const QString& file : theirFiles) {
        EXPECT_TRUE(exists(file)) << file.toStdString();
    }
    EXPECT_FALSE(exists(temp("tavrane-logs-2.txt"))) << "the user's own";
}

TEST_F(AppResetServiceTest, TheSameFolderReachedTwiceIsHandledOnce) {
    const QString folder = _appData.path("twice");
    touch(QDir(folder).filePath("a.txt"));
    await(service([&] {
              return AppResetLocations{{folder, folder + "/", _appData.path("x/../twice")}, {}};
          }).reset(""));
    EXPECT_FALSE(exists(folder));
}

TEST(PathKeyTest, FollowsThePlatformsCaseRules) {
    EXPECT_EQ(PathKey::of("/a/b/../c/./d/"), "/a/c/d");
    EXPECT_TRUE(PathKey::isWithin(PathKey::of("/a/b"), PathKey::of("/a/b")));
    EXPECT_TRUE(PathKey::isStrictlyWithin(PathKey::of("/a/b/c"), PathKey::of("/a/b")));
    EXPECT_FALSE(PathKey::isWithin(PathKey::of("/a/bc"), PathKey::of("/a/b")));
    EXPECT_TRUE(PathKey::isStrictlyWithin(PathKey::of("/a"), PathKey::of("/")));
#ifdef _WIN32
    EXPECT_EQ(PathKey::of("C:/Users/Me"), PathKey::of("c:\\users\\me\\"));
#else
    EXPECT_NE(PathKey::of("/home/me/Downloads"), PathKey::of("/home/me/downloads"));
#endif
}
