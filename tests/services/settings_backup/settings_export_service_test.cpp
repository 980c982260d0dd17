#include "services/settings_backup/settings_export_service.h"
#include "scripted_file_dialogs.h"
#include "services/settings_backup/settings_backup_document.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using nlohmann::ordered_json;
using test_support::await;

namespace {

ordered_json readJson(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return ordered_json::parse(file.readAll().toStdString());
}

// An option set with everything a backup must not carry.
ordered_json personalOptions() {
    return ordered_json{{"proxy", "http://user:secret@proxy.example:8080"},
                        {"downloadPath", "/home/me/Videos"},
                        {"cookiesFile", "/home/me/cookies.txt"},
                        {"cookiesFromBrowser", "firefox"},
                        {"downloadArchive", "/home/me/archive.txt"},
                        {"jsRuntimePath", "/usr/bin/node"},
                        {"retries", 7}};
}

}  // namespace

class SettingsExportServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        await(AppLogger::initialize());
        await(StorageService::initialize());
        AppLogger::setCurrentLevel(LogLevel::trace);
        await(_settings.initialize());
        _dialogs.savePath = _appData.path("backup.json");
    }

    void TearDown() override {
        StorageService::setStore(nullptr);
        AppLogger::close();
    }

    QStringList logMessages() {
        QStringList result;
        for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
            result << entry.message();
        }
        return result;
    }

    void storePersonalSettings() {
        ASSERT_TRUE(await(_settings.saveSettings(ordered_json{{"ytdlp_settings", personalOptions()}, {"theme", "x"}})));
        await(StorageService::instance().setDouble("accessibility_text_scale", 1.0));
        await(StorageService::instance().setBool("floating_navigation", false));
        await(StorageService::instance().setString("theme_variant", "vibrant"));  // not carried
        await(_presets.addPreset(CustomPreset("mine", "Mine", YtDlpSettings::fromJson(personalOptions()),
                                              QDateTime::fromMSecsSinceEpoch(1700000000000))));
    }

    // Imports `document` as the chosen file.
    std::optional<SettingsImportResult> importDocument(const QByteArray& document) {
        const QString path = _appData.path("import.json");
        test_support::writeFile(path, document);
        _dialogs.openPath = path;
        return await(_service.importSettings());
    }

    test_support::KeptLogLevel _logLevel;
    TempAppData _appData;
    SettingsStorageService _settings;
    PresetsStorageService _presets;
    ScriptedFileDialogs _dialogs;
    // The stores are the test's own, not the process-wide ones: the backup must use what it is given.
    SettingsExportService _service{StorageService::instance(), _settings, _presets, _dialogs};
};

TEST_F(SettingsExportServiceTest, ExportWritesSchemaTwoWithoutAnythingPersonal) {
    storePersonalSettings();
    const auto path = await(_service.exportSettings());
    ASSERT_EQ(path, _dialogs.savePath);
    EXPECT_EQ(_dialogs.title, "Export Tavrane settings");
    EXPECT_EQ(_dialogs.extensions, QStringList{"json"});
    EXPECT_TRUE(QRegularExpression(R"(^tavrane-settings-v2-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}(\d{3})?Z\.json$)")
                    .match(_dialogs.suggestedName)
                    .hasMatch())
        << _dialogs.suggestedName.toStdString();

    const QByteArray text = _dialogs.savedBytes;
    EXPECT_TRUE(text.contains("\n  \"app\": \"Tavrane\""));
    EXPECT_TRUE(text.contains("\"accessibility_text_scale\": 1.0"));
    const ordered_json backup = ordered_json::parse(text.toStdString());
    std::vector<std::string> keys;
    for (const auto& item : backup.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "app", "appVersion", "exportedAt", "settings",
                                              "preferences", "customPresets", "excluded"}));
    EXPECT_EQ(backup["schemaVersion"], 2);
    EXPECT_EQ(backup["appVersion"], "1.2.4");
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?Z$)")
                    .match(QString::fromStdString(backup["exportedAt"].get<std::string>()))
                    .hasMatch());
    const ordered_json& options = backup["settings"]["ytdlp_settings"];
    for (const char* key :
         {"proxy", "downloadPath", "cookiesFile", "cookiesFromBrowser", "downloadArchive", "jsRuntimePath"}) {
        EXPECT_EQ(options[key], "") << key;
    }
    EXPECT_EQ(options["customArgs"], ordered_json::array());
    EXPECT_EQ(options["retries"], 7);
    EXPECT_EQ(backup["settings"]["theme"], "x");
    EXPECT_EQ(backup["preferences"].dump(), R"({"floating_navigation":false,"accessibility_text_scale":1.0})");
    ASSERT_EQ(backup["customPresets"].size(), 1u);
    EXPECT_EQ(backup["customPresets"][0]["id"], "mine");
    EXPECT_EQ(backup["excluded"].size(), 5u);
    EXPECT_EQ(readJson(*path), backup);
    EXPECT_TRUE(logMessages().contains("Settings backup exported"));

    _dialogs.savePath.reset();
    EXPECT_EQ(await(_service.exportSettings()), std::nullopt);
}

