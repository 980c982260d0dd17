/*
 * Builds the application's services over a private data folder and a local web server, so that the
 * settings tests run the real flows without touching the user's files. SetUp() opens the stores,
 * makes the services and joins them in one composition; the make functions then create view models
 * and flows from it, and TearDown() takes it apart. The publish functions put releases on the
 * server, while the install functions place programs in the data folder as if they were downloaded
 * earlier. Tools, installer and application are small shell scripts.
 */
#include "settings_fixture.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "main/root_end.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/test_files.h"
#include "support/zip_builder.h"

#include <QCryptographicHash>
#include <QDir>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using test_support::await;
using test_support::HttpResponse;

namespace {

// The output stands in single quotes in the script, so it must not hold one itself.
QByteArray printingScript(const QByteArray& output) {
    return "#!/bin/sh\necho '" + output + "'\n";
}

// Lower-case hex, as the release feeds below carry it after "sha256:".
QByteArray sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Prints a version line in the form the real program uses, with the version as its third word.
QByteArray fakeFfmpeg(const QByteArray& version) {
    return "#!/bin/sh\necho 'ffmpeg version " + version + " Copyright (c) 2000-2025 the FFmpeg developers'\n";
}

// Puts its line on standard error, where the ffmpeg script uses standard output.
QByteArray fakeFfprobe(const QByteArray& version) {
    return "#!/bin/sh\necho 'ffprobe version " + version + " Copyright' >&2\n";
}

// Builds a service that talks to the local server, with the network waits named in `waits` cut
// short, so that a fault shows in seconds rather than after the product's patient defaults.
template <typename Service, typename Settings, typename... Waits>
std::unique_ptr<Service> overLocalServer(Settings settings, Waits... waits) {
    ((settings.*waits = test_support::patient(3s)), ...);
    // The settings came in by value, so the waits set through the member pointers change this copy
    // alone, which then moves into the service.
    return std::make_unique<Service>(std::move(settings));
}

}  // namespace

// The order matters: the stores and shared instances come first, then the services, and last the
// composition, which receives plain pointers to them.
void SettingsFixture::SetUp() {
    // Exits are recorded instead of ending the test process, and the handler found here is put
    // back by TearDown().
    _previousExit = ProcessExit::setHandler([this](int code) { _exitCodes.append(code); });
    _store = PreferenceFile::open(_appData.path(u"prefs/shared_preferences.json"_s));
    StorageService::setStore(_store);
    await(AppLogger::initialize());
    await(_settingsFile.initialize());
    SettingsStorageService::setInstance(&_settingsFile);
    PresetsStorageService::setInstance(&_presets);
    await(DatabaseService::initialize());
    await(_accounts.initialize());

    // Lies inside the private folder, and nothing is placed in it here.
    const QString tools = _appData.path(u"install/data/tools"_s);
    _ytDlp = overLocalServer<YtDlpManager>(
        YtDlpManagerSettings{
            .githubApi = _server.url(u"/api"_s), .bundledFolder = tools, .versionTimeout = test_support::patient(5s)},
        &YtDlpManagerSettings::feedTimeout, &YtDlpManagerSettings::downloadHeadTimeout,
        &YtDlpManagerSettings::downloadIdleTimeout);
    _ffmpeg =
        overLocalServer<FFmpegManager>(FFmpegManagerSettings{.systemTools = systemFFmpeg(),
                                                             .buildSite = _server.url(u"/site/"_s),
                                                             .bundledFolder = tools,
                                                             .versionTimeout = test_support::patient(5s)},
                                       &FFmpegManagerSettings::latestTimeout, &FFmpegManagerSettings::requestTimeout,
                                       &FFmpegManagerSettings::streamIdleTimeout);
    // The running version carries a build number after the plus. The short exit delay keeps a test
    // from waiting long for the exit code.
    _updates = overLocalServer<AppUpdateService>(
        AppUpdateSettings{.feedUrl = _server.url(u"/repos/kovra/tavrane/releases/latest"_s),
                          .executablePath = _appData.path(u"install/Tavrane"_s),
                          .runningVersion = u"1.2.4+124"_s,
                          .exitDelay = 10ms},
        &AppUpdateSettings::feedTimeout, &AppUpdateSettings::downloadHeadTimeout,
        &AppUpdateSettings::downloadIdleTimeout);
    // Stands in for the installer: it writes its arguments one to a line into a temporary file and
    // renames that at the end. A test waiting for the record thus never reads a half-written one.
    test_support::writeExecutable(_appData.path(u"install/updater"_s),
                                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + installerRecord().toUtf8() + ".tmp'\nmv '" +
                                      installerRecord().toUtf8() + ".tmp' '" + installerRecord().toUtf8() + "'\n");
    // The program that a relaunch starts; it leaves a file as proof that it ran.
    test_support::writeExecutable(_appData.path(u"install/Tavrane"_s),
                                  "#!/bin/sh\necho started > '" + relaunchRecord().toUtf8() + "'\n");

    // The reset looks these lists up when it runs, not now, so a test may still add a file to
    // `_resetFiles` after SetUp().
    _resetFolders = {QDir(_appData.appData()).filePath(u"KovraDownloader"_s), _appData.path(u"cache"_s)};
    _reset = std::make_unique<AppResetService>(AppResetService::Operations{
        .resolveLocations = [this] { return AppResetLocations{.directories = _resetFolders, .files = _resetFiles}; },
        .closeDatabase = [this] { return _database.close(); },
        .clearAccounts = [this] { return _accounts.clearAll(); },
        .clearPreferences = AppResetService::clearAllPreferences,
    });
    // Starts the script written above, without a delay.
    _relaunch = std::make_unique<AppRelaunchService>(_appData.path(u"install/Tavrane"_s), 0ms);
    // Comes last because services() hands out the pointers of the objects made above, which would
    // still be null earlier.
    _root = std::make_unique<AppComposition>(services());
}

