#include "main/app_services.h"

#include "services/cache/thumbnail_cache_service.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/download_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "services/updater/app_update_service.h"

AppServices AppServices::processWide() {
    return {.preferences = &StorageService::instance(),
            .settingsFile = &SettingsStorageService::instance(),
            .database = &DatabaseService::instance(),
            .thumbnails = &ThumbnailCacheService::instance(),
            .accounts = &CookieStorageService::instance(),
            .downloadEngine = &DownloadService::instance(),
            .updates = &AppUpdateService::instance(),
            .downloadFolders = &DownloadPathService::instance(),
            .mediaProbe = &DownloadService::instance()};
}
