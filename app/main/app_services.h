#pragma once

class AppRelaunchService;
class AppResetService;
class AppUpdateClient;
class CookieStorageService;
class DatabaseService;
class DownloadPathService;
class DownloadRunner;
class FFmpegManager;
class FileDialogs;
class PresetsStorageService;
class SettingsExportService;
class MediaProbing;
class SettingsStorageService;
class StorageService;
class ThumbnailCacheService;
class WindowsDownloadNotificationService;
class YtDlpManager;

// The services the application-wide state holders are made from. The program uses the
// process-wide instances; a test puts its own in place of any of them.
struct AppServices {
    StorageService* preferences;
    SettingsStorageService* settingsFile;
    DatabaseService* database;
    ThumbnailCacheService* thumbnails;
    CookieStorageService* accounts;
    DownloadRunner* downloadEngine;
    AppUpdateClient* updates;
    DownloadPathService* downloadFolders;
    // What the settings screen maintains: the tools, the presets and their backups, the
    // settings backup, the reset and the relaunch.
    YtDlpManager* ytDlpTool;
    FFmpegManager* ffmpegTool;
    PresetsStorageService* presets;
    FileDialogs* fileDialogs;
    SettingsExportService* settingsBackup;
    AppResetService* reset;
    AppRelaunchService* relaunch;
    // The download engine's link probe, which shares its tools with `downloadEngine` in the program.
    MediaProbing* mediaProbe = nullptr;
    // The desktop notifications of finished downloads, which the shell shows.
    WindowsDownloadNotificationService* notifications = nullptr;

    // The services of the program, each made once, after the services it uses.
    static AppServices processWide();
};
