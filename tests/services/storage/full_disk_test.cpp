#include "platform/linux/sodium_protector.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/protected_store.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "support/await.h"
#include "support/full_file_system.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using test_support::await;
using Json = nlohmann::ordered_json;

namespace {

// The user's data folder on a small file system of its own, which each test fills after its
// stores hold something: every store is then written on a real full disk, and read back after a
// restart once there is room again.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override { _disk = std::make_unique<FullFileSystem>(_data.appData(), 1024 * 1024); }

    void TearDown() override {
        StorageService::setStore(nullptr);
        _disk.reset();
    }

    FullFileSystem& disk() { return *_disk; }

    static CustomPreset preset(const char* id) {
        return CustomPreset(QString::fromLatin1(id), QString::fromLatin1(id), YtDlpSettings(),
                            QDateTime::fromMSecsSinceEpoch(1700000000000LL));
    }

    static QStringList idsOf(const QList<CustomPreset>& presets) {
        QStringList ids;
        for (const CustomPreset& item : presets) {
            ids << item.id();
        }
        return ids;
    }

    TempAppData _data;
    std::unique_ptr<FullFileSystem> _disk;
};

}  // namespace

// A full disk used to leave an empty preference file behind a reported success, and the next
// start refused it ("Tavrane could not open its preference store."). The write is now reported
// as failed (the screens then say the setting could not be saved), and the next start reads what
// was stored before.
TEST_F(FullDisk, APreferenceIsReportedUnsavedAndTheStoreOpensWithItsOldValues) {
    if (!disk().mounted()) {
        END_WITHOUT_FULL_FILE_SYSTEM(disk());
    }
    await(StorageService::initialize());
    StorageService& storage = StorageService::instance();
    ASSERT_TRUE(await(storage.setString(QStringLiteral("theme_mode"), QStringLiteral("dark"))));

    disk().fill();
    EXPECT_FALSE(await(storage.setString(QStringLiteral("theme_mode"), QStringLiteral("light"))));
    EXPECT_FALSE(await(storage.setBool(QStringLiteral("floating_navigation"), false)));
    EXPECT_EQ(storage.getString(QStringLiteral("theme_mode")), QStringLiteral("dark")) << "memory follows the file";

    disk().makeRoom();
    StorageService::setStore(nullptr);
    ASSERT_NO_THROW(await(StorageService::initialize()));
    EXPECT_EQ(storage.getString(QStringLiteral("theme_mode")), QStringLiteral("dark"));
    EXPECT_TRUE(storage.getBool(QStringLiteral("floating_navigation"), true));
}

TEST_F(FullDisk, ASettingsSaveIsReportedUnsavedAndTheFileKeepsTheOldSettings) {
    if (!disk().mounted()) {
        END_WITHOUT_FULL_FILE_SYSTEM(disk());
    }
    SettingsStorageService settings;
    await(settings.initialize());
    const Json before{{"kept", true}};
    ASSERT_TRUE(await(settings.saveSettings(before)));

    disk().fill();
    EXPECT_FALSE(await(settings.saveSettings(Json{{"kept", false}})));

    disk().makeRoom();
    SettingsStorageService restarted;
    await(restarted.initialize());
    EXPECT_EQ(await(restarted.getAllSettings()), before);
}

// The presets file was seen cut at the end of the free space, and at the next start the list
// was empty. Now an added preset and a restored backup fail, the list in memory stays as stored,
// and the next start shows the same presets.
TEST_F(FullDisk, PresetChangesFailAndThePresetsStay) {
    if (!disk().mounted()) {
        END_WITHOUT_FULL_FILE_SYSTEM(disk());
    }
    PresetsStorageService presets;
    await(presets.initialize());
    await(presets.addPreset(preset("mine")));
    const QString backup = QDir(_data.appData()).filePath(QStringLiteral("backup.json"));
    test_support::writeFile(
        backup, QByteArray::fromStdString(Json{{"version", "1.0"}, {"presets", {preset("restored").toJson()}}}.dump()));

    disk().fill();
    expectNoSpaceFailure([&] { await(presets.addPreset(preset("added"))); });
    expectNoSpaceFailure([&] { await(presets.restorePresets(backup, true)); });
    EXPECT_EQ(idsOf(presets.getCustomPresets()), (QStringList{QStringLiteral("mine"), QStringLiteral("added")}))
        << "an added preset stays in the list, as the screen shows it unsaved; a restore leaves the list";

    disk().makeRoom();
    PresetsStorageService restarted;
    await(restarted.initialize());
    EXPECT_EQ(idsOf(restarted.getCustomPresets()), QStringList{QStringLiteral("mine")});
}

// The protected store and the key file it is sealed with: a key file written empty lost every
// text sealed with the key it should have held.
TEST_F(FullDisk, TheProtectedStoreAndItsKeyFileFailAndKeepWhatTheyHeld) {
    if (!disk().mounted()) {
        END_WITHOUT_FULL_FILE_SYSTEM(disk());
    }
    const QString folder = AppFolders::applicationSupportFolder();
    const QString keyFile = QDir(folder).filePath(QStringLiteral("protected_store.key"));
    QDir().mkpath(folder);

    disk().fill();
    SodiumProtector protector(keyFile, nullptr);
    expectNoSpaceFailure([&] { protector.protect("text"); });  // a fresh key that cannot be kept is not used
    EXPECT_FALSE(QFileInfo::exists(keyFile));

    disk().makeRoom();
    const auto store = [&] {
        return ProtectedStore(QDir(folder).filePath(QStringLiteral("protected_store.dat")),
                              std::make_shared<SodiumProtector>(keyFile, nullptr));
    };
    ProtectedStore first = store();
    await(first.write(QStringLiteral("account"), QStringLiteral("cookie text")));
    EXPECT_EQ(test_support::readFile(keyFile).size(), 32);

    disk().fill();
    expectNoSpaceFailure([&] { await(first.write(QStringLiteral("account"), QString(5000, QLatin1Char('n')))); });

    disk().makeRoom();
    ProtectedStore restarted = store();
    EXPECT_EQ(await(restarted.read(QStringLiteral("account"))), QStringLiteral("cookie text"));
}
