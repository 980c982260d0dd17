// The composition root over real services in a temporary data folder: it makes each holder once
// and hands them to QML, starts their loads in the start-up order, wires the thumbnail cache to
// the download folder, and no settings change is lost when the program ends right after it.

#include "main/app_composition.h"
#include "app_services_fixture.h"
#include "qml_harness.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "services/cache/allowed_folders.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/download_runner.h"
#include "services/downloader/engine_exceptions.h"
#include "services/lifecycle/process_exit.h"
#include "services/storage/preference_file.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "services/updater/app_update_client.h"
#include "support/await.h"
#include "support/idle_services.h"
#include "support/qt_printing.h"
#include "support/temp_app_data.h"

#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <QWindow>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using nlohmann::ordered_json;
using test_support::await;
using test_support::waitUntil;

namespace {

// A download engine whose every run fails the way YouTube refuses a signed-out download.
class RefusingEngine : public DownloadRunner {
public:
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback, YtDlpSettings) override {
        co_await QCoro::sleepFor(1ms);  // as a real run, it ends after it has started
        // The failure leaves through the task, so whoever awaits the run receives it as an
        // exception. The sign-in wording matters: one test below expects a run ending this way to
        // leave an issue in youTubeAuthIssue.
        throw YtDlpDownloadFailure(u"ERROR: [youtube] x: Sign in to confirm you're not a bot"_s);
    }
    // There is nothing to stop, since a run ends by itself about a millisecond after it starts.
    QCoro::Task<> cancelDownload(qint64) override { co_return; }
};

// A download as a program that ended in the middle of it would leave it: stored with the status
// downloading, though no run is behind it. No id is set, and tests take it from what
// insertDownload returns. Each call stamps a new createdAt, so two results can be compared by
// status but not as a whole.
DownloadItem unfinishedDownload() {
    DownloadItem::Fields fields;
    fields.url = u"https://example.com/clip"_s;
    fields.title = u"Clip"_s;
    fields.status = DownloadStatus::downloading;
    fields.createdAt = QDateTime::currentDateTime();
    return DownloadItem(fields);
}

// The two JSON texts are the smallest valid ones, an empty array and an empty object, so the link
// can be read back without real video data.
RecentLink rememberedLink() {
    return RecentLink({.id = std::nullopt,
                       .url = u"https://example.com/watch"_s,
                       .title = u"Remembered"_s,
                       .thumbnail = std::nullopt,
                       .formatsJson = u"[]"_s,
                       .videoInfoJson = u"{}"_s,
                       .createdAt = QDateTime::currentDateTime()});
}

// Each name has to be both a property of the root and a name QML finds under Providers. The 19
// names here and the 12 services below must add up to the root's own property count, so a property
// added to the root has to be entered in one of the two lists.
const QStringList holderNames{u"themeMode"_s,      u"themeColor"_s,  u"themeVariant"_s,      u"appearanceSettings"_s,
                              u"appLocale"_s,      u"logLevel"_s,    u"deletePreference"_s,  u"windowsCloseBehavior"_s,
                              u"ytDlpSettings"_s,  u"downloads"_s,   u"appUpdate"_s,         u"youTubeAuthIssue"_s,
                              u"ytDlpOptionGap"_s, u"recentLinks"_s, u"cookies"_s,           u"downloadList"_s,
                              u"downloadSort"_s,   u"router"_s,      u"thumbnailFileWatch"_s};
// The services the root was made with, handed on by name to the screens that use them.
const QStringList serviceNames{u"preferences"_s,     u"mediaProbe"_s,     u"settingsFile"_s, u"thumbnails"_s,
                               u"downloadFolders"_s, u"ytDlpTool"_s,      u"ffmpegTool"_s,   u"presets"_s,
                               u"fileDialogs"_s,     u"settingsBackup"_s, u"reset"_s,        u"relaunch"_s};

// Gives the shared fixture an engine that refuses and an update client that idles. The overrides
// return members of this class, which are made after the base part, so the base can reach them
// only once its own constructor is done. A root made inside a test body is destroyed before the
// fixture, so the engine and client outlive it.
class AppCompositionTest : public AppServicesFixture {
protected:
    DownloadRunner& engine() override { return _engine; }
    AppUpdateClient& updates() override { return _updates; }

