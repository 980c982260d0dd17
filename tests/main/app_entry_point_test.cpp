// The program's start-up as a user meets it, on real services in a temporary data folder: the
// window is prepared and shown, its first frame already in the stored theme, a first run leads
// through the language choice to the main interface with the choice stored, and a preference
// store that cannot be opened leaves a window that says so instead of an empty one.

#include "main/startup/app_entry_point.h"
#include "qml_harness.h"

#include "core/theme/app_theme.h"
#include "core/theme/theme_controller.h"
#include "core/utils/app_assets.h"
#include "main/startup/first_frame_look.h"
#include "services/database/database_service.h"
#include "services/storage/preference_file.h"
#include "services/storage/preference_keys.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/license_registry.h"
#include "support/await.h"
#include "support/failed_open/failed_open.h"
#include "support/qt_printing.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/unopenable_file.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;

namespace {

// The item of that name among everything the window shows.
QQuickItem* findIn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findIn(child, name)) {
            return found;
        }
    }
    return nullptr;
}

QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    return findIn(window->contentItem(), name);
}

void click(QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

class AppEntryPointTest : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

    // Ends what start() began, as the program's end does.
    void stop() {
        _entry.reset();
        await(DatabaseService::instance().close());
        StorageService::setStore(nullptr);
        AppLogger::close();
        LicenseRegistry::reset();
    }

    // Runs the entry routine as the program does and waits until it has finished.
    AppEntryPoint* start() {
        _entry = _harness.create(u"AppEntryPoint {}"_s);
        auto* entry = qobject_cast<AppEntryPoint*>(_entry.get());
        EXPECT_NE(entry, nullptr) << _harness.warnings().join(u'\n');
        if (entry) {
            EXPECT_TRUE(waitUntil([&] { return entry->stage() != AppEntryPoint::Stage::opening; }));
        }
        return entry;
    }

    TempAppData _appData;
    QmlHarness _harness;
    std::unique_ptr<QObject> _entry;
};

TEST_F(AppEntryPointTest, AFirstRunLeadsThroughTheLanguageChoiceToTheMainInterface) {
    AppEntryPoint* entry = start();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->stage(), AppEntryPoint::Stage::running);
    QQuickWindow* window = entry->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), u"Tavrane"_s);
    EXPECT_EQ(window->size(), QSize(1120, 760));
    EXPECT_EQ(window->minimumSize(), QSize(360, 600));

    QQuickItem* continueButton = findItem(window, u"languageContinue"_s);
    ASSERT_NE(continueButton, nullptr) << "the first run opens on the language choice";
    EXPECT_FALSE(StorageService::instance().getBool(preferenceKey(PreferenceKeys::languageSetupComplete), false));
    click(continueButton);
    ASSERT_TRUE(waitUntil([&] { return findItem(window, u"mainScaffold"_s) != nullptr; }));
    EXPECT_TRUE(StorageService::instance().getBool(preferenceKey(PreferenceKeys::languageSetupComplete), false));
    EXPECT_EQ(findItem(window, u"languageContinue"_s), nullptr);
    EXPECT_TRUE(_harness.warnings().isEmpty()) << _harness.warnings().join(u'\n');
}

// The licence of the shipped YouTube.js script is there for whoever reads the licences, read
// from its asset at that moment.
TEST_F(AppEntryPointTest, TheYouTubeJsLicenseIsRegisteredFromItsAsset) {
    ASSERT_NE(start(), nullptr);
    const QList<LicenseRegistry::Entry> licenses = LicenseRegistry::licenses();
    ASSERT_EQ(licenses.size(), 1);
    EXPECT_EQ(licenses[0].packages, QStringList{u"youtubei.js"_s});
    QFile asset(QDir(AppAssets::dataFolder()).filePath(u"assets/runtime/YOUTUBEJS_LICENSES.txt"_s));
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    EXPECT_EQ(licenses[0].paragraphs,
              LicenseRegistry::entryWithLineBreaks({}, QString::fromUtf8(asset.readAll())).paragraphs);
    EXPECT_FALSE(licenses[0].paragraphs.isEmpty());
}

TEST_F(AppEntryPointTest, TheWindowIsShownTransparentAndBecomesOpaqueWithItsFirstFrame) {
    _entry = _harness.create(u"AppEntryPoint {}"_s);
    auto* entry = qobject_cast<AppEntryPoint*>(_entry.get());
    ASSERT_NE(entry, nullptr) << _harness.warnings().join(u'\n');
    QQuickWindow* window = entry->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible()) << "the window is shown at once";
    EXPECT_EQ(window->opacity(), 0.0) << "nothing of the window may be seen before its first frame";
    bool swapped = false;
    bool dataOpenAtFirstFrame = true;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!swapped) {
            dataOpenAtFirstFrame = StorageService::store() != nullptr;
        }
        swapped = true;
    });
    ASSERT_TRUE(waitUntil([&] { return window->opacity() == 1.0; }));
    EXPECT_TRUE(swapped) << "the window became opaque before a frame was drawn";
    EXPECT_FALSE(dataOpenAtFirstFrame) << "the shown window waited for the local data before its first frame";
    EXPECT_TRUE(waitUntil([&] { return entry->stage() != AppEntryPoint::Stage::opening; }));
}

