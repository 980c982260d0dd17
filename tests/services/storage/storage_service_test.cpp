/*
 * Exercises the preference storage end to end: values set through storage() land in one JSON file
 * whose names carry the prefix "velk.", and come back through typed reads or as an exported
 * backup. The tests reach the same file either through the service or, with the two helpers below,
 * as raw JSON. Writes meant to succeed need openStore() first; tests that plant their own file
 * call StorageService::initialize() on it instead. The store and the log level are static state,
 * so a test that depends on a fresh start resets them itself.
 */
#include "preference_store_fixture.h"
#include "services/storage/preference_keys.h"

#include <QDir>
#include <QFile>

#include <tuple>
#include <vector>

using nlohmann::ordered_json;

namespace {

// Bypasses the store, so a test sees the prefixed names, and the ordered type keeps them as they
// stand on disk. A file that cannot be opened is only a non-fatal failure here, but parsing the
// empty text then throws and ends the test.
ordered_json readStoreFile() {
    QFile file(PreferenceFile::defaultPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return ordered_json::parse(file.readAll().toStdString());
}

// QFile does not create folders, so the path is made first. The file is flushed and closed when it
// goes out of scope, so a caller can initialize the store right after. A failed ASSERT leaves only
// this helper; the calling test goes on.
void writeStoreFile(const ordered_json& document) {
    const QString path = PreferenceFile::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(document.dump()));
}

}  // namespace

class StorageServiceTest : public StorageFixture {};

// The comparison goes by position, so a key added, removed or moved in the table fails here until
// the expected list is changed with it.
TEST_F(StorageServiceTest, KeyTableHoldsEveryKeyWithItsKindDefaultAndBackupOrder) {
    using K = PreferenceKind;
    // Every key with its kind and default, in table order; null where the default is none
    // (app_locale) or follows another key (surface_style). That the holders reading a key apply
    // this default is the settings holders' test.
    const std::vector<std::tuple<std::string, PreferenceKind, ordered_json>> expected{
        {"theme_mode", K::text, "system"},
        {"theme_color", K::integer, 0},
        {"theme_variant", K::text, "defaultVariant"},
        {"app_locale", K::text, nullptr},
        {"language_setup_complete", K::boolean, false},
        {"log_level", K::integer, 3},
        {"delete_preference", K::integer, 0},
        {"windows_close_behavior", K::integer, 0},
        {"app_update_automatic_checks", K::boolean, true},
        {"app_update_background_downloads", K::boolean, true},
        {"surface_style", K::integer, nullptr},
        {"liquid_glass_enabled", K::boolean, false},
        {"glass_blur", K::real, 4.0},
        {"glass_opacity", K::real, 0.2},
        {"glass_vibrancy", K::real, 1.0},
        {"glass_refraction", K::real, 0.0},
        {"glass_chromatic_aberration", K::boolean, true},
        {"glass_depth_effect", K::boolean, false},
        {"floating_navigation", K::boolean, true},
        {"motion_mode", K::integer, 0},
        {"accessibility_text_scale", K::real, 1.0},
        {"accessibility_interface_scale", K::real, 1.0},
        {"accessibility_bold_text", K::boolean, false},
        {"accessibility_high_contrast", K::boolean, false},
        {"accessibility_larger_touch_targets", K::boolean, false},
        {"accessibility_reduce_transparency", K::boolean, false},
        {"subtitle_defaults_migrated_v4", K::boolean, false},
        {"youtube_gentle_choice_asked_v1", K::boolean, false},
        {"youtube_gentle_warning_seen_v1", K::boolean, false},
    };
    // Fatal on purpose: the loop indexes the table by the positions of the expected list, and a
    // shorter table would be read past its end.
    ASSERT_EQ(PreferenceKeys::all().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const PreferenceKey& key = PreferenceKeys::all()[i];
        const auto& [name, kind, defaultValue] = expected[i];
        EXPECT_EQ(key.name, name);
        EXPECT_EQ(key.kind, kind) << name;
        // Compared with their JSON kind: 4.0 is not 4, a double default stays a double.
        EXPECT_EQ(key.defaultValue.dump(), defaultValue.dump()) << name;
        // The type also tells signed from unsigned integers, which dump to the same text.
        EXPECT_EQ(key.defaultValue.type(), defaultValue.type()) << name;
    }
    // The table order without five keys: theme_variant, language_setup_complete and the three
    // whose names end in a version. Of 29 keys, 24 remain.
    const QStringList expectedBackup{"theme_mode",
                                     "theme_color",
                                     "app_locale",
                                     "log_level",
                                     "delete_preference",
                                     "windows_close_behavior",
                                     "app_update_automatic_checks",
                                     "app_update_background_downloads",
                                     "surface_style",
                                     "liquid_glass_enabled",
                                     "glass_blur",
                                     "glass_opacity",
                                     "glass_vibrancy",
                                     "glass_refraction",
                                     "glass_chromatic_aberration",
                                     "glass_depth_effect",
                                     "floating_navigation",
                                     "motion_mode",
                                     "accessibility_text_scale",
                                     "accessibility_interface_scale",
                                     "accessibility_bold_text",
                                     "accessibility_high_contrast",
                                     "accessibility_larger_touch_targets",
                                     "accessibility_reduce_transparency"};
    EXPECT_EQ(PreferenceKeys::backupKeys(), expectedBackup);
    // The table holds null for surface_style because its default is computed from this flag.
    EXPECT_EQ(PreferenceKeys::defaultSurfaceStyle(true), 1);
    EXPECT_EQ(PreferenceKeys::defaultSurfaceStyle(false), 0);
}