TEST_F(SettingsExportServiceTest, OnlyProxiesWithCredentialsAreBlanked) {
    const struct {
        const char* proxy;
        bool credentials;
    } cases[] = {
        {"socks5://127.0.0.1:1080", false},  {"proxy.example:3128", false}, {"", false},
        {"http://user:pw@proxy:8080", true}, {"user@proxy:8080", true},     {"http://user:@proxy:1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsBackupDocument::proxyHasCredentials(c.proxy), c.credentials) << c.proxy;
    }
}

TEST_F(SettingsExportServiceTest, ImportThenExportGivesTheSameBackup) {
    storePersonalSettings();
    ASSERT_TRUE(await(_service.exportSettings()));
    const ordered_json first = readJson(*_dialogs.savePath);

    await(StorageService::instance().setDouble("accessibility_text_scale", 1.4));
    await(_settings.saveSettings(ordered_json::object()));
    const auto result = importDocument(_dialogs.savedBytes);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->preferenceCount, 2);
    EXPECT_EQ(result->presetCount, 1);
    EXPECT_EQ(StorageService::store()->value("accessibility_text_scale")->dump(), "1.0");
    EXPECT_TRUE(logMessages().contains("Settings backup imported (schema 2, 2 preferences, 1 presets)"));

    _dialogs.savePath = _appData.path("again.json");
    ASSERT_TRUE(await(_service.exportSettings()));
    const ordered_json second = readJson(*_dialogs.savePath);
    for (const char* key : {"settings", "preferences", "customPresets"}) {
        EXPECT_EQ(first[key], second[key]) << key;
    }
}

TEST_F(SettingsExportServiceTest, RefusesBadFilesBeforeWritingAnything) {
    storePersonalSettings();
    const ordered_json settingsBefore = await(_settings.getAllSettings());
    const ordered_json preferencesBefore = StorageService::instance().exportValues();
    const struct {
        QByteArray document;
        const char* message;
    } cases[] = {
        {R"({"schemaVersion":3,"preferences":{"theme_mode":"dark"}})",
         "This backup uses schema 3, but this version of Tavrane supports up to schema 2."},
        {R"([{"schemaVersion":2}])", "Backup root must be a JSON object"},
        {R"({"settings":{},"preferences":{"theme_mode":"dark"}})", "This is not a Tavrane settings backup"},
        {R"({"schemaVersion":2,"settings":{},"preferences":{"theme_mode":"dark"},"customPresets":{}})",
         "customPresets must be a JSON list"},
        {R"({"schemaVersion":2,"preferences":{"theme_mode":"dark"},"customPresets":[1]})",
         "A custom preset is not a JSON object"},
        {R"({"schemaVersion":2,"settings":{"ytdlp_settings":"x"},"preferences":{"theme_mode":"dark"}})",
         "ytdlp_settings must be a JSON object"},
        {R"({"schemaVersion":2,"settings":[],"preferences":{"theme_mode":"dark"}})", "Expected a JSON object"},
        {R"({"schemaVersion":2,"settings":{},"preferences":[]})", "Expected a JSON object"},
        {"{\"schemaVersion\":2,\"settings\":{\"x\":\"\xff\"}}", "The backup file is not valid UTF-8 text"},
    };
    for (const auto& c : cases) {
        try {
            importDocument(c.document);
            ADD_FAILURE() << "accepted " << c.document.toStdString();
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(await(_settings.getAllSettings()), settingsBefore);
        EXPECT_EQ(StorageService::instance().exportValues(), preferencesBefore);
    }
    EXPECT_EQ(logMessages().count("Failed to import settings"), int(std::size(cases)));
    EXPECT_EQ(_dialogs.title, "Import Tavrane settings");
}

TEST_F(SettingsExportServiceTest, DeeplyNestedBackupsAreRefusedBeforeAnythingIsCopiedOrWritten) {
    storePersonalSettings();
    const QByteArray settingsBefore = test_support::readFile(*_settings.getSettingsFilePath());
    // An unknown settings key is kept as it is, so its nesting would reach settings.json: 100,000
    // levels overflowed the stack in the copies; 2,000 (4 KB) re-indented into 4 MB.
    for (const int depth : {100000, 2000, 63}) {
        const QByteArray document =
            R"({"schemaVersion":2,"settings":{"x":)" + QByteArray(depth, '[') + QByteArray(depth, ']') + "}}";
        try {
            importDocument(document);
            ADD_FAILURE() << "accepted a document nested " << depth + 2 << " levels deep";
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), "The JSON document is nested deeper than 64 levels");
        }
        EXPECT_EQ(test_support::readFile(*_settings.getSettingsFilePath()), settingsBefore) << depth;
    }
    // The limit itself is fine.
    ASSERT_TRUE(
        importDocument(R"({"schemaVersion":2,"settings":{"x":)" + QByteArray(62, '[') + QByteArray(62, ']') + "}}"));
    EXPECT_LT(QFileInfo(*_settings.getSettingsFilePath()).size(), 16 * 1024);
}