TEST_F(AppEntryPointTest, TheFirstFrameIsDrawnInTheStoredTheme) {
    const auto store = PreferenceFile::open(PreferenceFile::defaultPath());
    store->set(preferenceKey(PreferenceKeys::themeMode), "dark");
    store->set(preferenceKey(PreferenceKeys::themeColor), int(AppThemeColor::green));
    store->set(preferenceKey(PreferenceKeys::themeVariant), "vibrant");
    _entry = _harness.create(u"AppEntryPoint {}"_s);
    auto* entry = qobject_cast<AppEntryPoint*>(_entry.get());
    ASSERT_NE(entry, nullptr) << _harness.warnings().join(u'\n');
    QQuickWindow* window = entry->window();
    QImage firstFrame;
    ThemeInputs drawnWith;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (firstFrame.isNull()) {
            drawnWith = ThemeController::instance()->inputs();
            firstFrame = window->grabWindow();
        }
    });
    ASSERT_TRUE(waitUntil([&] { return !firstFrame.isNull(); }));
    EXPECT_EQ(drawnWith.mode, AppThemeMode::dark);
    EXPECT_EQ(drawnWith.color, AppThemeColor::green);
    EXPECT_EQ(drawnWith.variant, AppThemeVariant::vibrant);
    const QColor dark =
        AppTheme::darkTheme(AppThemeColor::green, {}, QString(), AppThemeVariant::vibrant).scaffoldBackground;
    // The middle of the window, where only the frame's surface lies until the interface starts.
    EXPECT_EQ(firstFrame.pixelColor(firstFrame.width() / 2, firstFrame.height() / 2).rgb(), dark.rgb());
    const QString folder = QStringLiteral(TAVRANE_BINARY_DIR "/test-output");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(firstFrame.save(folder + u"/startup-first-frame-dark.png"_s));
    EXPECT_TRUE(waitUntil([&] { return entry->stage() != AppEntryPoint::Stage::opening; }));
}

TEST(FirstFrameLook, TakesOnlyWhatTheStoreItselfWouldRead) {
    TempAppData appData;
    const QString path = appData.path(u"prefs.json"_s);
    const auto lookOf = [&](const QByteArray& content) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        return first_frame_look::read(path);
    };
    const ThemeInputs defaults;
    EXPECT_EQ(first_frame_look::read(appData.path(u"missing.json"_s)), defaults);
    EXPECT_EQ(lookOf(R"({"velk.theme_mode": "darkAmoled", "velk.theme_color": 9})").mode, AppThemeMode::darkAmoled);
    EXPECT_EQ(lookOf(R"({"velk.theme_mode": "darkAmoled", "velk.theme_color": 9})").color, AppThemeColor::oceanSunset);
    for (const QByteArray& unusable : {
             QByteArray(R"({"velk.theme_mode": 1, "velk.theme_color": "2", "velk.theme_variant": ["vibrant"]})"),
             QByteArray(R"({"velk.theme_mode": "Dark", "velk.theme_color": 12, "velk.theme_variant": "Vibrant"})"),
             QByteArray(R"({"velk.theme_mode": "dark", "velk.theme_color": 2.0)"),  // cut short
             QByteArray(R"(["velk.theme_mode", "dark"])"),
             QByteArray(R"({"velk.theme_mode": "dark", "padding": ")") + QByteArray(70 * 1024, 'x') + "\"}",
         }) {
        EXPECT_EQ(lookOf(unusable), defaults) << unusable.left(80).toStdString();
    }
}

TEST_F(AppEntryPointTest, ARunAfterTheLanguageChoiceGoesStraightToTheMainInterface) {
    const auto store = PreferenceFile::open(PreferenceFile::defaultPath());
    store->set(preferenceKey(PreferenceKeys::languageSetupComplete), true);
    AppEntryPoint* entry = start();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(waitUntil([&] { return findItem(entry->window(), u"mainScaffold"_s) != nullptr; }));
    EXPECT_EQ(findItem(entry->window(), u"languageContinue"_s), nullptr);
    // The page compiled ahead is the one the interface opens on (read from an item its file declares).
    QQuickItem* inHome = findItem(entry->window(), u"historyButton"_s);
    ASSERT_NE(inHome, nullptr);
    EXPECT_EQ(qmlContext(inHome)->baseUrl().toString(), entry->window()->property("homePageSource").toUrl().toString());
    // The window opens wide: the rail shows, and the narrow layouts' bars have made nothing yet.
    EXPECT_NE(findItem(entry->window(), u"railDestination0"_s), nullptr);
    EXPECT_EQ(findItem(entry->window(), u"barDestination0"_s), nullptr);
}