// The raw file is read straight after the awaited writes, so a store that answered true and kept
// the change for a later flush would fail here.
TEST_F(StorageServiceTest, WritesGoThroughToThePrefixedFileAndSurviveReopening) {
    openStore();
    EXPECT_TRUE(test_support::await(storage().setBool("floating_navigation", false)));
    EXPECT_TRUE(test_support::await(storage().setInt("theme_color", 7)));
    EXPECT_TRUE(test_support::await(storage().setDouble("glass_blur", 4.0)));
    EXPECT_TRUE(test_support::await(storage().setString("theme_mode", "dark")));

    const ordered_json onDisk = readStoreFile();
    // Compared as text, so the order of the first writes and the form of the numbers count: the
    // double must be written 4.0, not 4.
    EXPECT_EQ(onDisk.dump(), R"({"velk.floating_navigation":false,"velk.theme_color":7,"velk.glass_blur":4.0,)"
                             R"("velk.theme_mode":"dark"})");

    openStore();
    // The fallbacks in these reads differ from what was stored, true against false and 0 against
    // 7, so a lost value cannot pass as a kept one.
    EXPECT_FALSE(storage().getBool("floating_navigation", true));
    EXPECT_EQ(storage().getInt("theme_color", 0), 7);
    EXPECT_EQ(storage().getDouble("glass_blur", 0), 4.0);  // a whole double stays a double
    EXPECT_EQ(storage().getString("theme_mode"), QString("dark"));
    // The log, unlike the file, shows a whole double without its fraction.
    EXPECT_TRUE(logMessages().contains("Saved double: glass_blur = 4"));
}

TEST_F(StorageServiceTest, ReadsGiveTheDefaultForAbsentKeysAndForValuesOfAnotherKind) {
    openStore();
    EXPECT_EQ(storage().getString("app_locale"), std::nullopt);
    EXPECT_EQ(storage().getString("theme_mode", QString("system")), QString("system"));
    EXPECT_TRUE(storage().getBool("app_update_automatic_checks", true));
    // An absent key is an ordinary state and is not logged; only the mismatches below are.
    EXPECT_FALSE(logMessages().join('\n').contains("Failed to get"));

    // The setters do not hold a value to the kind in the key table, which is how a text gets under
    // an integer key here.
    test_support::await(storage().setString("theme_color", "blue"));
    EXPECT_EQ(storage().getInt("theme_color", 0), 0);
    // An integer is not widened on reading: the stored 1 gives the fallback 0.2, not 1.0.
    test_support::await(storage().setInt("glass_opacity", 1));
    EXPECT_EQ(storage().getDouble("glass_opacity", 0.2), 0.2);
    const QStringList messages = logMessages();
    EXPECT_TRUE(messages.contains("Failed to get int: theme_color"));
    EXPECT_TRUE(messages.contains("Failed to get double: glass_opacity"));
}