    // Reads the file from disk again on each call, so it shows what was really stored and not what
    // a holder remembers. EXPECT is used because GoogleTest's fatal assertions cannot stand in a
    // function that returns a value; if the file does not open, the empty text makes the parse
    // throw, and the test still fails.
    ordered_json settingsJson() {
        QFile file(*_settingsFile.getSettingsFilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ordered_json::parse(file.readAll().toStdString());
    }

    // An image file at `path`, its folder made first.
    static QString image(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // The format is named outright, so the content is PNG whatever the path's ending. The path
        // is returned to let callers create the file and name it in one declaration.
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }

    // Whether the thumbnail cache accepts the local file as a thumbnail.
    bool accepted(const QString& path) {
        // Item id and scope are the same in every call, so the answers differ by the path alone
        // and by the folders allowed at that moment. An empty result means the file was refused.
        return await(_thumbnails.cache(u"item"_s, ThumbnailCacheScope::download, path)).has_value();
    }

    RefusingEngine _engine;
    IdleUpdates _updates;
};

TEST_F(AppCompositionTest, MakesEachHolderOnceAndQmlSeesThem) {
    AppComposition root(services());
    QmlHarness harness;
    // The lookup goes through a QML function taking the name as a string, so one object serves the
    // whole list and Providers is asked anew on every call.
    std::unique_ptr<QObject> reader =
        harness.create(u"QtObject { function holder(name) { return Providers[name] } }"_s);
    ASSERT_NE(reader, nullptr) << harness.warnings().join(u'\n');
    // A name that QML does not know, or a call that fails, leaves the variant without an object
    // and yields null, which the assertion in the loop below catches.
    const auto fromQml = [&](const QString& name) {
        QVariant holder;
        QMetaObject::invokeMethod(reader.get(), "holder", Q_RETURN_ARG(QVariant, holder), Q_ARG(QVariant, name));
        return holder.value<QObject*>();
    };

    QSet<QObject*> holders;
    for (const QString& name : holderNames) {
        QObject* seen = fromQml(name);
        ASSERT_NE(seen, nullptr) << name;
        // QML and C++ must see the same object, not two equal ones: a second instance would keep
        // its own state and miss changes made through the first.
        EXPECT_EQ(seen, root.property(name.toLatin1().constData()).value<QObject*>()) << name;
        EXPECT_EQ(fromQml(name), seen) << name << " is made again on a second read";
        holders.insert(seen);
    }
    // The set drops duplicates, so two names leading to one holder would give 18 instead of 19.
    EXPECT_EQ(holders.size(), holderNames.size());
    for (const QString& name : serviceNames) {
        EXPECT_TRUE(root.property(name.toLatin1().constData()).isValid()) << name;
    }
    const QMetaObject* meta = root.metaObject();
    // propertyOffset leaves out what QObject itself declares, such as objectName. The rest must be
    // 19 + 12 = 31, so a property missing from both lists fails here.
    EXPECT_EQ(meta->propertyCount() - meta->propertyOffset(), holderNames.size() + serviceNames.size());
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        // A constant property tells QML that the object behind the name stays the same for the
        // root's lifetime, so bindings need no change signal for it; what changes is the state
        // inside the holder.
        EXPECT_TRUE(meta->property(i).isConstant()) << meta->property(i).name();
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
}

TEST_F(AppCompositionTest, QmlNamesTheHoldersChoicesByTheirEnumerations) {
    // These are written before the root is made, and start() is not called in this test, so the
    // preference holders must have the stored choices without it. Numbers stand for enumerators:
    // close behaviour 1 must come out as minimizeToTray, log level 4 as error and motion mode 2 as
    // reduced. Theme colour, theme variant and delete preference are left unset and must show
    // their defaults.
    _store->set(u"theme_mode"_s, "darkAmoled");
    _store->set(u"windows_close_behavior"_s, 1);
    _store->set(u"log_level"_s, 4);
    _store->set(u"motion_mode"_s, 2);
    _store->set(u"app_locale"_s, "fa");
    AppComposition root(services());
    QmlHarness harness;
    std::unique_ptr<QObject> reader = harness.create(
        u"QtObject {\n"
        u"  property bool themeMode: Providers.themeMode.value === AppThemeMode.AppThemeMode.darkAmoled\n"
        u"  property bool themeColor: Providers.themeColor.value === AppThemeColor.AppThemeColor.materialYou\n"
        u"  property bool themeVariant: Providers.themeVariant.value === "
        u"AppThemeVariant.AppThemeVariant.defaultVariant\n"
        u"  property bool logLevel: Providers.logLevel.value === LogLevel.LogLevel.error\n"
        u"  property bool deletePreference: Providers.deletePreference.value === "
        u"DeletePreference.DeletePreference.ask\n"
        u"  property bool closeBehavior: Providers.windowsCloseBehavior.value === "
        u"WindowsCloseBehavior.WindowsCloseBehavior.minimizeToTray\n"
        u"  property bool motionMode: Providers.appearanceSettings.motionMode === AppMotionMode.AppMotionMode.reduced\n"
        u"  property bool language: Providers.appLocale.value === AppLocaleOption.AppLocaleOption.persian\n"
        u"  property bool updateStage: Providers.appUpdate.stage === AppUpdateStage.AppUpdateStage.idle\n"
        u"  property bool recentLinks: Providers.recentLinks.status === RecentLinksNotifier.Status.loading\n"
        u"}"_s);
    ASSERT_NE(reader, nullptr) << harness.warnings().join(u'\n');
    // These names have to match the properties declared in the QML text above. A name that is
    // missing there reads as an invalid variant, which counts as false and fails.
    for (const char* name : {"themeMode", "themeColor", "themeVariant", "logLevel", "deletePreference", "closeBehavior",
                             "motionMode", "language", "updateStage", "recentLinks"}) {
        EXPECT_TRUE(reader->property(name).toBool()) << name;
    }
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n');
    // C++ sees the enumerations too, not numbers.
    for (QObject* holder : std::initializer_list<QObject*>{root.themeMode(), root.logLevel(),
                                                           root.windowsCloseBehavior(), root.appLocale()}) {
        // An int property holding the same number would fail this check; the property's type has
        // to be an enumeration known to Qt's meta-object system.
        const QMetaProperty value = holder->metaObject()->property(holder->metaObject()->indexOfProperty("value"));
        EXPECT_TRUE(value.isEnumType()) << holder->metaObject()->className();
    }
}

TEST_F(AppCompositionTest, NothingIsThereBeforeTheRootAndOnlyOneRootAtATime) {
    {
        // The inner block ends the QML engine before the first root is made, so the roots below
        // start without an engine that has already looked for Providers.
        QmlHarness harness;
        std::unique_ptr<QObject> reader =
            harness.create(u"QtObject { property QtObject holder: Providers.downloads }"_s);
        // Either outcome will do, an object that could not be made or one whose holder is null.
        // What must be there is a warning that mentions Providers, so the mistake does not go
        // unnoticed.
        EXPECT_TRUE(reader == nullptr || reader->property("holder").value<QObject*>() == nullptr);
        EXPECT_TRUE(harness.warnings().join(u'\n').contains(u"Providers"_s)) << harness.warnings().join(u'\n');
    }
    auto first = std::make_unique<AppComposition>(services());
    // The constructor has to throw while the first root lives. Once that one is reset, the next
    // construction succeeds, so the claim on being the single root ends with the object.
    EXPECT_THROW(AppComposition second(services()), StateError);
    first.reset();
    AppComposition again(services());
    EXPECT_EQ(again.downloads()->loadState(), DownloadsNotifier::LoadState::loading) << "nothing loads before start";
}

TEST_F(AppCompositionTest, StartLoadsTheHoldersInTheStartUpOrder) {
    // Everything to be loaded is stored before the root exists: one interrupted download, one
    // link, a theme, the update choice and a download folder in the settings file. The id is kept
    // to show later that loading changes this row and does not replace it.
    const qint64 unfinished = await(_database.insertDownload(unfinishedDownload()));
    await(_database.insertRecentLink(rememberedLink()));
    _store->set(u"theme_mode"_s, "dark");
    _store->set(u"app_update_automatic_checks"_s, false);
    QString downloadFolder = _appData.path(u"videos"_s);
    ASSERT_TRUE(await(_settingsFile.updateYtDlpSettings(YtDlpSettings().copyWith({.downloadPath = downloadFolder}))));

    AppComposition root(services());
    // Collects the change signals in the order they arrive. The handlers are connected before any
    // start, so a load that begins too early is recorded as well.
    QStringList order;
    QObject::connect(root.downloads(), &DownloadsNotifier::changed, [&] { order << u"downloads"_s; });
    QObject::connect(root.recentLinks(), &RecentLinksNotifier::stateChanged, [&] { order << u"recent links"_s; });
    QObject::connect(root.ytDlpSettings(), &YtDlpSettingsNotifier::changed, [&] { order << u"yt-dlp settings"_s; });
    // Delivers whatever the constructor may have queued; without this, an early load would not yet
    // show in the list.
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.isEmpty()) << "a holder loaded before the start: " << order.join(u", "_s);
    EXPECT_FALSE(root.appUpdate()->automaticChecks());