// The composition ends first, while the services it points to still exist. The shared instances
// are then cleared, as they would otherwise point into a fixture that is about to be destroyed.
void SettingsFixture::TearDown() {
    endRoot(_root);
    await(_database.close());
    PresetsStorageService::setInstance(nullptr);
    SettingsStorageService::setInstance(nullptr);
    AppLogger::close();
    StorageService::setStore(nullptr);
    // The theme and the language live in process-wide objects, so they are set back here;
    // otherwise one test's choice would carry over into the next.
    ThemeController::instance()->setInputs({});
    LocalizationController::instance()->setOption(AppLocaleOption::english);
    ProcessExit::setHandler(_previousExit);
}

// The pointers are borrowed: the fixture keeps ownership and has to outlive the composition built
// from them.
AppServices SettingsFixture::services() {
    return {.preferences = &StorageService::instance(),
            .settingsFile = &_settingsFile,
            .database = &_database,
            .thumbnails = &_thumbnails,
            .accounts = &_accounts,
            .downloadEngine = &_engine,
            .updates = _updates.get(),
            .downloadFolders = &_downloadFolders,
            .ytDlpTool = _ytDlp.get(),
            .ffmpegTool = _ffmpeg.get(),
            .presets = &_presets,
            .fileDialogs = &_dialogs,
            .settingsBackup = &_settingsBackup,
            .reset = _reset.get(),
            .relaunch = _relaunch.get()};
}

// Serves the program under its version and a release entry at `feed` that points to it. With
// version "9.9" the program is at /download/9.9 and the tag is "9.9". The digest is taken from the
// very bytes served, so a download that verifies it succeeds.
void SettingsFixture::publishYtDlp(const QByteArray& version, const QByteArray& feed) {
    const QByteArray program = printingScript(version);
    HttpResponse asset;
    asset.body = program;
    _server.serve("/download/" + version, asset);
    _server.serve(feed,
                  HttpResponse::json("{\"tag_name\": \"" + version +
                                     "\", \"assets\": [{\"name\": \"yt-dlp_linux\", \"browser_download_url\": \"" +
                                     _server.url(QString::fromLatin1("/download/" + version)).toString().toUtf8() +
                                     "\", \"digest\": \"sha256:" + sha256Hex(program) + "\"}]}"));
}

// Writes the same script that publishYtDlp() serves for that version, so an installed and a
// published copy do not differ.
void SettingsFixture::installYtDlp(const QByteArray& version) {
    test_support::writeExecutable(QDir(_appData.appData()).filePath(u"KovraDownloader/yt-dlp"_s),
                                  printingScript(version));
}