TEST_F(AppEntryPointTest, APreferenceStoreThatCannotBeOpenedIsReportedInTheShownWindow) {
    // A folder where the preference file belongs.
    ASSERT_TRUE(QDir().mkpath(PreferenceFile::defaultPath()));
    AppEntryPoint* entry = start();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->stage(), AppEntryPoint::Stage::failed);
    QQuickWindow* window = entry->window();
    EXPECT_TRUE(window->isVisible());
    QQuickItem* title = findItem(window, u"failureTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), u"Tavrane could not open its preference store."_s);
    const QString logLine = findItem(window, u"logFileLine"_s)->property("text").toString();
    EXPECT_TRUE(logLine.contains(*await(AppLogger::getLogFilePath()))) << logLine;
    EXPECT_NE(findItem(window, u"quitButton"_s), nullptr);
    EXPECT_EQ(findItem(window, u"languageContinue"_s), nullptr) << "nothing of the interface starts";
}

// A presets file that is there but that the user may not read: the start ends with a window that
// says so, rather than showing no presets as the user's and writing them over the file at the
// first change. The file stays as it was.
TEST_F(AppEntryPointTest, APresetsFileThatCannotBeReadIsReportedInTheShownWindow) {
    // A store of this start alone: the process-wide one may have been opened by another test.
    PresetsStorageService presets;
    PresetsStorageService::setInstance(&presets);
    const auto processWideAgain = qScopeGuard([this] {
        stop();
        PresetsStorageService::setInstance(nullptr);
    });
    const QString path = QDir(AppFolders::appDataFolder()).filePath(u"custom_presets.json"_s);
    test_support::writeFile(path, "[]");
    AppEntryPoint* entry = nullptr;
    {
        const test_support::UnreadableFile unreadable(path);
        entry = start();
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->stage(), AppEntryPoint::Stage::failed);
    QQuickItem* title = findItem(entry->window(), u"failureTitle"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), u"Tavrane could not open its presets file."_s);
    EXPECT_EQ(test_support::readFile(path), "[]");
    EXPECT_EQ(QDir(AppFolders::appDataFolder()).entryList({u"custom_presets.json.*"_s}), QStringList());
}

// A settings file or an account index that is there but cannot be read (the user may not read
// it, or the check of whether it is there fails with an I/O error) still lets the interface
// start. Nothing is written over it: whatever would use it reads it again, and says why it could
// not. One start a test: the QML engine's singletons belong to the first interface it made.
struct UnreadableStore {
    const char* name;
    bool settings;    // else the account index
    bool checkFails;  // else the user may not read it
};

void PrintTo(const UnreadableStore& store, std::ostream* out) {
    *out << store.name;
}

class UnreadableStoreAtStart : public AppEntryPointTest, public ::testing::WithParamInterface<UnreadableStore> {};

TEST_P(UnreadableStoreAtStart, StillLetsTheInterfaceStart) {
    const UnreadableStore store = GetParam();
    // A settings file of this start alone: the process-wide one may have been opened by another test.
    SettingsStorageService settingsFile;
    SettingsStorageService::setInstance(&settingsFile);
    const auto processWideAgain = qScopeGuard([this] {
        stop();
        SettingsStorageService::setInstance(nullptr);
    });
    const QString path = store.settings
                             ? QDir(AppFolders::appDataFolder()).filePath(u"settings.json"_s)
                             : QDir(AppFolders::applicationSupportFolder()).filePath(u"cookies/cookies_index.json"_s);
    const QByteArray content = store.settings ? R"({"ytdlp_settings": {"proxy": "socks5://127.0.0.1:9"}})"
                                              : R"({"cookies": [], "selectedCookieId": null})";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    test_support::writeFile(path, content);
    AppEntryPoint* entry = nullptr;
    {
        const test_support::Prevention prevented = store.checkFails
                                                       ? test_support::prevention<test_support::FailedCheck>(
                                                             path, EIO, 1, test_support::FailedCheck::Lasting::yes)
                                                       : test_support::prevention<test_support::UnreadableFile>(path);
        entry = start();
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->stage(), AppEntryPoint::Stage::running);
    EXPECT_TRUE(waitUntil([&] { return findItem(entry->window(), u"languageContinue"_s) != nullptr; }))
        << "the interface started";
    EXPECT_EQ(test_support::readFile(path), content);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({QFileInfo(path).fileName() + u".*"_s}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(SettingsOrAccounts, UnreadableStoreAtStart,
                         ::testing::Values(UnreadableStore{"SettingsTheUserMayNotRead", true, false},
                                           UnreadableStore{"SettingsWhoseCheckFails", true, true},
                                           UnreadableStore{"AccountsTheUserMayNotRead", false, false},
                                           UnreadableStore{"AccountsWhoseCheckFails", false, true}),
                         [](const ::testing::TestParamInfo<UnreadableStore>& info) { return info.param.name; });

}  // namespace