// What no backup of the program comes near is refused with a sentence of its own before anything
// is written: a file over 16 MB (unread) and more than 1,000 presets. A backup of many keys is
// read whole.
TEST_F(SettingsExportServiceTest, OversizedBackupsAreRefusedAndOnesOfManyKeysImport) {
    storePersonalSettings();
    const QByteArray settingsBefore = test_support::readFile(*_settings.getSettingsFilePath());
    const QList<CustomPreset> presetsBefore = _presets.getCustomPresets();
    const auto presets = [](int count) {
        QByteArray list;
        for (int i = 0; i < count; ++i) {
            list += (i ? ",{\"id\":\"p" : "{\"id\":\"p") + QByteArray::number(i) +
                    "\",\"name\":\"P\",\"settings\":{},\"createdAt\":1700000000000}";
        }
        return R"({"schemaVersion":2,"settings":{"theme":"y"},"customPresets":[)" + list + "]}";
    };
    const struct {
        QByteArray document;
        const char* message;
    } refused[] = {
        {R"({"schemaVersion":2,"settings":{"theme":")" + QByteArray(16 * 1024 * 1024, 'x') + "\"}}",
         "The settings backup is larger than 16 MB, so it was not imported."},
        {presets(1001), "The backup holds more than 1,000 presets, so it was not imported."},
    };
    for (const auto& c : refused) {
        try {
            importDocument(c.document);
            ADD_FAILURE() << c.message;
        } catch (const InputLimitError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(test_support::readFile(*_settings.getSettingsFilePath()), settingsBefore);
        EXPECT_EQ(_presets.getCustomPresets().size(), presetsBefore.size());
    }

    // The bound holds for the list stored afterwards: with the user's own preset, 999 more.
    const std::optional<SettingsImportResult> filled = importDocument(presets(999));
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->presetCount, 999);
    EXPECT_EQ(_presets.getCustomPresets().size(), 1000);

    QByteArray manyKeys = R"({"schemaVersion":2,"preferences":{)";
    for (int i = 0; i < 50000; ++i) {
        manyKeys += "\"key_" + QByteArray::number(i) + "\":1,";
    }
    manyKeys += R"("theme_mode":"dark"}})";
    ASSERT_TRUE(importDocument(manyKeys));
    EXPECT_EQ(StorageService::instance().getString("theme_mode"), QStringLiteral("dark"));
}

