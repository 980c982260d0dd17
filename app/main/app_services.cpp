#include "main/app_services.h"

#include "platform/data_protector.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/download_engine.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/media_source_resolver.h"
#include "services/downloader/youtube_js/youtube_js_fallback_service.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/network/windows_system_proxy_service.h"
#include "services/notifications/windows_download_notification_service.h"
#include "services/reset/app_reset_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/settings_backup/settings_export_service.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/protected_store.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "services/updater/app_update_service.h"
#include "shared/utils/app_folders.h"

// The services tests and benchmarks reach too (the preference, settings and preset stores, the
// database, the download folders) and the relaunch the shell reaches keep their own instance();
// the rest are made here alone. Statics: made on the first call, each after those it uses, and
// ended in the reverse order at exit.
AppServices AppServices::processWide() {
    StorageService& preferences = StorageService::instance();
    SettingsStorageService& settingsFile = SettingsStorageService::instance();
    PresetsStorageService& presets = PresetsStorageService::instance();
    DatabaseService& database = DatabaseService::instance();
    DownloadPathService& downloadFolders = DownloadPathService::instance();
    // Never ended: thumbnail fetches started without waiting may outlive any caller.
    static ThumbnailCacheService& thumbnails = *new ThumbnailCacheService();
    static ProtectedStore protectedStore(ProtectedStore::defaultPath(),
                                         DataProtector::platformDefault(AppFolders::applicationSupportFolder()));
    static CookieStorageService accounts(protectedStore);
    static WindowsSystemProxyService systemProxy;
    static MediaSourceResolver resolver;
    static YoutubeJsFallbackService youtubeJs(systemProxy);
    // Options files an earlier run left behind go once, before anything of this run can have
    // written one for a yt-dlp it is starting.
    static const bool optionsFolderEmptied = [] {
        YtDlpCredentialFile::removeLeftovers();
        return true;
    }();
    Q_UNUSED(optionsFolderEmptied);
    static YtDlpManager ytDlpTool;
    static FFmpegManager ffmpegTool;
    static DownloadEngine engine(
        {ytDlpTool, ffmpegTool, database, accounts, systemProxy, resolver, youtubeJs, downloadFolders});
    static WindowsDownloadNotificationService notifications(thumbnails);
    static AppUpdateService updates;
    // The backup works on the same stores as everything else of the run.
    static SettingsExportService settingsBackup(preferences, settingsFile, presets, FileDialogs::system());
    static AppResetService reset(AppResetService::operationsOver(database, accounts));
    return {.preferences = &preferences,
            .settingsFile = &settingsFile,
            .database = &database,
            .thumbnails = &thumbnails,
            .accounts = &accounts,
            .downloadEngine = &engine.runner,
            .updates = &updates,
            .downloadFolders = &downloadFolders,
            .ytDlpTool = &ytDlpTool,
            .ffmpegTool = &ffmpegTool,
            .presets = &presets,
            .fileDialogs = &FileDialogs::system(),
            .settingsBackup = &settingsBackup,
            .reset = &reset,
            .relaunch = &AppRelaunchService::instance(),
            .mediaProbe = &engine.probe,
            .notifications = &notifications};
}