    // The history comes last: the entry routine lets the first frame come before it.
    root.startBeforeHistory();
    // Checked with no event processing in between: the theme has to be in place when
    // startBeforeHistory returns, while the links and settings below may arrive later.
    EXPECT_EQ(ThemeController::instance()->inputs().mode, AppThemeMode::dark);
    ASSERT_TRUE(waitUntil([&] {
        return root.recentLinks()->status() == RecentLinksNotifier::Status::data &&
               root.ytDlpSettings()->settings().downloadPath() == downloadFolder;
    })) << order.join(u", "_s);
    EXPECT_FALSE(order.contains(u"downloads"_s)) << order.join(u", "_s);
    // Marks where the second phase begins, so that the later check with mid() looks only at
    // signals sent after this point.
    const qsizetype beforeHistory = order.size();
    EXPECT_EQ(root.downloads()->loadState(), DownloadsNotifier::LoadState::loading);
    EXPECT_EQ(await(_database.getAllDownloads()).first().status(), unfinishedDownload().status())
        << "the history is untouched before it is read";

    root.start();
    ASSERT_TRUE(waitUntil([&] { return root.downloads()->loadState() == DownloadsNotifier::LoadState::loaded; }))
        << order.join(u", "_s);
    EXPECT_TRUE(order.mid(beforeHistory).contains(u"downloads"_s)) << order.join(u", "_s);
    ASSERT_EQ(root.downloads()->items().size(), 1);
    // Reading the history turns the interrupted download into a failed one, as no run is left to
    // finish it. The same change must reach the holder, the list rows and the database, where the
    // row keeps its id.
    EXPECT_EQ(root.downloads()->items().first().status(), DownloadStatus::failed);
    ASSERT_EQ(root.downloadList()->count(), 1) << "the rows follow the loaded list";
    EXPECT_EQ(root.downloadList()->itemAt(0).status(), DownloadStatus::failed);
    EXPECT_EQ(await(_database.getAllDownloads()).first().id(), unfinished);
    EXPECT_EQ(await(_database.getAllDownloads()).first().status(), DownloadStatus::failed);
    ASSERT_EQ(root.recentLinks()->links().size(), 1);