// There is no openStore() here. Without a store even a plain read logs a failure, while an absent
// key in an open store stays silent.
TEST_F(StorageServiceTest, BeforeInitializeReadsGiveDefaultsAndWritesFail) {
    EXPECT_EQ(storage().getInt("log_level", 3), 3);
    EXPECT_FALSE(test_support::await(storage().setBool("floating_navigation", true)));
    const QStringList messages = logMessages();
    EXPECT_TRUE(messages.contains("Failed to get int: log_level"));
    EXPECT_TRUE(messages.contains("Failed to save bool: floating_navigation"));
    EXPECT_TRUE(storage().exportValues().empty());
    // The setters answer false without a store, but an import throws, so its callers have to
    // handle an exception.
    EXPECT_THROW(test_support::await(storage().importValues(ordered_json{{"theme_mode", "dark"}})), std::exception);
}

TEST_F(StorageServiceTest, AFailedWriteAnswersFalseAndKeepsTheOldValue) {
    openStore();
    test_support::await(storage().setInt("motion_mode", 1));
    // A folder in the place of the file cannot be replaced by the new file.
    const QString path = PreferenceFile::defaultPath();
    // The file has to go first, since no folder can be made where a file stands.
    QFile::remove(path);
    QDir().mkpath(path);
    EXPECT_FALSE(test_support::await(storage().setInt("motion_mode", 2)));
    // The file no longer exists, so this 1 comes from memory: the refused 2 must not have replaced
    // it there.
    EXPECT_EQ(storage().getInt("motion_mode", 0), 1);
    EXPECT_TRUE(logMessages().contains("Failed to save int: motion_mode"));
}

TEST_F(StorageServiceTest, InitializeSetsTheLogLevelFromTheStoredPreference) {
    // Only an integer that names a level counts: 0 gives trace, 4 error and 5 fatal. 7 and -1 are
    // out of range, "0" and 1.0 are of another kind, and these all give warning, as does a store
    // without the key, which null stands for.
    const struct {
        ordered_json stored;
        LogLevel expected;
    } cases[] = {
        {nullptr, LogLevel::warning}, {0, LogLevel::trace},    {4, LogLevel::error},     {5, LogLevel::fatal},
        {7, LogLevel::warning},       {-1, LogLevel::warning}, {"0", LogLevel::warning}, {1.0, LogLevel::warning},
    };
    for (const auto& c : cases) {
        StorageService::setStore(nullptr);
        writeStoreFile(c.stored.is_null() ? ordered_json::object() : ordered_json{{"velk.log_level", c.stored}});
        // No case expects debug, so an initialize that left the level alone would fail in each
        // round.
        AppLogger::setCurrentLevel(LogLevel::debug);
        test_support::await(StorageService::initialize());
        EXPECT_EQ(AppLogger::currentLevel(), c.expected) << c.stored.dump();
    }
}

TEST_F(StorageServiceTest, AStoreThatIsNotAJsonObjectEndsInitialize) {
    // An empty array is valid JSON, so it is the kind of the root that is refused, not the syntax.
    writeStoreFile(ordered_json::array());
    EXPECT_THROW(test_support::await(StorageService::initialize()), PreferenceFile::Error);
    // Nested too deep for the copies and dumps to come: refused the same way, before parsing.
    const QString path = PreferenceFile::defaultPath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The brackets balance and the text is valid JSON, which leaves the depth as the only ground
    // for refusal.
    file.write(R"({"velk.x":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
    // Writes out what QFile still buffers; initialize opens the path anew and could otherwise find
    // a shortened file.
    file.close();
    try {
        test_support::await(StorageService::initialize());
        FAIL() << "a store nested 100,000 levels deep was opened";
    } catch (const PreferenceFile::Error& e) {
        // The exception type is shared with the other refusals, so the message has to show that
        // the depth was the cause.
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith("The JSON document is nested deeper than 64 levels"))
            << e.what();
    }
}

