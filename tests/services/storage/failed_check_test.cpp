// The stores over a file whose check fails: access() and stat() of it answer an I/O error, no
// memory or too many links, which tells nothing about whether it is there. Qt's exists() answers
// false then; a store that took that for a missing file would write its empty content over the
// user's. Here each store takes it as a file it could not read: nothing is written over it, and
// the failure names the file and the reason.

#include "services/storage/preference_file.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "shared/utils/app_errors.h"
#include "storage_fixture.h"
#include "support/failed_open/failed_open.h"

#include <cerrno>
#include <cstring>

using test_support::await;
using test_support::FailedCheck;
using Json = nlohmann::ordered_json;

namespace {

// The errors a check may meet on a file that is there.
constexpr int checkErrors[] = {EIO, ENOMEM, ELOOP};

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class FailedCheckTest : public StorageTest {
protected:
    QString fileNamed(const char* name) const { return QDir(dataFolder()).filePath(QString::fromLatin1(name)); }
};

}  // namespace

// The start's check of settings.json fails: nothing is written over the file and the start goes
// on. A load, a change of the options, a save and an import fail as for a file that cannot be
// opened, and the file stays byte for byte; once it can be checked, it is read as it was.
TEST_F(FailedCheckTest, SettingsFileIsNeverTakenForMissing) {
    const QString file = fileNamed("settings.json");
    {
        SettingsStorageService first;
        await(first.initialize());
        ASSERT_TRUE(await(first.saveSettings(
            Json{{"window", 3},
                 {"ytdlp_settings",
                  YtDlpSettings().copyWith({.proxy = QStringLiteral("socks5://127.0.0.1:9")}).toJson()}})));
    }
    const QByteArray stored = test_support::readFile(file);
    const YtDlpSettings change = YtDlpSettings().copyWith({.rateLimit = QStringLiteral("1M")});
    for (const int error : checkErrors) {
        SCOPED_TRACE(std::strerror(error));
        SettingsStorageService service;
        {
            const FailedCheck failing(file, error, 1, FailedCheck::Lasting::yes);
            await(service.initialize());
            EXPECT_GE(failing.checks(), 1);
            EXPECT_EQ(service.getSettingsFilePath(), file);
            try {
                await(service.loadYtDlpSettings());
                ADD_FAILURE() << "the options were read as none";
            } catch (const FileSystemError& e) {
                EXPECT_TRUE(e.message().contains(file) && e.message().contains(reasonOf(error))) << e.what();
            }
            EXPECT_EQ(await(service.loadSettings()), std::nullopt);
            EXPECT_FALSE(await(service.updateYtDlpSettings(change)));
            EXPECT_FALSE(await(service.saveSettings(Json::object())));
            EXPECT_FALSE(await(service.importSettings(Json{{"ytdlp_settings", change.toJson()}})));
        }
        EXPECT_EQ(test_support::readFile(file), stored);
        EXPECT_TRUE(filesStartingWith(QStringLiteral("settings.json.")).isEmpty());
        EXPECT_EQ(await(service.loadYtDlpSettings())->proxy(), QStringLiteral("socks5://127.0.0.1:9"));
    }
    EXPECT_TRUE(logged(LogLevel::error).contains(QStringLiteral("Failed to initialize settings storage")));
}

// The start's check of custom_presets.json fails once: the start fails as for a file that cannot
// be opened, rather than showing no presets, and the first preset added once the file can be
// checked joins those the file held.
TEST_F(FailedCheckTest, PresetsFileIsNeverTakenForMissing) {
    const QString file = fileNamed("custom_presets.json");
    {
        PresetsStorageService first;
        await(first.initialize());
        await(first.addPreset(CustomPreset(QStringLiteral("1"), QStringLiteral("Mine"), YtDlpSettings(),
                                           QDateTime::fromMSecsSinceEpoch(1700000000000LL))));
    }
    const QByteArray stored = test_support::readFile(file);
    for (const int error : checkErrors) {
        SCOPED_TRACE(std::strerror(error));
        PresetsStorageService presets;
        {
            const FailedCheck failing(file, error);
            try {
                await(presets.initialize());
                ADD_FAILURE() << "the start went on with " << presets.getCustomPresets().size() << " presets";
            } catch (const FileSystemError& e) {
                EXPECT_TRUE(e.message().contains(file) && e.message().contains(reasonOf(error))) << e.what();
            }
            EXPECT_EQ(failing.checks(), 1);
        }
        EXPECT_EQ(test_support::readFile(file), stored);
        await(presets.addPreset(CustomPreset(QStringLiteral("2"), QStringLiteral("Added"), YtDlpSettings(),
                                             QDateTime::fromMSecsSinceEpoch(1700000000000LL))));
        ASSERT_EQ(presets.getCustomPresets().size(), 2);
        EXPECT_EQ(presets.getCustomPresets().first().id(), QStringLiteral("1"));
        test_support::writeFile(file, stored);
    }
}

// The check of the preference store fails when it is opened: it is not opened as an empty store,
// whose first change would write one key over every other.
TEST_F(FailedCheckTest, PreferenceStoreIsNeverTakenForMissing) {
    const QString file = data.path(QStringLiteral("support/shared_preferences.json"));
    PreferenceFile::open(file)->set(QStringLiteral("theme_mode"), "dark");
    const QByteArray stored = test_support::readFile(file);
    for (const int error : checkErrors) {
        SCOPED_TRACE(std::strerror(error));
        {
            const FailedCheck failing(file, error);
            try {
                PreferenceFile::open(file)->set(QStringLiteral("log_level"), 0);
                ADD_FAILURE() << "the store was opened";
            } catch (const PreferenceFile::Error& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(reasonOf(error))) << e.what();
            }
        }
        EXPECT_EQ(test_support::readFile(file), stored);
    }
}
