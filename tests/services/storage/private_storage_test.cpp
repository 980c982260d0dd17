#include "platform/linux/sodium_protector.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/storage/preference_file.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/protected_store.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "shared/utils/app_folders.h"
#include "storage_fixture.h"

#include <QFileInfo>

#include <SQLiteCpp/Database.h>

#include <sys/stat.h>

using test_support::await;
using Json = nlohmann::ordered_json;

namespace {

// The permission bits of what stands at `path` (not following a link).
int modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return int(status.st_mode & 07777);
}

void setMode(const QString& path, int mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0) << path.toStdString();
}

// Every store of the application on real files, started as the application starts them.
class PrivateStorage : public StorageTest {
protected:
    void TearDown() override {
        StorageService::setStore(nullptr);
        await(database.close());
        StorageTest::TearDown();
    }

    void startEverything() {
        await(AppLogger::initialize());
        await(StorageService::initialize());
        AppLogger::setCurrentLevel(LogLevel::trace);
        await(settings.initialize());
        await(presets.initialize());
        await(accounts.initialize());
        await(database.clearAllRecentLinks());  // opens (creates) the database file
    }

    QString support(const QString& name) const { return QDir(AppFolders::applicationSupportFolder()).filePath(name); }
    QString inData(const QString& name) const { return QDir(dataFolder()).filePath(name); }
    QString databaseFile() const { return inData(QString::fromLatin1(DatabaseService::fileName)); }
    QString indexFile() const { return support(QStringLiteral("cookies/cookies_index.json")); }
    QStringList privateFolders() const {
        return {dataFolder(), inData("logs"), AppFolders::applicationSupportFolder(), support("cookies")};
    }

    // Each stored file whose start-up care is tested.
    QStringList storedFiles() const {
        return {inData("settings.json"),        inData("custom_presets.json"),
                PreferenceFile::defaultPath(),  indexFile(),
                support("protected_store.dat"), support("protected_store.key")};
    }

    SettingsStorageService settings;
    PresetsStorageService presets;
    ProtectedStore protectedStore{support("protected_store.dat"),
                                  std::make_shared<SodiumProtector>(support("protected_store.key"), nullptr)};
    CookieStorageService accounts{protectedStore};
    DatabaseService database;
};

}  // namespace

TEST_F(PrivateStorage, EveryFileThatCanHoldASecretIsCreatedForTheUserAlone) {
    startEverything();
    ASSERT_TRUE(await(settings.saveSettings(Json{{"ytdlp_settings", {{"proxy", "http://me:secret@proxy:3128"}}}})));
    await(presets.addPreset(CustomPreset("p", "P", YtDlpSettings(), QDateTime::fromMSecsSinceEpoch(1700000000000))));
    await(StorageService::instance().setBool("floating_navigation", false));
    await(accounts.addCookie(
        CookieItem("a", "A", "cookie text", QDateTime::currentDateTime(), QDateTime::currentDateTime())));
    AppLogger::flush();

    for (const QString& folder : privateFolders()) {
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
    }
    for (const QString& file : storedFiles() + QStringList{inData("logs/app_log.txt"), databaseFile()}) {
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
    }
    // SQLite gives its journals the database file's mode.
    await(database.close());
    {
        SQLite::Database direct(databaseFile().toStdString(), SQLite::OPEN_READWRITE);
        direct.exec("PRAGMA journal_mode=WAL");
        direct.exec("CREATE TABLE t(x)");
        EXPECT_EQ(modeOf(databaseFile() + "-wal"), 0600);
        EXPECT_EQ(modeOf(databaseFile() + "-shm"), 0600);
    }
}

TEST_F(PrivateStorage, FilesAndFoldersAnOlderVersionLeftOpenAreNarrowedAtStart) {
    startEverything();
    await(accounts.addCookie(
        CookieItem("a", "A", "cookie text", QDateTime::currentDateTime(), QDateTime::currentDateTime())));
    await(database.close());
    test_support::writeFile(inData("settings.json.damaged-1"), "{");
    test_support::writeFile(inData("logs/app_log.txt.1"), "older lines");
    test_support::writeFile(databaseFile() + "-journal", "");
    for (const QString& folder : privateFolders()) {
        setMode(folder, 0755);
    }
    const QStringList files =
        storedFiles() + QStringList{inData("settings.json.damaged-1"), inData("logs/app_log.txt"),
                                    inData("logs/app_log.txt.1"), databaseFile(), databaseFile() + "-journal"};
    for (const QString& file : files) {
        if (QFile::exists(file)) {
            setMode(file, 0644);
        }
    }
    setMode(support("protected_store.dat"), 0666);

    SettingsStorageService settingsAgain;
    PresetsStorageService presetsAgain;
    ProtectedStore protectedAgain{support("protected_store.dat"),
                                  std::make_shared<SodiumProtector>(support("protected_store.key"), nullptr)};
    CookieStorageService accountsAgain{protectedAgain};
    await(AppLogger::initialize());
    await(StorageService::initialize());
    await(settingsAgain.initialize());
    await(presetsAgain.initialize());
    await(accountsAgain.initialize());
    await(database.clearAllRecentLinks());

    for (const QString& folder : privateFolders()) {
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
    }
    for (const QString& file : files) {
        if (QFile::exists(file)) {
            EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
        }
    }
    EXPECT_EQ(accountsAgain.getCookies().size(), 1);
}

TEST_F(PrivateStorage, CopiesAKilledSaveLeftBesideTheStoresAreRemovedAtStart) {
    startEverything();
    // A save killed before its rename leaves "<name>.tavrane-save-" and six letters or digits.
    // The user's own copies beside a store stay, whatever their names.
    QStringList leftovers;
    QStringList kept;
    for (const QString& file : storedFiles()) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        leftovers << file + ".tavrane-save-QwErTy" << file + ".tavrane-save-a8Zk3q";
        kept << file + ".backup" << file + ".before"  // the user's, named as the saves of old versions
             << file + ".tavrane-save-QwErTy1"        // seven
             << file + ".tavrane-save-Qw-rTy"         // not a letter or digit
             << file + ".damaged-17"                  // a damaged copy, kept for the user
             << QFileInfo(file).absolutePath() + "/other.json.tavrane-save-QwErTy";
    }
    for (const QString& path : leftovers + kept) {
        test_support::writeFile(path, "a full copy");
    }
    const QString target = data.path("not-a-leftover");
    test_support::writeFile(target, "elsewhere");
    const QString link = storedFiles().first() + ".tavrane-save-LiNkAb";
    ASSERT_TRUE(QFile::link(target, link));

    SettingsStorageService settingsAgain;
    PresetsStorageService presetsAgain;
    ProtectedStore protectedAgain{support("protected_store.dat"),
                                  std::make_shared<SodiumProtector>(support("protected_store.key"), nullptr)};
    CookieStorageService accountsAgain{protectedAgain};
    await(StorageService::initialize());
    await(settingsAgain.initialize());
    await(presetsAgain.initialize());
    await(accountsAgain.initialize());
    await(protectedAgain.read("anything"));

    for (const QString& path : leftovers) {
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    }
    for (const QString& path : kept) {
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(test_support::readFile(target), "elsewhere");
}
