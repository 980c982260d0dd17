// The application's services over a temporary data folder, opened as the program opens them,
// for tests of what the composition root and the start-up make of them. A test names the
// download engine and the update source it wants.
#pragma once

#include "main/app_services.h"

#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/download_runner.h"
#include "services/downloader/media_probing.h"
#include "services/notifications/windows_download_notification_service.h"
#include "services/storage/preference_file.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "services/updater/app_update_client.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/program_protected_store.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

class AppServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _store = PreferenceFile::open(_appData.path(QStringLiteral("prefs/shared_preferences.json")));
        StorageService::setStore(_store);
        test_support::await(_settingsFile.initialize());
        test_support::await(DatabaseService::initialize());
    }

    void TearDown() override {
        test_support::await(_database.close());
        StorageService::setStore(nullptr);
        ThemeController::instance()->setInputs({});
        LocalizationController::instance()->setOption(AppLocaleOption::english);
    }

    virtual DownloadRunner& engine() = 0;
    virtual AppUpdateClient& updates() = 0;
    // The link inspection's engine; none unless a test inspects links.
    virtual MediaProbing* probe() { return nullptr; }

    AppServices services() {
        return {.preferences = &StorageService::instance(),
                .settingsFile = &_settingsFile,
                .database = &_database,
                .thumbnails = &_thumbnails,
                .accounts = &_accounts,
                .downloadEngine = &engine(),
                .updates = &updates(),
                .downloadFolders = &_downloadFolders,
                .mediaProbe = probe(),
                .notifications = &_notifications};
    }

    // The holders set the log's level from the stored choice, as the program does.
    test_support::KeptLogLevel _logLevel;
    TempAppData _appData;
    std::shared_ptr<PreferenceFile> _store;
    SettingsStorageService _settingsFile;
    DatabaseService _database{std::chrono::milliseconds(0)};
    ThumbnailCacheService _thumbnails{
        ThumbnailCacheService::Options{[this] { return _appData.path(QStringLiteral("cache")); }, {}, {}}};
    ProtectedStore _protectedStore = test_support::programProtectedStore();
    CookieStorageService _accounts{_protectedStore};
    WindowsDownloadNotificationService _notifications{_thumbnails};
    DownloadPathService _downloadFolders{
        {[this] { return std::optional(_appData.path(QStringLiteral("home/Downloads"))); },
         [this] { return std::optional(_appData.path(QStringLiteral("home/Documents"))); }}};
};
