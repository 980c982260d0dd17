// The settings screen's world over a temporary data folder: the real services the screen uses
// (settings file, presets, backups with file dialogs a test answers, the tools pointed at a local
// release source, the update client at a local feed, the reset over this folder, the relaunch of
// a stand-in program) and the composition root QML reads as `Providers`.
#pragma once

#include "features/settings/app_reset_flow.h"
#include "features/settings/file_locations.h"
#include "features/settings/preset_backup.h"
#include "features/settings/settings_transfer.h"
#include "features/settings/settings_view_model.h"
#include "features/settings/tool_card_view_model.h"
#include "main/app_composition.h"
#include "platform/linux/sodium_protector.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/lifecycle/process_exit.h"
#include "services/reset/app_reset_service.h"
#include "services/settings_backup/scripted_file_dialogs.h"
#include "services/settings_backup/settings_export_service.h"
#include "services/storage/preference_file.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/protected_store.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "services/updater/app_update_service.h"
#include "support/idle_services.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The feed path of yt-dlp's nightly channel (the default one) on the local server.
    static QByteArray ytDlpNightlyFeed() { return "/api/repos/yt-dlp/yt-dlp-nightly-builds/releases/latest"; }
    // Publishes a yt-dlp release on `feed`: a script printing `version`, with its digest.
    void publishYtDlp(const QByteArray& version, const QByteArray& feed = ytDlpNightlyFeed());
    // Puts a managed yt-dlp printing `version` in place.
    void installYtDlp(const QByteArray& version);
    // Publishes an FFmpeg build (archive and version text) printing `version`.
    void publishFFmpeg(const QByteArray& version);
    void installFFmpeg(const QByteArray& version);
    // Publishes an application release `version` whose package is `package`.
    void publishApp(const QByteArray& version, const QByteArray& package);
    QString installerRecord() const { return _appData.path(QStringLiteral("installer-arguments")); }
    QString relaunchRecord() const { return _appData.path(QStringLiteral("relaunched")); }

    AppServices services();
    AppComposition& root() { return *_root; }
    // The screen's view models over the root's holders and services, each given by name as the
    // page gives them from `Providers`.
    std::unique_ptr<SettingsViewModel> makeSettingsViewModel();
    std::unique_ptr<PresetBackup> makePresetBackup();
    std::unique_ptr<SettingsTransfer> makeSettingsTransfer();
    std::unique_ptr<FileLocations> makeFileLocations();
    std::unique_ptr<AppResetFlow> makeAppReset();
    std::unique_ptr<ToolCardViewModel> makeToolCard(ToolCardViewModel::Tool tool);
    // FFmpeg as Linux has it, the system's own from PATH; otherwise the managed pair of the local
    // build site, as Windows keeps it.
    virtual bool systemFFmpeg() const { return false; }

    // The screens set the log's level as the user chooses it.
    test_support::KeptLogLevel _logLevel;
    TempAppData _appData;
    test_support::TestHttpServer _server;
    std::shared_ptr<PreferenceFile> _store;
    SettingsStorageService _settingsFile;
    PresetsStorageService _presets;
    DatabaseService _database{std::chrono::milliseconds(0)};
    ThumbnailCacheService _thumbnails{
        ThumbnailCacheService::Options{[this] { return _appData.path(QStringLiteral("cache")); }, {}, {}}};
    // The accounts' protected store keeps its key in a file, never in the developer's keyring.
    std::shared_ptr<ProtectedStore> _protected = std::make_shared<ProtectedStore>(
        _appData.path(QStringLiteral("protected/store.dat")),
        std::make_shared<SodiumProtector>(_appData.path(QStringLiteral("protected/store.key")), nullptr));
    CookieStorageService _accounts{*_protected};
    DownloadPathService _downloadFolders{
        {[this] { return std::optional(_appData.path(QStringLiteral("home/Downloads"))); },
         [this] { return std::optional(_appData.path(QStringLiteral("home/Documents"))); }}};
    // The screens start no download.
    IdleEngine _engine;
    ScriptedFileDialogs _dialogs;
    SettingsExportService _settingsBackup{StorageService::instance(), _settingsFile, _presets, _dialogs};
    std::unique_ptr<YtDlpManager> _ytDlp;
    std::unique_ptr<FFmpegManager> _ffmpeg;
    std::unique_ptr<AppUpdateService> _updates;
    std::unique_ptr<AppResetService> _reset;
    std::unique_ptr<AppRelaunchService> _relaunch;
    // Exits of the process the services asked for (the test's process goes on).
    QList<int> _exitCodes;
    // Asked by the reset to delete these; a test adds a path that cannot be deleted.
    QStringList _resetFolders;
    QStringList _resetFiles;
    std::unique_ptr<AppComposition> _root;

private:
    ProcessExit::Handler _previousExit;
};
