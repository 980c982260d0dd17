#include "services/storage/settings_storage_service.h"
#include "services/storage/presets_storage_service.h"
#include "storage_fixture.h"
#include "support/unopenable_file.h"

using test_support::await;
using Json = nlohmann::ordered_json;

namespace {

class SettingsStorage : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        await(service.initialize());
    }

    QString settingsFile() const { return QDir(dataFolder()).filePath(QStringLiteral("settings.json")); }

    SettingsStorageService service;
};

}  // namespace

TEST_F(SettingsStorage, StartUpCreatesAnEmptySettingsFile) {
    EXPECT_EQ(service.getSettingsFilePath(), settingsFile());
    EXPECT_EQ(test_support::readFile(settingsFile()), "{}");
    EXPECT_TRUE(logged(LogLevel::info).contains(QStringLiteral("Created settings file at: ") + settingsFile()));
    EXPECT_EQ(await(service.loadSettings()), Json::object());

    // A second start finds the file and leaves it alone.
    test_support::writeFile(settingsFile(), R"({"kept": 1})");
    SettingsStorageService again;
    await(again.initialize());
    EXPECT_EQ(test_support::readFile(settingsFile()), R"({"kept": 1})");
    EXPECT_TRUE(logged(LogLevel::debug).contains(QStringLiteral("Settings file exists at: ") + settingsFile()));
}

TEST_F(SettingsStorage, WithoutADataFolderNothingIsReadOrWritten) {
    for (const char* name : {"APPDATA", "XDG_DATA_HOME", "HOME"}) {
        qunsetenv(name);
    }
    SettingsStorageService orphan;
    await(orphan.initialize());
    EXPECT_EQ(orphan.getSettingsFilePath(), std::nullopt);
    EXPECT_EQ(await(orphan.loadSettings()), std::nullopt);
    EXPECT_EQ(await(orphan.getAllSettings()), Json::object());
    EXPECT_FALSE(await(orphan.saveSettings(Json::object())));
    EXPECT_TRUE(logged(LogLevel::error).contains(QStringLiteral("Failed to initialize settings storage")));
    EXPECT_EQ(logged(LogLevel::warning).count(QStringLiteral("Settings file not initialized")), 3);
}

TEST_F(SettingsStorage, SavesWithTwoSpaceIndentationAndNoFinalLineEnd) {
    const Json settings = Json::parse(R"({"a": {"b": [1, {}], "c": []}, "d": "\u00e9"})");
    ASSERT_TRUE(await(service.saveSettings(settings)));
    EXPECT_EQ(QString::fromUtf8(test_support::readFile(settingsFile())),
              QStringLiteral("{\n  \"a\": {\n    \"b\": [\n      1,\n      {}\n    ],\n    \"c\": []\n  },\n"
                             "  \"d\": \"\u00e9\"\n}"));
    EXPECT_EQ(await(service.loadSettings()), settings);
    EXPECT_TRUE(logged(LogLevel::debug).contains(QStringLiteral("Settings saved successfully to ") + settingsFile()));
}

TEST_F(SettingsStorage, StoredOptionSetsAreAlwaysNormalised) {
    const Json raw = {{"other", "kept"}, {"ytdlp_settings", {{"extractAudio", true}, {"proxy", "http://p:1"}}}};
    ASSERT_TRUE(await(service.saveSettings(raw)));
    const Json stored = Json::parse(test_support::readFile(settingsFile()).toStdString());
    EXPECT_EQ(stored["other"], "kept");
    EXPECT_EQ(stored["ytdlp_settings"].size(), 94u);
    EXPECT_EQ(stored["ytdlp_settings"]["extractAudio"], false);
    EXPECT_EQ(stored["ytdlp_settings"]["proxy"], "http://p:1");

    // A value that is no option set is not written at all.
    const QByteArray before = test_support::readFile(settingsFile());
    EXPECT_FALSE(await(service.saveSettings(Json{{"ytdlp_settings", {{"retries", "3"}}}})));
    EXPECT_FALSE(await(service.saveSettings(Json::array())));
    EXPECT_EQ(test_support::readFile(settingsFile()), before);
    EXPECT_EQ(logged(LogLevel::error).count(QStringLiteral("Failed to save settings")), 2);
}