    // start() may be called again without harm: with the events processed, the number of recorded
    // signals must stay as it was.
    const qsizetype events = order.size();
    root.start();
    QCoreApplication::processEvents();
    EXPECT_EQ(order.size(), events) << "a second start loads again";
}

TEST_F(AppCompositionTest, TheDownloadListReportsSignInTroubleToTheRootsHolder) {
    AppComposition root(services());
    // The list is loaded before anything is added, so the item found below comes from this test's
    // own enqueue and not from a load still under way.
    root.start();
    ASSERT_TRUE(waitUntil([&] { return root.downloads()->loadState() == DownloadsNotifier::LoadState::loaded; }));
    DownloadItem::Fields fields;
    fields.url = u"https://www.youtube.com/watch?v=abcdefghijk"_s;
    fields.title = u"Signed out"_s;
    fields.createdAt = QDateTime::currentDateTime();
    const qint64 id = *await(root.downloads()->enqueueDownload(DownloadItem(fields), YtDlpSettings())).id();
    // The run's last write lands after the report: the holders must outlive it.
    ASSERT_TRUE(waitUntil([&] {
        // Waits for both sides, the stored row and the list in memory, because either could show
        // the failure first.
        const QList<DownloadItem> stored = await(_database.getAllDownloads());
        return !stored.isEmpty() && stored.first().id() == id && stored.first().status() == DownloadStatus::failed &&
               root.downloads()->items().first().status() == DownloadStatus::failed;
    }));
    EXPECT_TRUE(root.youTubeAuthIssue()->hasIssue());
}

TEST_F(AppCompositionTest, LocalThumbnailsMayComeFromTheDownloadFolderOfTheSettings) {
    // One image is placed in each of three folders: the default download folder, one the user
    // picks later, and one of the application's own. The last must be accepted with and without a
    // root.
    const QString defaultFolder = _downloadFolders.defaultDownloadPath();
    ASSERT_FALSE(defaultFolder.isEmpty());
    const QString inDefault = image(defaultFolder + u"/cover.png"_s);
    const QString chosenFolder = _appData.path(u"chosen"_s);
    const QString inChosen = image(chosenFolder + u"/cover.png"_s);
    const QString inOwn = image(AllowedFolders::applicationFolders().first() + u"/cover.png"_s);
    EXPECT_FALSE(accepted(inDefault)) << "only the application's own folders before the root";

    {
        AppComposition root(services());
        root.start();
        // The download folder comes from the settings, which load asynchronously, so the cache is
        // asked only after they are in.
        await(root.ytDlpSettings()->loaded());
        EXPECT_TRUE(accepted(inDefault));
        EXPECT_FALSE(accepted(inChosen));
        EXPECT_TRUE(accepted(inOwn));

        YtDlpSettingsNotifier& settings = *root.ytDlpSettings();
        ASSERT_TRUE(await(settings.updateSettings(settings.settings().copyWith({.downloadPath = chosenFolder}))));
        EXPECT_TRUE(accepted(inChosen));
        // The new folder takes the place of the old one; allowed folders do not pile up as the
        // setting changes.
        EXPECT_FALSE(accepted(inDefault));
    }
    EXPECT_FALSE(accepted(inChosen)) << "the cache still follows a root that is gone";
    EXPECT_TRUE(accepted(inOwn));
}

