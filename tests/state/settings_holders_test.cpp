// The settings holders over a real preference file and a real settings.json: what they read,
// the state-first order of their setters, how they store, and the faults they guard against
// (a late load over the user's change, a failed store reported as success, one write per
// change of a slider or text field).

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "services/storage/preference_file.h"
#include "services/storage/preference_keys.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/models/custom_preset.h"
#include "state/app_settings_holders.h"
#include "state/app_update_notifier.h"
#include "support/await.h"
#include "support/failed_open/failed_open.h"
#include "support/kept_log_level.h"
#include "support/qt_printing.h"
#include "support/temp_app_data.h"
#include "support/unopenable_file.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using nlohmann::ordered_json;
using test_support::await;
using test_support::waitUntil;

namespace {

// Gives each test its own preference file and settings.json below a temporary folder. Holders
// reach the preferences through the process-wide StorageService, so the fixture installs its store
// there and detaches it at the end. Tests seed and inspect both files directly, which lets them
// tell what a holder shows from what it has stored.
class SettingsHolders : public ::testing::Test {
protected:
    // The store has to be installed before a test creates a holder, because holders read through
    // StorageService::instance().
    void SetUp() override {
        await(AppLogger::initialize());
        // At trace level the messages that logCount() looks for are not filtered out.
        AppLogger::setCurrentLevel(LogLevel::trace);
        _store = PreferenceFile::open(_appData.path(u"prefs/shared_preferences.json"_s));
        StorageService::setStore(_store);
        await(_settingsFile.initialize());
    }

    // The storage service, the log, the language and the theme outlive the test, so each is put
    // back; otherwise the next test would start with this one's choices.
    void TearDown() override {
        StorageService::setStore(nullptr);
        AppLogger::close();
        LocalizationController::instance()->setOption(AppLocaleOption::english);
        ThemeController::instance()->setInputs({});
    }

    // Writes past the holders, so a holder that has already read its value learns of the change
    // only when it is told to reload.
    void put(const QString& key, const ordered_json& value) { _store->set(key, value); }
    std::optional<ordered_json> stored(const QString& key) const { return _store->value(key); }

    // Makes every later write of the preference store fail: its folder becomes a file.
    void breakPreferenceStore() {
        const QString folder = _appData.path(u"prefs"_s);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        // A plain file at the folder's path keeps the store from creating anything below it. The
        // folder has to go first, since a directory cannot be opened for writing. The handle
        // closes on return and the empty file stays.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    // Flushes first so that messages still buffered are counted. It matches the start of a message
    // because the stored value may follow the key. Earlier messages count too, so callers take the
    // difference between two calls.
    int logCount(const QString& message) {
        AppLogger::flush();
        int count = 0;
        for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
            count += entry.message().startsWith(message) ? 1 : 0;
        }
        return count;
    }