// The programs lie in a bin folder within the archive, as a download has to find them there. The
// version is also served as plain text beside the archive, under the same path with ".ver" added.
void SettingsFixture::publishFFmpeg(const QByteArray& version) {
    const QList<test_zip::Entry> entries{
        {.name = "ffmpeg-essentials/bin/ffmpeg", .content = fakeFfmpeg(version)},
        {.name = "ffmpeg-essentials/bin/ffprobe", .content = fakeFfprobe(version)},
    };
    HttpResponse archive;
    archive.body = test_zip::build(entries).bytes;
    // Lets a broken download go on from where it stopped; the tag changes with the version, so a
    // part of one release can be told from another.
    archive.acceptRanges = true;
    archive.etag = "\"release-" + version + "\"";
    const QByteArray path = "/site/ffmpeg/builds/ffmpeg-release-essentials.zip";
    _server.serve(path, archive);
    _server.serve(path + ".ver", HttpResponse::text(version));
}

// Both programs lie directly in the folder, without the archive's inner folders.
void SettingsFixture::installFFmpeg(const QByteArray& version) {
    const QString folder = QDir(_appData.appData()).filePath(u"KovraDownloader/ffmpeg"_s);
    test_support::writeExecutable(folder + u"/ffmpeg"_s, fakeFfmpeg(version));
    test_support::writeExecutable(folder + u"/ffprobe"_s, fakeFfprobe(version));
}

// The tag gets a leading "v", so "1.2.5" is published as "v1.2.5". Size and digest come from the
// package itself. Package and feed have fixed paths, so a second call replaces the first release.
void SettingsFixture::publishApp(const QByteArray& version, const QByteArray& package) {
    HttpResponse body;
    body.body = package;
    _server.serve("/download/Tavrane-Linux-x64.zip", body);
    _server.serve(
        "/repos/kovra/tavrane/releases/latest",
        HttpResponse::json("{\"tag_name\": \"v" + version +
                           "\", \"assets\": [{\"name\": \"Tavrane-Linux-x64.zip\", \"browser_download_url\": \"" +
                           _server.url(u"/download/Tavrane-Linux-x64.zip"_s).toString().toUtf8() +
                           "\", \"size\": " + QByteArray::number(package.size()) +
                           ", \"digest\": \"sha256:" + sha256Hex(package) + "\"}]}"));
}

// What the make functions return belongs to the caller but uses parts of the composition, so it
// has to be gone before TearDown() ends that.
std::unique_ptr<SettingsViewModel> SettingsFixture::makeSettingsViewModel() {
    AppComposition& providers = root();
    return std::make_unique<SettingsViewModel>(providers.themeMode(), providers.themeColor(), providers.logLevel(),
                                               providers.deletePreference(), providers.windowsCloseBehavior(),
                                               providers.appearanceSettings(), providers.appLocale(),
                                               providers.cookies(), providers.settingsFile());
}

std::unique_ptr<PresetBackup> SettingsFixture::makePresetBackup() {
    AppComposition& providers = root();
    return std::make_unique<PresetBackup>(providers.presets(), providers.fileDialogs());
}

std::unique_ptr<SettingsTransfer> SettingsFixture::makeSettingsTransfer() {
    AppComposition& providers = root();
    auto made = std::make_unique<SettingsTransfer>(providers.settingsBackup());
    // The page's part: an imported backup is read again by the holders.
    QObject::connect(made.get(), &SettingsTransfer::settingsImported, &providers, &AppComposition::reloadAfterImport);
    return made;
}

std::unique_ptr<FileLocations> SettingsFixture::makeFileLocations() {
    return std::make_unique<FileLocations>(root().settingsFile());
}

// Takes the queue and the tool settings as well as the reset itself, since a reset touches running
// work and not just files.
std::unique_ptr<AppResetFlow> SettingsFixture::makeAppReset() {
    AppComposition& providers = root();
    return std::make_unique<AppResetFlow>(providers.ytDlpSettings(), providers.downloads(), providers.downloadFolders(),
                                          providers.reset(), providers.relaunch());
}

// The card gets both tools' services whichever tool it shows; `tool` makes the choice.
std::unique_ptr<ToolCardViewModel> SettingsFixture::makeToolCard(ToolCardViewModel::Tool tool) {
    AppComposition& providers = root();
    return std::make_unique<ToolCardViewModel>(tool, providers.ytDlpSettings(), providers.ytDlpTool(),
                                               providers.ffmpegTool());
}