// No import leaves a file its store refuses at the next start: a 6 MB list of texts under a
// preference key became a 13 MB indented preference file, and the program would not start. What
// would pass a store's bound is refused before anything is written, and the stores open again.
TEST_F(SettingsExportServiceTest, ImportsThatWouldOutgrowTheirStoresAreRefused) {
    storePersonalSettings();
    const QByteArray settingsBefore = test_support::readFile(*_settings.getSettingsFilePath());
    const ordered_json preferencesBefore = StorageService::instance().exportValues();
    const QList<CustomPreset> presetsBefore = _presets.getCustomPresets();
    QByteArray texts = "\"a\"";
    for (int i = 0; i < 1500000; ++i) {
        texts += ",\"a\"";
    }
    QByteArray thousandPresets;
    for (int i = 0; i < 1000; ++i) {
        thousandPresets += (i ? ",{\"id\":\"p" : "{\"id\":\"p") + QByteArray::number(i) +
                           "\",\"name\":\"P\",\"settings\":{},\"createdAt\":1700000000000}";
    }
    const struct {
        QByteArray document;
        const char* message;
    } refused[] = {
        {R"({"schemaVersion":2,"preferences":{"app_locale":[)" + texts + "]}}",
         "The backup holds a preference larger than 16 KB, so nothing was changed."},
        {R"({"schemaVersion":2,"settings":{"theme":")" + QByteArray(2 * 1024 * 1024, 'x') + "\"}}",
         "The backup's settings are larger than 1 MB, so nothing was changed."},
        {R"({"schemaVersion":2,"preferences":{"theme_mode":"dark"},"customPresets":[)" + thousandPresets + "]}",
         "With this backup you would have more than 1,000 presets, so nothing was changed."},
    };
    for (const auto& c : refused) {
        try {
            importDocument(c.document);
            ADD_FAILURE() << c.message;
        } catch (const InputLimitError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(test_support::readFile(*_settings.getSettingsFilePath()), settingsBefore);
        EXPECT_EQ(StorageService::instance().exportValues(), preferencesBefore);
        EXPECT_EQ(_presets.getCustomPresets().size(), presetsBefore.size());
    }
    StorageService::setStore(nullptr);
    ASSERT_NO_THROW(await(StorageService::initialize())) << "the next start opens the preference store";
    EXPECT_EQ(StorageService::instance().exportValues(), preferencesBefore);
}

// Every backup the program writes, it imports again. 270 presets that take 8.37 MB as stored
// (within the presets' bound) give an indented backup of 8.6 MB, which imports back whole. A list
// whose backup would pass the import's bound (tens of thousands of empty custom arguments, one
// line each once indented) is refused at the export, before any file is offered.
TEST_F(SettingsExportServiceTest, EveryBackupTheExportWritesImportsBack) {
    const auto presetsWith = [](int count, const ordered_json& customArgs) {
        QList<CustomPreset> presets;
        for (int i = 0; i < count; ++i) {
            presets << CustomPreset(QStringLiteral("p%1").arg(i), QStringLiteral("P%1").arg(i),
                                    YtDlpSettings::fromJson(ordered_json{{"customArgs", customArgs}}),
                                    QDateTime::fromMSecsSinceEpoch(1700000000000LL));
        }
        return presets;
    };
    const QList<CustomPreset> large =
        presetsWith(270, ordered_json::array({"--add-header", "X-Note: " + std::string(28850, 'n')}));
    ASSERT_EQ(await(_presets.mergePresets(large)), 270);
    ASSERT_GT(QFileInfo(*_presets.presetsFilePath()).size(), 8'300'000);
    ASSERT_TRUE(await(_service.exportSettings()));
    ASSERT_GT(_dialogs.savedBytes.size(), 8'600'000);
    const auto imported = importDocument(_dialogs.savedBytes);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->presetCount, 270);
    const auto json = [](const QList<CustomPreset>& presets) {
        ordered_json list = ordered_json::array();
        for (const CustomPreset& preset : presets) {
            list.push_back(preset.toJson());
        }
        return list;
    };
    EXPECT_EQ(json(_presets.getCustomPresets()), json(large));

    ordered_json empties = ordered_json::array();
    for (int i = 0; i < 20000; ++i) {
        empties.push_back("");
    }
    _presets.restoreCustomPresets(presetsWith(64, empties));
    _presets.checkMerge(_presets.getCustomPresets());  // within every bound of the stores
    const QString refusedPath = _appData.path("refused.json");
    _dialogs.savePath = refusedPath;
    _dialogs.title.clear();
    try {
        await(_service.exportSettings());
        ADD_FAILURE() << "exported";
    } catch (const InputLimitError& e) {
        EXPECT_EQ(e.message(),
                  "The settings backup would be larger than 16 MB, more than Tavrane can import, so it was "
                  "not exported.");
    }
    EXPECT_TRUE(_dialogs.title.isEmpty()) << "no file was offered";
    EXPECT_FALSE(QFileInfo::exists(refusedPath));
}

TEST_F(SettingsExportServiceTest, AFailedPresetSavePutsThePresetListBackToo) {
    storePersonalSettings();
    const QList<CustomPreset> before = _presets.getCustomPresets();
    const ordered_json preferencesBefore = StorageService::instance().exportValues();
    // The data folder becomes a file, so the presets cannot be written; the preferences (in the
    // support folder) are written first and must be put back as well.
    const QString dataFolder = QFileInfo(*_presets.presetsFilePath()).absolutePath();
    QDir(dataFolder).removeRecursively();
    test_support::writeFile(dataFolder, "a file where the folder was");
    const QByteArray document =
        R"({"schemaVersion":2,"preferences":{"theme_mode":"dark"},)"
        R"("customPresets":[{"id":"mine","name":"Replaced","settings":{},"createdAt":1700000000000},)"
        R"({"id":"new","name":"New","settings":{},"createdAt":1700000000000}]})";
    EXPECT_THROW(importDocument(document), std::exception);
    const QList<CustomPreset> after = _presets.getCustomPresets();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.first().toJson(), before.first().toJson());
    EXPECT_EQ(StorageService::instance().exportValues(), preferencesBefore);
}