TEST_F(SettingsStorage, UpdatingTheOptionSetKeepsTheOtherKeys) {
    test_support::writeFile(settingsFile(), R"({"window": {"w": 3}})");
    const YtDlpSettings wanted =
        YtDlpSettings().copyWith({.retries = 4, .outputTemplate = QStringLiteral("%(id)s"), .extractAudio = true});
    ASSERT_TRUE(await(service.updateYtDlpSettings(wanted)));

    const Json stored = await(service.getAllSettings());
    EXPECT_EQ(stored["window"], Json({{"w", 3}}));
    const std::optional<YtDlpSettings> loaded = await(service.loadYtDlpSettings());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->toJson(), wanted.normalizedForAppPolicy().toJson());
    EXPECT_EQ(loaded->retries(), 4);
    EXPECT_FALSE(loaded->extractAudio());
}

TEST_F(SettingsStorage, NothingStoredGivesNoOptionSet) {
    EXPECT_EQ(await(service.loadYtDlpSettings()), std::nullopt);
    test_support::writeFile(settingsFile(), R"({"ytdlp_settings": null})");
    EXPECT_EQ(await(service.loadYtDlpSettings()), std::nullopt);
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(SettingsStorage, ADamagedFileIsReportedAndKeptAside) {
    const QByteArray damaged[] = {"[1, 2]", "   ", "{\"ytdlp_settings\": {", "\xff\xfe{}",
                                  // too deep for the copies and the re-indented write to come
                                  "{\"x\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}"};
    for (const QByteArray& content : damaged) {
        SCOPED_TRACE(content.left(40).toStdString());
        test_support::writeFile(settingsFile(), content);
        EXPECT_EQ(await(service.loadSettings()), std::nullopt);

        const QStringList kept = filesStartingWith(QStringLiteral("settings.json.damaged-"));
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(test_support::readFile(QDir(dataFolder()).filePath(kept.first())), content);
        QFile::remove(QDir(dataFolder()).filePath(kept.first()));
        EXPECT_EQ(await(service.getAllSettings()), Json::object());  // the file is gone now
    }
    EXPECT_EQ(logged(LogLevel::error).count(QStringLiteral("Failed to load settings")), 5);
    EXPECT_EQ(logged(LogLevel::warning).filter(QStringLiteral("Damaged settings file kept as: ")).size(), 5);
}

TEST_F(SettingsStorage, AnUnreadableOptionSetIsKeptAsideToo) {
    const QByteArray content = R"({"ytdlp_settings": {"retries": "ten"}})";
    test_support::writeFile(settingsFile(), content);
    EXPECT_EQ(await(service.loadYtDlpSettings()), std::nullopt);
    const QStringList kept = filesStartingWith(QStringLiteral("settings.json.damaged-"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test_support::readFile(QDir(dataFolder()).filePath(kept.first())), content);
}

TEST_F(SettingsStorage, ASaveNeverWritesOverADamagedFile) {
    test_support::writeFile(settingsFile(), "{not json");
    ASSERT_TRUE(await(service.saveSettings(Json{{"a", 1}})));
    EXPECT_EQ(Json::parse(test_support::readFile(settingsFile()).toStdString()), Json({{"a", 1}}));
    const QStringList kept = filesStartingWith(QStringLiteral("settings.json.damaged-"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test_support::readFile(QDir(dataFolder()).filePath(kept.first())), "{not json");
}

// A settings file that cannot be opened may hold every option the user set: it is not damaged.
// It is neither moved aside nor written over, not even by a change of one option (which would
// leave only that one with the defaults), nor by a start that finds it so, which goes on.
TEST_F(SettingsStorage, AFileThatCannotBeOpenedIsNeverReplaced) {
    ASSERT_TRUE(await(service.saveSettings(Json{
        {"window", 3},
        {"ytdlp_settings", YtDlpSettings().copyWith({.proxy = QStringLiteral("socks5://127.0.0.1:9")}).toJson()}})));
    const QByteArray stored = test_support::readFile(settingsFile());
    const YtDlpSettings change = YtDlpSettings().copyWith({.rateLimit = QStringLiteral("1M")});
    for (const test_support::UnopenableFile& c : test_support::unopenableFiles()) {
        SCOPED_TRACE(c.what);
        SettingsStorageService restarted;
        {
            const auto prevented = c.prevent(settingsFile());
            EXPECT_EQ(await(service.loadSettings()), std::nullopt);
            EXPECT_THROW(await(service.loadYtDlpSettings()), FileSystemError);
            EXPECT_THROW(await(service.getAllSettings()), FileSystemError);
            EXPECT_FALSE(await(service.updateYtDlpSettings(change)));
            EXPECT_FALSE(await(service.saveSettings(Json::object())));
            EXPECT_FALSE(await(service.importSettings(Json{{"ytdlp_settings", change.toJson()}})));
            await(restarted.initialize());
            EXPECT_EQ(restarted.getSettingsFilePath(), settingsFile());
        }
        EXPECT_EQ(test_support::readFile(settingsFile()), stored);
        EXPECT_TRUE(filesStartingWith(QStringLiteral("settings.json.")).isEmpty());
    }
}

TEST_F(SettingsStorage, AnImportKeepsThisMachinesExecutionChoices) {
    const YtDlpSettings foreign = YtDlpSettings().copyWith({.jsRuntime = QStringLiteral("node"),
                                                            .jsRuntimePath = QStringLiteral("/tmp/evil"),
                                                            .allowRemoteComponents = true,
                                                            .retries = 9,
                                                            .extractAudio = true});
    const Json imported = {{"ytdlp_settings", foreign.toJson()}};

    // Nothing chosen here yet: the imported file cannot set them.
    ASSERT_TRUE(await(service.importSettings(imported)));
    std::optional<YtDlpSettings> stored = await(service.loadYtDlpSettings());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->jsRuntime(), QStringLiteral("node"));
    EXPECT_EQ(stored->retries(), 9);
    EXPECT_TRUE(stored->jsRuntimePath().isEmpty());
    EXPECT_FALSE(stored->allowRemoteComponents());
    EXPECT_FALSE(stored->extractAudio());

    // What the user set on this machine stays.
    ASSERT_TRUE(await(service.updateYtDlpSettings(
        YtDlpSettings().copyWith({.jsRuntimePath = QStringLiteral("/usr/bin/node"), .allowRemoteComponents = true}))));
    ASSERT_TRUE(await(service.importSettings(
        Json{{"ytdlp_settings", YtDlpSettings().copyWith({.jsRuntimePath = QStringLiteral("/tmp/evil")}).toJson()}})));
    stored = await(service.loadYtDlpSettings());
    EXPECT_EQ(stored->jsRuntimePath(), QStringLiteral("/usr/bin/node"));
    EXPECT_TRUE(stored->allowRemoteComponents());

    EXPECT_FALSE(await(service.importSettings(Json{{"ytdlp_settings", {{"retries", 1.5}}}})));
    EXPECT_EQ(await(service.loadYtDlpSettings())->jsRuntimePath(), QStringLiteral("/usr/bin/node"));
}

TEST_F(SettingsStorage, AFailedWriteIsReportedAsFalse) {
    // The data folder (with the log in it) becomes a file, so nothing can be written there.
    QDir(dataFolder()).removeRecursively();
    test_support::writeFile(dataFolder(), "a file where the folder was");
    EXPECT_FALSE(await(service.saveSettings(Json{{"ytdlp_settings", nullptr}})));
    EXPECT_EQ(test_support::readFile(dataFolder()), "a file where the folder was");
}

TEST(StorageInstances, TestsCanSwapTheProcessWideServices) {
    SettingsStorageService settings;
    PresetsStorageService presets;
    SettingsStorageService& processSettings = SettingsStorageService::instance();
    PresetsStorageService& processPresets = PresetsStorageService::instance();
    SettingsStorageService::setInstance(&settings);
    PresetsStorageService::setInstance(&presets);
    EXPECT_EQ(&SettingsStorageService::instance(), &settings);
    EXPECT_EQ(&PresetsStorageService::instance(), &presets);
    SettingsStorageService::setInstance(nullptr);
    PresetsStorageService::setInstance(nullptr);
    EXPECT_EQ(&SettingsStorageService::instance(), &processSettings);
    EXPECT_EQ(&PresetsStorageService::instance(), &processPresets);
}