// A store far larger than the program writes is refused before it is read; one of many keys
// opens, each key keeping its place.
TEST_F(StorageServiceTest, AStoreOver8MbIsRefusedUnreadAndOneOfManyKeysOpens) {
    const QString path = PreferenceFile::defaultPath();
    QByteArray manyKeys = "{";
    // Key number i stands at position i, which is what lets the check at 12345 expect key_12345.
    // An entry takes at most 23 bytes, so the 50,000 come to about 1.15 million bytes, well under
    // the limit.
    for (int i = 0; i < 50000; ++i) {
        manyKeys += "\"velk.key_" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
    }
    manyKeys += "\"velk.theme_mode\":\"dark\"}";
    test_support::writeFile(path, manyKeys);
    test_support::await(StorageService::initialize());
    EXPECT_EQ(storage().getString("theme_mode"), QStringLiteral("dark"));
    // The 50,000 numbered keys and theme_mode, which comes last and so shows that the file was
    // read to its end. The names come back without the prefix.
    EXPECT_EQ(StorageService::store()->keys().size(), 50001);
    EXPECT_EQ(StorageService::store()->keys().at(12345), QStringLiteral("key_12345"));

    // The value alone is 8 × 1024 × 1024 = 8,388,608 bytes, and the 13 bytes around it take the
    // file just past the limit.
    test_support::writeFile(path, R"({"velk.x":")" + QByteArray(8 * 1024 * 1024, 'x') + "\"}");
    try {
        test_support::await(StorageService::initialize());
        FAIL() << "a store of more than 8 MB was opened";
    } catch (const PreferenceFile::Error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("more than Tavrane ever writes")) << e.what();
    }
}

TEST_F(StorageServiceTest, ExportCarriesOnlyStoredBackupKeysInBackupOrder) {
    openStore();
    // Absent keys are left out of an export, not filled in with their defaults.
    EXPECT_TRUE(storage().exportValues().empty());
    test_support::await(storage().setBool("floating_navigation", false));
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(storage().exportValues(), (ordered_json{{"floating_navigation", false}}));

    test_support::await(storage().setString("theme_variant", "vibrant"));     // not a backup key
    test_support::await(storage().setBool("language_setup_complete", true));  // not a backup key
    test_support::await(storage().setDouble("accessibility_text_scale", 1.0));
    test_support::await(storage().setString("theme_mode", "dark"));
    // theme_mode was written last but comes first: the backup list sets the order, not the
    // sequence of writes.
    EXPECT_EQ(storage().exportValues().dump(),
              R"({"theme_mode":"dark","floating_navigation":false,"accessibility_text_scale":1.0})");
}

TEST_F(StorageServiceTest, ImportWritesBackupKeysByTheirJsonKind) {
    openStore();
    // Keys outside the backup list are dropped without an error, whether the key table knows them
    // or not.
    test_support::await(storage().importValues(
        ordered_json::parse(R"({"theme_variant":"vibrant","language_setup_complete":true,"no_such_key":1})")));
    EXPECT_TRUE(StorageService::store()->keys().isEmpty());

    // Numbers keep the kind they are written in: 4.5 and 1e0 become floats, 4 an integer, even
    // though the table calls glass_opacity a real. A list of texts is stored, while null, an
    // object and a list holding a number are skipped and do not stop the rest.
    test_support::await(storage().importValues(ordered_json::parse(
        R"({"glass_blur":4.5,"glass_opacity":4,"glass_vibrancy":1e0,"app_locale":["fa"],"theme_mode":null,)"
        R"("motion_mode":{"a":1},"surface_style":[1],"accessibility_bold_text":true})")));
    // Looks at the stored JSON itself, because a typed read would answer a mismatch with its
    // fallback and hide the kind that was kept.
    const auto store = StorageService::store();
    EXPECT_TRUE(store->value("glass_blur")->is_number_float());
    EXPECT_TRUE(store->value("glass_opacity")->is_number_integer());
    EXPECT_TRUE(store->value("glass_vibrancy")->is_number_float());
    EXPECT_EQ(*store->value("app_locale"), ordered_json::array({"fa"}));
    EXPECT_FALSE(store->value("theme_mode"));
    EXPECT_FALSE(store->value("motion_mode"));
    EXPECT_FALSE(store->value("surface_style"));
    EXPECT_TRUE(storage().getBool("accessibility_bold_text", false));
    // The locale reader then finds a list where it expects a text and follows the system.
    EXPECT_EQ(storage().getString("app_locale"), std::nullopt);
    EXPECT_TRUE(logMessages().contains("Failed to get string: app_locale"));
    // Imports are not logged as saves.
    EXPECT_FALSE(logMessages().join('\n').contains("Saved"));
}
