#include "main/app_services.h"

#include "services/cache/thumbnail_cache_service.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/download_service.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/reset/app_reset_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/settings_backup/settings_export_service.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "services/updater/app_update_service.h"

AppServices AppServices::processWide() {
    AppServices services{.preferences = &StorageService::instance(),
            .settingsFile = &SettingsStorageService::instance(),
            .database = &DatabaseService::instance(),
            .thumbnails = &ThumbnailCacheService::instance(),
            .accounts = &CookieStorageService::instance(),
            .downloadEngine = &DownloadService::instance(),
            .updates = &AppUpdateService::instance(),
            .downloadFolders = &DownloadPathService::instance(),
            .ytDlpTool = &YtDlpManager::instance(),
            .ffmpegTool = &FFmpegManager::instance(),
            .presets = &PresetsStorageService::instance(),
            .fileDialogs = &FileDialogs::system(),
            .settingsBackup = nullptr,
            .reset = &AppResetService::instance(),
            .relaunch = &AppRelaunchService::instance(),
            .mediaProbe = &DownloadService::instance()};
    // The backup works on the same stores as everything else of the run.
    static SettingsExportService settingsBackup(*services.preferences, *services.settingsFile, *services.presets,
                                                *services.fileDialogs);
    services.settingsBackup = &settingsBackup;
    return services;
}