TEST_F(AppCompositionTest, AfterAnImportTheHoldersReadWhatIsStored) {
    AppComposition root(services());
    root.start();
    await(root.ytDlpSettings()->loaded());
    // The defaults are checked first, so that the values seen after the reload can only come from
    // what is stored in between.
    EXPECT_EQ(root.themeMode()->themeMode(), AppThemeMode::system);
    EXPECT_TRUE(root.appUpdate()->backgroundDownloads());

    // What an import writes: preferences and settings.json behind the holders' backs.
    _store->set(u"theme_mode"_s, "light");
    _store->set(u"app_update_background_downloads"_s, false);
    ASSERT_TRUE(await(_settingsFile.updateYtDlpSettings(YtDlpSettings().copyWith({.retries = 9}))));
    root.reloadAfterImport();
    // The yt-dlp settings are waited for once more, as their file has to be read again after the
    // reload.
    await(root.ytDlpSettings()->loaded());
    EXPECT_EQ(root.themeMode()->themeMode(), AppThemeMode::light);
    EXPECT_EQ(ThemeController::instance()->inputs().mode, AppThemeMode::light);
    EXPECT_FALSE(root.appUpdate()->backgroundDownloads());
    EXPECT_EQ(root.ytDlpSettings()->settings().retries(), 9);
}

TEST_F(AppCompositionTest, AChangeStillWaitingWhenTheProgramEndsIsStored) {
    AppComposition root(services());
    // With an hour of quiet, the timer cannot store anything during the test, so a value found in
    // storage must have been written because the program was ending.
    root.appearanceSettings()->setQuietPeriod(1h);
    root.ytDlpSettings()->setQuietPeriod(1h);
    root.appearanceSettings()->setInterfaceScale(0.9);
    YtDlpSettingsNotifier& settings = *root.ytDlpSettings();
    settings.updateSettings(settings.settings().copyWith({.retries = 7}));

    // The program's event loop ends (the last window closed, or a quit from elsewhere).
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();

    // The root is still alive here, so its destructor cannot be what stored the values; the end of
    // the event loop must have done it.
    EXPECT_EQ(_store->value(u"accessibility_interface_scale"_s), ordered_json(0.9));
    EXPECT_EQ(settingsJson()["ytdlp_settings"]["retries"], 7);
}

// Installing an update ends the process from the middle of the event loop (the installer has
// been started): the settings still waiting for their quiet period are stored before it ends.
TEST_F(AppCompositionTest, AChangeStillWaitingWhenAnUpdateEndsTheProgramIsStored) {
    AppComposition root(services());
    root.ytDlpSettings()->setQuietPeriod(1h);
    YtDlpSettingsNotifier& settings = *root.ytDlpSettings();
    settings.updateSettings(settings.settings().copyWith({.retries = 7}));

    std::optional<ordered_json> storedAtEnd;
    // The handler stands in for the end of the process and reads the file at that very moment, so
    // a write that came later would not count.
    const ProcessExit::Handler previous = ProcessExit::setHandler([&](int) {
        QFile file(*_settingsFile.getSettingsFilePath());
        if (file.open(QIODevice::ReadOnly)) {
            // The false argument makes a broken text give a discarded value instead of an
            // exception. That value is not an object, so storedAtEnd stays empty and the assertion
            // below reports it.
            const ordered_json stored = ordered_json::parse(file.readAll().toStdString(), nullptr, false);
            if (stored.is_object() && stored.contains("ytdlp_settings")) {
                storedAtEnd = stored["ytdlp_settings"].value("retries", ordered_json());
            }
        }
    });
    ProcessExit::exit(0);  // as the update client does once the installer runs
    // Put back before the assertions: ASSERT_TRUE leaves the test at once when it fails, and the
    // handler refers to local variables that would then be gone.
    ProcessExit::setHandler(previous);

    ASSERT_TRUE(storedAtEnd.has_value());
    EXPECT_EQ(*storedAtEnd, 7);
}

}  // namespace