    // Reads the file itself and not the service, so a test sees what really reached the disk. If
    // the file cannot be opened the text is empty and parse() throws, which ends the test.
    ordered_json settingsJson() {
        QFile file(*_settingsFile.getSettingsFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ordered_json::parse(file.readAll().toStdString());
    }

    // Replaces the whole file, so keys missing from json are gone afterwards. A failed ASSERT
    // leaves this helper only; the calling test goes on.
    void writeSettingsJson(const ordered_json& json) {
        QFile file(*_settingsFile.getSettingsFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(json.dump(2)));
    }

    test_support::KeptLogLevel _logLevel;
    // Stands before the store and the settings service, so the temporary folder is made first and
    // removed after both are gone.
    TempAppData _appData;
    std::shared_ptr<PreferenceFile> _store;
    SettingsStorageService _settingsFile;
};

TEST_F(SettingsHolders, ChoicesReadWhatIsStoredOrTheirDefault) {
    struct Case {
        QString key;
        ordered_json value;  // null: nothing stored
        int expected;
    };
    // Names are matched with their case: "Dark" is not a known mode and reads as system, just as
    // an absent key does, while "darkAmoled" is recognised.
    const QList<Case> themeModes{{u"theme_mode"_s, "Dark", int(AppThemeMode::system)},
                                 {u"theme_mode"_s, "darkAmoled", int(AppThemeMode::darkAmoled)},
                                 {u"theme_mode"_s, nullptr, int(AppThemeMode::system)}};
    for (const Case& c : themeModes) {
        _store->clear();
        if (!c.value.is_null()) {
            put(c.key, c.value);
        }
        EXPECT_EQ(ThemeModeNotifier(StorageService::instance()).value(), c.expected) << c.value.dump();
    }
    // Colors are stored as numbers. 12 and -1 name no color and "3" is text, so all three read as
    // materialYou, whereas the 9 stored below is oceanSunset.
    for (const ordered_json& value : {ordered_json(12), ordered_json(-1), ordered_json("3")}) {
        put(u"theme_color"_s, value);
        EXPECT_EQ(ThemeColorNotifier(StorageService::instance()).themeColor(), AppThemeColor::materialYou)
            << value.dump();
    }
    put(u"theme_color"_s, 9);
    EXPECT_EQ(ThemeColorNotifier(StorageService::instance()).themeColor(), AppThemeColor::oceanSunset);
    put(u"theme_variant"_s, "monochrome");
    EXPECT_EQ(ThemeVariantNotifier(StorageService::instance()).themeVariant(), AppThemeVariant::monochrome);
    // Variants are stored by name, and the capital M is enough to make this one unknown.
    put(u"theme_variant"_s, "Monochrome");
    EXPECT_EQ(ThemeVariantNotifier(StorageService::instance()).themeVariant(), AppThemeVariant::defaultVariant);
    // No delete choice has the number 9, so the holder falls back to asking.
    put(u"delete_preference"_s, 9);
    EXPECT_EQ(DeletePreferenceNotifier(StorageService::instance()).preference(), DeletePreference::ask);
    put(u"windows_close_behavior"_s, 1);
    EXPECT_EQ(WindowsCloseBehaviorNotifier(StorageService::instance()).behavior(),
              WindowsCloseBehavior::minimizeToTray);

    // No stored log level: warning, and the log itself follows.
    AppLogger::setCurrentLevel(LogLevel::trace);
    // The holder has an effect beyond its own value: it moves the logger from trace to warning. A
    // test that counts messages after creating one has to mind that.
    EXPECT_EQ(LogLevelNotifier(StorageService::instance()).logLevel(), LogLevel::warning);
    EXPECT_EQ(AppLogger::currentLevel(), LogLevel::warning);
}

// Each holder passes its own default for a key it finds absent; the key table's default is the
// one a settings backup and the reset speak for. For every key a holder reads, an empty store and
// a store holding the table's default read the same.
TEST_F(SettingsHolders, AnAbsentKeyReadsAsTheKeyTablesDefault) {
    StorageService& storage = StorageService::instance();
    // Builds a new holder for each read, so the value comes from the store as it is now and not
    // from a holder that read it earlier.
    const auto appearance = [&storage] { return AppearanceSettingsNotifier(storage).settings(); };
    const auto updates = [&storage] {
        // The update source throws when asked for, so this also requires that reading the state
        // alone never needs a client.
        return AppUpdateNotifier([]() -> AppUpdateClient& { throw std::logic_error("no update source"); }, storage)
            .state();
    };
    // QVariant gives numbers, flags and enums one type to compare. A new preference key is covered
    // only once it has a reader here, under the exact name used in the key table.
    const std::map<std::string, std::function<QVariant()>> readers{
        {"theme_mode", [&] { return QVariant(ThemeModeNotifier(storage).value()); }},
        {"theme_color", [&] { return QVariant(ThemeColorNotifier(storage).value()); }},
        {"theme_variant", [&] { return QVariant(ThemeVariantNotifier(storage).value()); }},
        {"language_setup_complete", [&] { return QVariant(AppLocaleNotifier::isSetupComplete(storage)); }},
        {"log_level", [&] { return QVariant(LogLevelNotifier(storage).value()); }},
        {"delete_preference", [&] { return QVariant(DeletePreferenceNotifier(storage).value()); }},
        {"windows_close_behavior", [&] { return QVariant(WindowsCloseBehaviorNotifier(storage).value()); }},
        {"app_update_automatic_checks", [&] { return QVariant(updates().automaticChecks); }},
        {"app_update_background_downloads", [&] { return QVariant(updates().backgroundDownloads); }},
        {"glass_blur", [&] { return QVariant(appearance().glass().blur); }},
        {"glass_opacity", [&] { return QVariant(appearance().glass().opacity); }},
        {"glass_vibrancy", [&] { return QVariant(appearance().glass().vibrancy); }},
        {"glass_refraction", [&] { return QVariant(appearance().glass().refraction); }},
        {"glass_chromatic_aberration", [&] { return QVariant(appearance().glass().chromaticAberration); }},
        {"glass_depth_effect", [&] { return QVariant(appearance().glass().depthEffect); }},
        {"floating_navigation", [&] { return QVariant(appearance().floatingNavigation()); }},
        {"motion_mode", [&] { return QVariant(int(appearance().motionMode())); }},
        {"accessibility_text_scale", [&] { return QVariant(appearance().textScale()); }},
        {"accessibility_interface_scale", [&] { return QVariant(appearance().interfaceScale()); }},
        {"accessibility_bold_text", [&] { return QVariant(appearance().boldText()); }},
        {"accessibility_high_contrast", [&] { return QVariant(appearance().highContrast()); }},
        {"accessibility_larger_touch_targets", [&] { return QVariant(appearance().largerTouchTargets()); }},
        {"accessibility_reduce_transparency", [&] { return QVariant(appearance().reduceTransparency()); }},
    };
    for (const auto& [name, read] : readers) {
        const auto key = std::find_if(PreferenceKeys::all().cbegin(), PreferenceKeys::all().cend(),
                                      [&](const PreferenceKey& candidate) { return name == candidate.name; });
        // Stops the test at a name the table does not have, before key is dereferenced below.
        ASSERT_NE(key, PreferenceKeys::all().cend()) << name;
        _store->clear();
        // Read from an empty store first; then the table's default is stored and read again. If a
        // holder's own default differs from the table's, the two values differ and the message
        // names the key.
        const QVariant absent = read();
        put(QString::fromStdString(name), key->defaultValue);
        EXPECT_EQ(absent, read()) << name << " defaults to " << key->defaultValue.dump();
    }
}

TEST_F(SettingsHolders, SettersChangeStateFirstThenStore) {
    ThemeModeNotifier mode(StorageService::instance());
    EXPECT_EQ(mode.themeMode(), AppThemeMode::system);
    QSignalSpy changed(&mode, &ChoiceSettingNotifier::changed);
    std::optional<ordered_json> storedWhenChanged;
    // Looks into the store at the very moment of the signal. An empty result proves the order: the
    // state changes, watchers are told, and the write comes after that.
    QObject::connect(&mode, &ChoiceSettingNotifier::changed, [&] { storedWhenChanged = stored(u"theme_mode"_s); });
    EXPECT_TRUE(await(mode.setThemeMode(AppThemeMode::darkAmoled)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(storedWhenChanged.has_value()) << "watchers saw the new state before it was stored";
    EXPECT_EQ(stored(u"theme_mode"_s), ordered_json("darkAmoled"));

    ThemeColorNotifier color(StorageService::instance());
    EXPECT_TRUE(await(color.setThemeColor(AppThemeColor::aurora)));
    // The stored form differs by holder: the mode and the variant are kept as names, the color and
    // the log level as numbers, here 11 and 4.
    EXPECT_EQ(stored(u"theme_color"_s), ordered_json(11));
    ThemeVariantNotifier variant(StorageService::instance());
    EXPECT_TRUE(await(variant.setThemeVariant(AppThemeVariant::fidelity)));
    EXPECT_EQ(stored(u"theme_variant"_s), ordered_json("fidelity"));
    LogLevelNotifier level(StorageService::instance());
    EXPECT_TRUE(await(level.setLogLevel(LogLevel::error)));
    EXPECT_EQ(AppLogger::currentLevel(), LogLevel::error);
    EXPECT_EQ(stored(u"log_level"_s), ordered_json(4));
    // The holder has set the level for the whole process, so trace is restored before the test
    // ends.
    AppLogger::setCurrentLevel(LogLevel::trace);
}

TEST_F(SettingsHolders, AFailedStoreIsReportedAndTheNewStateStays) {
    ThemeModeNotifier mode(StorageService::instance());
    AppLocaleNotifier locale(StorageService::instance(), [] { return QStringList(); });
    // Reads the value while the store still works, so the failure below can come only from the
    // write.
    mode.value();
    breakPreferenceStore();
    QSignalSpy failed(&mode, &ChoiceSettingNotifier::storeFailed);
    EXPECT_FALSE(await(mode.setThemeMode(AppThemeMode::dark)));
    ASSERT_EQ(failed.count(), 1);
    // The signal carries the key that could not be stored.
    EXPECT_EQ(failed.at(0).at(0).toString(), u"theme_mode"_s);
    EXPECT_EQ(mode.themeMode(), AppThemeMode::dark);

    QSignalSpy localeFailed(&locale, &AppLocaleNotifier::storeFailed);
    // With true there are two keys to store, the language and the setup flag, yet the failure is
    // expected to be signalled once.
    EXPECT_FALSE(await(locale.setLocale(AppLocaleOption::german, true)));
    EXPECT_EQ(localeFailed.count(), 1);
    EXPECT_EQ(locale.option(), AppLocaleOption::german);
}

// QML may hand any number to `select`: one that names no choice changes neither the state, nor
// the store, nor what the holder drives (the log level).
TEST_F(SettingsHolders, AChoiceThatNamesNoValueChangesNothing) {
    ThemeModeNotifier mode(StorageService::instance());
    LogLevelNotifier level(StorageService::instance());
    EXPECT_TRUE(await(level.setLogLevel(LogLevel::info)));
    QSignalSpy modeChanged(&mode, &ChoiceSettingNotifier::changed);
    QSignalSpy levelChanged(&level, &ChoiceSettingNotifier::changed);
    for (const int value : {-1, 4, 6, 1000}) {
        mode.select(value);
        // 4 names no theme mode but is a log level, error, so the level holder gets 6 in its
        // place. Over the loop it receives -1, 6, 6 and 1000.
        level.select(value + (value == 4 ? 2 : 0));
        // A direct store of such a number is refused as well and reports false, so nothing depends
        // on select() having filtered it.
        EXPECT_FALSE(await(mode.store(value))) << value;
    }
    EXPECT_EQ(mode.themeMode(), AppThemeMode::system);
    EXPECT_FALSE(stored(u"theme_mode"_s).has_value());
    EXPECT_EQ(level.logLevel(), LogLevel::info);
    EXPECT_EQ(AppLogger::currentLevel(), LogLevel::info);
    EXPECT_EQ(stored(u"log_level"_s), ordered_json(int(LogLevel::info)));
    // The spies were created after the level was set to info, so a single signal from either
    // holder would show up in this sum.
    EXPECT_EQ(modeChanged.count() + levelChanged.count(), 0);
    AppLogger::setCurrentLevel(LogLevel::trace);
}

TEST_F(SettingsHolders, LocaleFromStoredCodeOrSystemLanguages) {
    struct Case {
        ordered_json stored;
        AppLocaleOption expected;
    };
    // Case, separator and region do not matter: "fa-IR" and "FA_ir" are both Persian. Blanks are
    // not trimmed, so " fa" is an unknown code and gives English. An empty or blank code counts as
    // none stored, and the system languages decide.
    for (const Case& c : {Case{"fa-IR", AppLocaleOption::persian}, Case{"FA_ir", AppLocaleOption::persian},
                          Case{" fa", AppLocaleOption::english}, Case{"", AppLocaleOption::german},
                          Case{"  ", AppLocaleOption::german}, Case{nullptr, AppLocaleOption::german}}) {
        _store->clear();
        if (!c.stored.is_null()) {
            put(u"app_locale"_s, c.stored);
        }
        // The first system language, pt-BR, has no match, so the search goes on to de-AT, which is
        // taken as German although its region differs.
        AppLocaleNotifier locale(StorageService::instance(), [] { return QStringList{u"pt-BR"_s, u"de-AT"_s}; });
        EXPECT_EQ(locale.option(), c.expected) << c.stored.dump();
    }
}

TEST_F(SettingsHolders, LocaleSetupFlagOnlyWhenAsked) {
    AppLocaleNotifier locale(StorageService::instance(), [] { return QStringList(); });
    EXPECT_FALSE(AppLocaleNotifier::isSetupComplete(StorageService::instance()));
    EXPECT_TRUE(await(locale.setLocale(AppLocaleOption::arabic, false)));
    EXPECT_EQ(stored(u"app_locale"_s), ordered_json("ar"));
    // Passing false leaves the flag absent; it is not stored as false. A language changed outside
    // the first setup therefore does not mark that setup as done.
    EXPECT_FALSE(stored(u"language_setup_complete"_s).has_value());
    EXPECT_TRUE(await(locale.setLocale(AppLocaleOption::chinese, true)));
    EXPECT_EQ(stored(u"app_locale"_s), ordered_json("zh"));
    EXPECT_TRUE(AppLocaleNotifier::isSetupComplete(StorageService::instance()));
}

TEST_F(SettingsHolders, AppearanceReadsClampedValues) {
    put(u"accessibility_text_scale"_s, 2.5);
    put(u"accessibility_interface_scale"_s, 1.5);
    put(u"surface_style"_s, 1);
    put(u"motion_mode"_s, 7);
    put(u"accessibility_bold_text"_s, true);
    put(u"glass_blur"_s, 9.0);
    AppearanceSettingsNotifier appearance(StorageService::instance());
    // Scales are pulled to the nearest limit and not replaced by their default: a text scale of
    // 2.5 becomes 1.6, an interface scale of 1.5 becomes 1.2, and a text scale of 0.5 further down
    // becomes 0.8.
    EXPECT_DOUBLE_EQ(appearance.textScale(), 1.6);
    EXPECT_DOUBLE_EQ(appearance.interfaceScale(), 1.2);
    EXPECT_EQ(appearance.settings().surfaceStyle(), AppSurfaceStyle::expressive);
    // A choice is not clamped the way a scale is: 7 names no motion mode and falls back to system,
    // not to the nearest mode.
    EXPECT_EQ(appearance.settings().motionMode(), AppMotionMode::system);
    EXPECT_TRUE(appearance.boldText());
    EXPECT_DOUBLE_EQ(appearance.settings().glass().blur, 9.0);

    put(u"accessibility_text_scale"_s, 0.5);
    EXPECT_DOUBLE_EQ(AppearanceSettingsNotifier(StorageService::instance()).textScale(), 0.8);
}

TEST_F(SettingsHolders, SliderBurstIsStoredOnceWithTheLastValue) {
    AppearanceSettingsNotifier appearance(StorageService::instance());
    appearance.setQuietPeriod(30ms);
    QSignalSpy changed(&appearance, &AppearanceSettingsNotifier::changed);
    // Taken before the first change, because reading the log awaits and so runs the event loop,
    // which could let the quiet period end in the middle of the burst.
    const int before = logCount(u"Saved double: accessibility_text_scale"_s);
    for (double scale : {1.1, 1.2, 1.3, 1.4}) {
        appearance.setTextScale(scale);
    }
    // Watchers follow each step of the slider at once; only the writing waits for the quiet
    // period.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_DOUBLE_EQ(appearance.textScale(), 1.4);
    // The last change's store completes once the burst is written.
    EXPECT_TRUE(await(appearance.update(appearance.settings().copyWith({.interfaceScale = 0.9}))));
    // Five changes came in, four of the text scale and one of the interface scale, and the text
    // scale is written once with its last value, 1.4.
    EXPECT_EQ(logCount(u"Saved double: accessibility_text_scale"_s) - before, 1);
    EXPECT_EQ(stored(u"accessibility_text_scale"_s), ordered_json(1.4));
    EXPECT_EQ(stored(u"accessibility_interface_scale"_s), ordered_json(0.9));
    // These settings were never touched: a burst stores the whole appearance with its current
    // values, not just the fields that changed. That is where the 16 keys in the store come from.
    EXPECT_EQ(stored(u"liquid_glass_enabled"_s), ordered_json(false));
    EXPECT_EQ(stored(u"surface_style"_s), ordered_json(0));
    EXPECT_EQ(stored(u"glass_opacity"_s), ordered_json(0.2));
    EXPECT_EQ(_store->keys().size(), 16);
}

TEST_F(SettingsHolders, YtDlpSettingsWithoutStoredOptionsStayAtDefault) {
    // The file exists and can be read but has no options in it, which is a successful load of
    // nothing and differs from a load that failed.
    writeSettingsJson({{"other", 1}});
    YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
    EXPECT_EQ(holder.settings().toJson(), CustomPreset::defaultPreset().settings().toJson());
    await(holder.loaded());
    EXPECT_EQ(holder.settings().toJson(), CustomPreset::defaultPreset().settings().toJson());
    // With no stored options there was nothing to migrate, so the marker is not set either.
    EXPECT_FALSE(stored(u"subtitle_defaults_migrated_v4"_s).has_value());
}

TEST_F(SettingsHolders, YtDlpSubtitleMigrationRunsOnce) {
    // The blanks and capitals in " EN,fa " do not hide the value from the migration, which turns
    // it into "all" and switches automatic subtitles on.
    const ordered_json options =
        YtDlpSettings().copyWith({.autoSubtitles = false, .subtitleLanguages = u" EN,fa "_s}).toJson();
    writeSettingsJson({{"ytdlp_settings", options}});
    YtDlpSettingsNotifier first(StorageService::instance(), _settingsFile);
    first.settings();
    await(first.loaded());
    EXPECT_EQ(first.settings().subtitleLanguages(), u"all"_s);
    EXPECT_TRUE(first.settings().autoSubtitles());
    EXPECT_EQ(stored(u"subtitle_defaults_migrated_v4"_s), ordered_json(true));

    YtDlpSettingsNotifier second(StorageService::instance(), _settingsFile);
    second.settings();
    await(second.loaded());
    // The marker keeps the second holder from migrating again. That it still reads " EN,fa " also
    // shows that the first holder changed the options it held and set the marker, but did not
    // write settings.json.
    EXPECT_EQ(second.settings().subtitleLanguages(), u" EN,fa "_s);
}

TEST_F(SettingsHolders, ALateLoadNeverOverwritesTheUsersChange) {
    writeSettingsJson({{"ytdlp_settings", YtDlpSettings().copyWith({.retries = 3}).toJson()}});
    YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
    holder.setQuietPeriod(0ms);
    holder.settings();  // starts the load
    // Made before the event loop has run the load, so the copy rests on the defaults. The task is
    // kept and awaited after the load, which puts the late result between the change and its
    // check.
    auto change = holder.updateSettings(holder.settings().copyWith({.proxy = u"socks5://127.0.0.1:1080"_s}));
    await(holder.loaded());
    EXPECT_TRUE(await(std::move(change)));
    EXPECT_EQ(holder.settings().proxy(), u"socks5://127.0.0.1:1080"_s);
    // The stored 3 is not merged in: the load gives way as a whole, and the options stay the
    // defaults plus the new proxy.
    EXPECT_EQ(holder.settings().retries(), CustomPreset::defaultPreset().settings().retries());
    EXPECT_EQ(settingsJson()["ytdlp_settings"]["proxy"], "socks5://127.0.0.1:1080");
}

// The stored options could not be read when the holder loaded them (the file is there): the
// defaults it shows meanwhile are never written over them, so a change of one option cannot
// leave the user with that one and the defaults. The change is reported unsaved.
TEST_F(SettingsHolders, AnUnreadLoadNeverWritesTheDefaultsOverTheStoredOptions) {
    writeSettingsJson({{"ytdlp_settings", YtDlpSettings().copyWith({.proxy = u"socks5://127.0.0.1:9"_s}).toJson()}});
    const QString file = *_settingsFile.getSettingsFilePath();
    const ordered_json stored = settingsJson();
    for (const test_support::UnopenableFile& c : test_support::unopenableFiles()) {
        SCOPED_TRACE(c.what);
        YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
        holder.setQuietPeriod(0ms);
        {
            // The obstacle lasts as long as this object. It needs a name, because a temporary
            // would be gone before the load starts.
            const auto prevented = c.prevent(file);
            await(holder.loaded());
        }
        EXPECT_TRUE(holder.settings().proxy().isEmpty());
        QSignalSpy failed(&holder, &YtDlpSettingsNotifier::saveFailed);
        // The file can be opened again by now, and the save is refused all the same: what counts
        // is that this holder has never read the stored options.
        EXPECT_FALSE(await(holder.updateSettings(holder.settings().copyWith({.rateLimit = u"1M"_s}))));
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(settingsJson(), stored);
        // A refused save must not leave a partly written copy next to settings.json either.
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList({u"settings.json.*"_s}, QDir::Files), QStringList());

        holder.reload();  // a later load that reads them
        await(holder.loaded());
        EXPECT_EQ(holder.settings().proxy(), u"socks5://127.0.0.1:9"_s);
        EXPECT_TRUE(await(holder.updateSettings(holder.settings().copyWith({.rateLimit = u"1M"_s}))));
        EXPECT_EQ(settingsJson()["ytdlp_settings"]["proxy"], "socks5://127.0.0.1:9");
        // Puts the original options back, so the next way of blocking the file starts from the
        // same contents.
        writeSettingsJson(stored);
    }
}

// A later read of the stored options that fails (after an import, say) keeps the options the
// holder had, on screen and for downloads; a download asks for them once more, and so takes what
// the file holds as soon as it can be read again.
TEST_F(SettingsHolders, AReadThatFailsKeepsTheOptionsTheHolderHad) {
    const YtDlpSettings users = YtDlpSettings().copyWith({.rateLimit = u"2M"_s, .proxy = u"http://127.0.0.1:9"_s});
    writeSettingsJson({{"ytdlp_settings", users.toJson()}});
    const QString file = *_settingsFile.getSettingsFilePath();
    for (const test_support::UnopenableFile& c : test_support::unopenableFiles()) {
        SCOPED_TRACE(c.what);
        YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
        // This first read succeeds, which is what sets this case apart from a holder that has only
        // defaults: from here on it has options of the user to fall back on.
        await(holder.loaded());
        ASSERT_EQ(holder.settings().proxy(), users.proxy());
        {
            const auto prevented = c.prevent(file);
            holder.reload();
            await(holder.loaded());
            EXPECT_EQ(holder.settings().proxy(), users.proxy());
            EXPECT_EQ(holder.settings().rateLimit(), users.rateLimit());
            // The request tries the file again, fails, and hands out the options held, 2M and the
            // proxy, instead of refusing the run.
            const std::optional<YtDlpSettings> run = await(holder.settingsForRun());
            ASSERT_TRUE(run.has_value()) << "the options held are the user's";
            EXPECT_EQ(run->proxy(), users.proxy());
            EXPECT_EQ(run->rateLimit(), users.rateLimit());
        }
        // The rate limit is changed to 5M so that a fresh read can be told from the 2M the holder
        // still has.
        writeSettingsJson({{"ytdlp_settings", users.copyWith({.rateLimit = u"5M"_s}).toJson()}});
        EXPECT_EQ(await(holder.settingsForRun())->rateLimit(), u"5M"_s) << "read again once it can be";
        // The read made for a run also updates what the holder shows, so the screen and the
        // download agree.
        EXPECT_EQ(holder.settings().rateLimit(), u"5M"_s);
        writeSettingsJson({{"ytdlp_settings", users.toJson()}});
    }
}

// No read of the stored options has gone through yet: the defaults the holder shows stand in for
// options it does not know, and no download runs on them. A download asks again, so the first
// one after the file can be read runs on the user's options.
TEST_F(SettingsHolders, NothingRunsOnDefaultsThatStandInForUnreadOptions) {
    writeSettingsJson({{"ytdlp_settings", YtDlpSettings().copyWith({.proxy = u"http://127.0.0.1:9"_s}).toJson()}});
    const QString file = *_settingsFile.getSettingsFilePath();
    for (const test_support::UnopenableFile& c : test_support::unopenableFiles()) {
        SCOPED_TRACE(c.what);
        YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
        {
            const auto prevented = c.prevent(file);
            await(holder.loaded());
            EXPECT_TRUE(holder.settings().proxy().isEmpty());
            // An empty result means that the run must not start. It is kept apart from default
            // options, which would look like a valid answer and drop the user's proxy.
            EXPECT_FALSE(await(holder.settingsForRun()).has_value());
        }
        // No reload() is needed in between: asking for a run's options is itself what reads the
        // file again.
        const std::optional<YtDlpSettings> run = await(holder.settingsForRun());
        ASSERT_TRUE(run.has_value());
        EXPECT_EQ(run->proxy(), u"http://127.0.0.1:9"_s);
        EXPECT_EQ(holder.settings().proxy(), u"http://127.0.0.1:9"_s);
    }
}

// The check of whether settings.json is there fails (access or stat: an I/O error, no memory, too
// many links): the stored options are unknown, not absent. When the holder reads them, no run
// gets the defaults, and the user is told which file and why; when a change is saved, the file
// is not replaced by the options alone. The file, other keys included, stays byte for byte.
TEST_F(SettingsHolders, AFileThatCannotBeCheckedIsNeverTakenForNoOptions) {
    const YtDlpSettings users = YtDlpSettings().copyWith({.rateLimit = u"2M"_s, .proxy = u"http://127.0.0.1:9"_s});
    // The extra key stands for settings that do not belong to these options. A save that took the
    // file for missing would write the options alone and lose it.
    writeSettingsJson({{"window", 3}, {"ytdlp_settings", users.toJson()}});
    const QString file = *_settingsFile.getSettingsFilePath();
    const ordered_json stored = settingsJson();
    // None of these errors says that the file is missing, so none may be read as "no options
    // stored".
    for (const int error : {EIO, ENOMEM, ELOOP}) {
        SCOPED_TRACE(std::strerror(error));
        YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
        // This holder reads the options before the check starts to fail. Its save is thus refused
        // because of the check made while saving, whereas the other holder is refused because it
        // never read anything.
        YtDlpSettingsNotifier readEarlier(StorageService::instance(), _settingsFile);
        holder.setQuietPeriod(0ms);
        readEarlier.setQuietPeriod(0ms);
        await(readEarlier.loaded());
        {
            const test_support::FailedCheck failing(file, error, 1, test_support::FailedCheck::Lasting::yes);
            await(holder.loaded());
            EXPECT_FALSE(await(holder.settingsForRun()).has_value());
            // The text starts with the general notice on a line of its own and ends with the
            // system's reason for the error just set, so the user learns both the file and the
            // cause.
            const QString told = holder.unreadSettingsMessage();
            EXPECT_TRUE(told.startsWith(YtDlpSettingsNotifier::unreadSettingsNotice() + u'\n')) << told;
            EXPECT_TRUE(
                told.endsWith(u"\nCannot check settings.json: "_s + QString::fromLocal8Bit(std::strerror(error))))
                << told;
            // Both saves are tried while the check still fails, one by a holder without the user's
            // options and one by a holder that has them.
            EXPECT_FALSE(await(holder.updateSettings(holder.settings().copyWith({.rateLimit = u"1M"_s}))));
            EXPECT_FALSE(await(readEarlier.updateSettings(readEarlier.settings().copyWith({.retries = 7}))));
        }
        EXPECT_EQ(settingsJson(), stored);
        const std::optional<YtDlpSettings> run = await(holder.settingsForRun());
        ASSERT_TRUE(run.has_value()) << "read again once it can be checked";
        EXPECT_EQ(run->proxy(), users.proxy());
        EXPECT_EQ(run->rateLimit(), users.rateLimit());
    }
}

// After a read that failed, a run asks for the options, so the holder reads the file again; the
// user changes an option before that read runs. The read gives way to the change, which was made
// on the defaults standing in for the options: neither the run nor the change's save may rest on
// them. The run is refused and the stored proxy and rate limit stay; asked again, the run has them.
TEST_F(SettingsHolders, AChangeBeforeTheReadAgainRunsLeavesTheOptionsUnread) {
    const YtDlpSettings users = YtDlpSettings().copyWith({.rateLimit = u"2M"_s, .proxy = u"http://127.0.0.1:9"_s});
    writeSettingsJson({{"ytdlp_settings", users.toJson()}});
    const QString file = *_settingsFile.getSettingsFilePath();
    const ordered_json stored = settingsJson();
    YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
    holder.setQuietPeriod(0ms);
    {
        // Only the first load meets the unreadable file. Everything after this block works on a
        // readable one, so the refusals below come from the order of events and not from the disk.
        const test_support::UnreadableFile unreadable(file);
        await(holder.loaded());
    }
    QSignalSpy failed(&holder, &YtDlpSettingsNotifier::saveFailed);
    // The run starts the read again, which waits for the event loop; the change comes first.
    auto run = holder.settingsForRun();
    // The copy is taken from the defaults the holder shows at this point, with 7 retries added.
    // Saving it would replace the stored proxy and rate limit.
    auto change = holder.updateSettings(holder.settings().copyWith({.retries = 7}));
    // Awaiting the run is what lets the event loop go on, so the read starts only after the change
    // has been made.
    EXPECT_FALSE(await(std::move(run)).has_value());
    EXPECT_FALSE(await(std::move(change)));
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(settingsJson(), stored);

    // With no change in its way this time, the read goes through and the run gets the stored proxy
    // and rate limit.
    const std::optional<YtDlpSettings> again = await(holder.settingsForRun());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->proxy(), users.proxy());
    EXPECT_EQ(again->rateLimit(), users.rateLimit());
}

TEST_F(SettingsHolders, AWaitForTheLoadEndsQuietlyWhenTheHolderGoesFirst) {
    writeSettingsJson({{"ytdlp_settings", YtDlpSettings().copyWith({.retries = 3}).toJson()}});
    auto holder = std::make_unique<YtDlpSettingsNotifier>(StorageService::instance(), _settingsFile);
    bool waitEnded = false;
    // The lambda captures nothing and takes what it needs as parameters, which are kept in the
    // coroutine's own frame. After the wait it sets the flag only and does not touch the holder,
    // which no longer exists by then.
    const auto waitForLoad = [](YtDlpSettingsNotifier* holder, bool& ended) -> QCoro::Task<> {
        co_await holder->loaded();
        ended = true;
    };
    // The coroutine runs up to its wait for the load and stops there, with the holder still alive.
    auto waiting = waitForLoad(holder.get(), waitEnded);
    holder.reset();  // the program ends before the stored settings have been read
    // The wait has to end even though the load can no longer deliver anything; a coroutine left
    // suspended would run into the timeout here.
    EXPECT_TRUE(waitUntil([&] { return waitEnded; }));
}

TEST_F(SettingsHolders, PresetsTakeTransportValuesOnly) {
    YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
    holder.setQuietPeriod(0ms);
    await(holder.loaded());
    // The download path is the user's own, so it serves to show what a preset must leave alone.
    EXPECT_TRUE(await(holder.updateSettings(holder.settings().copyWith({.downloadPath = u"/media/videos"_s}))));
    EXPECT_TRUE(await(holder.loadPreset(u"speed"_s)));
    const YtDlpSettings speed = CustomPreset::speedPreset().settings();
    EXPECT_EQ(holder.settings().preset(), u"speed"_s);
    EXPECT_EQ(holder.settings().downloadPath(), u"/media/videos"_s);
    EXPECT_EQ(holder.settings().concurrentFragments(), speed.concurrentFragments());
    EXPECT_EQ(holder.settings().httpChunkSize(), speed.httpChunkSize());
    EXPECT_FALSE(holder.settings().useAria2c());

    // No preset has this name. The name is kept and stored, but the transport values come from the
    // default preset, so the fragments set by "speed" do not linger.
    EXPECT_TRUE(await(holder.loadPreset(u"mine"_s)));
    EXPECT_EQ(holder.settings().preset(), u"mine"_s);
    EXPECT_EQ(holder.settings().concurrentFragments(), CustomPreset::defaultPreset().settings().concurrentFragments());
    EXPECT_EQ(settingsJson()["ytdlp_settings"]["preset"], "mine");

    // The save succeeds although the value asked for is not taken: useAria2c comes out as false
    // both in the holder and in the file.
    EXPECT_TRUE(await(holder.updateSettings(holder.settings().copyWith({.useAria2c = true}))));
    EXPECT_FALSE(holder.settings().useAria2c());
    EXPECT_EQ(settingsJson()["ytdlp_settings"]["useAria2c"], false);
}

TEST_F(SettingsHolders, TypingIsStoredOnceAndAFailedSaveIsReported) {
    YtDlpSettingsNotifier holder(StorageService::instance(), _settingsFile);
    holder.setQuietPeriod(30ms);
    await(holder.loaded());
    const int before = logCount(u"Settings saved successfully"_s);
    // The tasks are collected and not awaited one by one; awaiting each would let its quiet period
    // pass and lead to three writes. Each change also builds on the one before it.
    std::vector<QCoro::Task<bool>> typing;
    for (const QString& proxy : {u"s"_s, u"so"_s, u"socks5://127.0.0.1:9"_s}) {
        typing.push_back(holder.updateSettings(holder.settings().copyWith({.proxy = proxy})));
    }
    for (QCoro::Task<bool>& task : typing) {
        // A change that was overtaken by a later one still reports true, because the single write
        // that ends the burst covers it.
        EXPECT_TRUE(await(std::move(task)));
    }
    EXPECT_EQ(logCount(u"Settings saved successfully"_s) - before, 1);
    EXPECT_EQ(settingsJson()["ytdlp_settings"]["proxy"], "socks5://127.0.0.1:9");

    // The settings folder (the log's too) becomes a file: the save fails and says so.
    const QString folder = QFileInfo(*_settingsFile.getSettingsFilePath()).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    QSignalSpy failed(&holder, &YtDlpSettingsNotifier::saveFailed);
    EXPECT_FALSE(await(holder.updateSettings(holder.settings().copyWith({.retries = 4}))));
    EXPECT_EQ(failed.count(), 1);
    // A failed save does not roll the state back: the 4 stays, and the signal is how others learn
    // that it is not stored.
    EXPECT_EQ(holder.settings().retries(), 4);
}

TEST_F(SettingsHolders, HoldersDriveTheThemeAndTheLanguage) {
    put(u"app_locale"_s, "fa");
    put(u"theme_mode"_s, "dark");
    AppSettingsHolders holders(StorageService::instance(), _settingsFile);
    // Binding applies the values stored above at once, with no change needed first, and later
    // changes of the holders reach the controllers the same way.
    holders.bindInterface();
    EXPECT_EQ(LocalizationController::instance()->option(), AppLocaleOption::persian);
    EXPECT_EQ(ThemeController::instance()->inputs().mode, AppThemeMode::dark);
    // The font depends on the language and not on a theme setting: Persian brings Vazirmatn, and
    // the switch to English below brings Roboto.
    EXPECT_EQ(ThemeController::instance()->fontFamily(), u"Vazirmatn"_s);
    EXPECT_TRUE(ThemeController::instance()->isDark());

    EXPECT_TRUE(await(holders.themeColor()->setThemeColor(AppThemeColor::red)));
    EXPECT_EQ(ThemeController::instance()->inputs().color, AppThemeColor::red);
    EXPECT_TRUE(await(holders.appLocale()->setLocale(AppLocaleOption::english, true)));
    EXPECT_EQ(LocalizationController::instance()->option(), AppLocaleOption::english);
    EXPECT_EQ(ThemeController::instance()->fontFamily(), u"Roboto"_s);

    // Written past the holder, which goes on showing dark until reloadAll() makes it read the
    // store again.
    put(u"theme_mode"_s, "light");
    holders.reloadAll();
    EXPECT_FALSE(ThemeController::instance()->isDark());
    // Waits for the read of the stored options, so that it has ended before the holders go out of
    // scope.
    await(holders.ytDlpSettings()->loaded());
}

TEST_F(SettingsHolders, FlushStoresWhatWaitsForAQuietMomentAtOnce) {
    AppSettingsHolders holders(StorageService::instance(), _settingsFile);
    // Quiet periods far longer than the test: only the flush can store the changes.
    holders.appearanceSettings()->setQuietPeriod(1h);
    holders.ytDlpSettings()->setQuietPeriod(1h);
    // The options have to be read first, because a change made on unread options would be refused
    // and not stored by the flush.
    await(holders.ytDlpSettings()->loaded());
    EXPECT_FALSE(holders.hasPendingWrites());
    EXPECT_TRUE(await(holders.flush(), 1s)) << "nothing pending: nothing to wait for";

    holders.appearanceSettings()->setTextScale(1.3);
    // The task is kept so that the flush finds the change still waiting; its own result is checked
    // at the very end.
    auto typed = holders.ytDlpSettings()->updateSettings(
        holders.ytDlpSettings()->settings().copyWith({.proxy = u"socks5://127.0.0.1:7"_s}));
    EXPECT_TRUE(holders.hasPendingWrites());
    EXPECT_FALSE(stored(u"accessibility_text_scale"_s).has_value());

    // Five seconds are far below the hour of quiet, so a result within that time can only come
    // from the flush. It covers both places, the preference store and settings.json.
    EXPECT_TRUE(await(holders.flush(), 5s));
    EXPECT_EQ(stored(u"accessibility_text_scale"_s), ordered_json(1.3));
    EXPECT_EQ(settingsJson()["ytdlp_settings"]["proxy"], "socks5://127.0.0.1:7");
    EXPECT_FALSE(holders.hasPendingWrites());
    // The change's own store learns that its write has landed.
    EXPECT_TRUE(await(std::move(typed), 1s));
}

}  // namespace