TEST_F(SettingsExportServiceTest, AFileWithoutYtDlpOptionsKeepsTheStoredOnes) {
    storePersonalSettings();
    const ordered_json stored = await(_settings.getAllSettings())["ytdlp_settings"];
    // A preset backup is read as schema 1 and carries no settings section at all.
    auto result = importDocument(R"({"version":"1.0","timestamp":"2025-01-01","presets":[]})");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->preferenceCount, 0);
    EXPECT_EQ(await(_settings.getAllSettings())["ytdlp_settings"], stored);
    // A settings section without options replaces the other settings and keeps the options.
    result = importDocument(R"({"schemaVersion":0,"version":2,"settings":{"theme":"y"}})");
    ASSERT_TRUE(result);
    const ordered_json after = await(_settings.getAllSettings());
    EXPECT_EQ(after["ytdlp_settings"], stored);
    EXPECT_EQ(after["theme"], "y");
    EXPECT_TRUE(logMessages().contains("Settings backup imported (schema 1, 0 preferences, 0 presets)"));
}

TEST_F(SettingsExportServiceTest, ImportDropsPhoneFoldersAndAppliesTheLogLevel) {
    importDocument(R"({"schemaVersion":2,"settings":{"ytdlp_settings":{"downloadPath":"/storage/emulated/0/x"}},)"
                   R"("preferences":{"log_level":0}})");
    EXPECT_EQ(await(_settings.getAllSettings())["ytdlp_settings"]["downloadPath"], "");
    EXPECT_EQ(AppLogger::currentLevel(), LogLevel::trace);
    for (const char* level : {"-1", "9", "\"2\""}) {
        AppLogger::setCurrentLevel(LogLevel::error);
        importDocument(QByteArray(R"({"schemaVersion":2,"preferences":{"log_level":)") + level + "}}");
        EXPECT_EQ(AppLogger::currentLevel(), LogLevel::error) << level;
    }
}

TEST_F(SettingsExportServiceTest, AFailedWriteLeavesSettingsAndPreferencesAsTheyWere) {
    storePersonalSettings();
    const ordered_json settingsBefore = await(_settings.getAllSettings());
    const ordered_json preferencesBefore = StorageService::instance().exportValues();
    // The preference store cannot be written: a folder stands in the place of its file. The
    // settings file is written before the preferences and must be put back.
    const QString preferencesFile = StorageService::store()->path();
    QFile::remove(preferencesFile);
    QDir().mkpath(preferencesFile);
    const QByteArray document =
        R"({"schemaVersion":2,"settings":{"theme":"z","ytdlp_settings":{"retries":2}},)"
        R"("preferences":{"theme_mode":"dark","floating_navigation":true},)"
        R"("customPresets":[{"id":"new","name":"New","settings":{},"createdAt":1700000000000}]})";
    EXPECT_THROW(importDocument(document), std::exception);
    EXPECT_EQ(await(_settings.getAllSettings()), settingsBefore);
    EXPECT_EQ(StorageService::instance().exportValues(), preferencesBefore);
    EXPECT_FALSE(StorageService::store()->value("theme_mode"));
    EXPECT_EQ(_presets.getCustomPresets().size(), 1);
    EXPECT_FALSE(logMessages().join('\n').contains("Could not restore"));
}

TEST_F(SettingsExportServiceTest, LogCopy) {
    AppLogger::warning("a line for the copy");
    _dialogs.savePath = _appData.path("log.txt");
    const auto path = await(_service.exportLogs());
    ASSERT_EQ(path, _dialogs.savePath);
    EXPECT_EQ(_dialogs.title, "Export Tavrane logs");
    EXPECT_EQ(_dialogs.extensions, QStringList{"txt"});
    EXPECT_TRUE(QRegularExpression(R"(^tavrane-logs-\d+\.txt$)").match(_dialogs.suggestedName).hasMatch());
    EXPECT_TRUE(_dialogs.savedBytes.contains("a line for the copy"));

    AppLogger::close();
    try {
        await(_service.exportLogs());
        FAIL() << "exported a log that has no file";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "Log file not found");
    }
}
