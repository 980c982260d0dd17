#pragma once

#include "controls/thumbnail_file_watch.h"
#include "core/navigation/app_router.h"
#include "main/app_services.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/media_probing.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/lifecycle/app_relaunch_service.h"
#include "services/reset/app_reset_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/settings_backup/settings_export_service.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "state/app_settings_holders.h"
#include "state/app_update_notifier.h"
#include "state/cookie_notifier.h"
#include "state/download_list_model.h"
#include "state/download_sort.h"
#include "state/downloads_notifier.h"
#include "state/recent_links_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "state/yt_dlp_option_gap_notifier.h"

#include <QObject>
#include <QQmlEngine>

#include <qcoro/qcorotask.h>

// The composition root: made once at start-up, it makes every application-wide state holder
// from the services it is given, wires the thumbnail cache to the download folder, starts the
// holders' loads in the order of the application's start-up and stores pending changes before
// the program ends. Screens and view models get the holders from it (QML reads it as the
// singleton `Providers`), never through a process-wide instance; nothing is made on first use.
class AppComposition : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Providers)
    QML_SINGLETON
    Q_PROPERTY(ThemeModeNotifier* themeMode READ themeMode CONSTANT)
    Q_PROPERTY(ThemeColorNotifier* themeColor READ themeColor CONSTANT)
    Q_PROPERTY(ThemeVariantNotifier* themeVariant READ themeVariant CONSTANT)
    Q_PROPERTY(AppearanceSettingsNotifier* appearanceSettings READ appearanceSettings CONSTANT)
    Q_PROPERTY(AppLocaleNotifier* appLocale READ appLocale CONSTANT)
    Q_PROPERTY(LogLevelNotifier* logLevel READ logLevel CONSTANT)
    Q_PROPERTY(DeletePreferenceNotifier* deletePreference READ deletePreference CONSTANT)
    Q_PROPERTY(WindowsCloseBehaviorNotifier* windowsCloseBehavior READ windowsCloseBehavior CONSTANT)
    Q_PROPERTY(YtDlpSettingsNotifier* ytDlpSettings READ ytDlpSettings CONSTANT)
    Q_PROPERTY(DownloadsNotifier* downloads READ downloads CONSTANT)
    Q_PROPERTY(AppUpdateNotifier* appUpdate READ appUpdate CONSTANT)
    Q_PROPERTY(YouTubeAuthIssueNotifier* youTubeAuthIssue READ youTubeAuthIssue CONSTANT)
    Q_PROPERTY(YtDlpOptionGapNotifier* ytDlpOptionGap READ ytDlpOptionGap CONSTANT)
    Q_PROPERTY(RecentLinksNotifier* recentLinks READ recentLinks CONSTANT)
    Q_PROPERTY(CookieNotifier* cookies READ cookies CONSTANT)
    Q_PROPERTY(DownloadListModel* downloadList READ downloadList CONSTANT)
    Q_PROPERTY(DownloadSortNotifier* downloadSort READ downloadSort CONSTANT)
    Q_PROPERTY(AppRouter* router READ router CONSTANT)
    // The services screens use, each the one of `services()`, by its name in AppServices.
    Q_PROPERTY(StorageService* preferences READ preferences CONSTANT)
    Q_PROPERTY(MediaProbing* mediaProbe READ mediaProbe CONSTANT)
    Q_PROPERTY(SettingsStorageService* settingsFile READ settingsFile CONSTANT)
    Q_PROPERTY(ThumbnailCacheService* thumbnails READ thumbnails CONSTANT)
    Q_PROPERTY(DownloadPathService* downloadFolders READ downloadFolders CONSTANT)
    Q_PROPERTY(YtDlpManager* ytDlpTool READ ytDlpTool CONSTANT)
    Q_PROPERTY(FFmpegManager* ffmpegTool READ ffmpegTool CONSTANT)
    Q_PROPERTY(PresetsStorageService* presets READ presets CONSTANT)
    Q_PROPERTY(FileDialogs* fileDialogs READ fileDialogs CONSTANT)
    Q_PROPERTY(SettingsExportService* settingsBackup READ settingsBackup CONSTANT)
    Q_PROPERTY(AppResetService* reset READ reset CONSTANT)
    Q_PROPERTY(AppRelaunchService* relaunch READ relaunch CONSTANT)
    Q_PROPERTY(ThumbnailFileWatch* thumbnailFileWatch READ thumbnailFileWatch CONSTANT)

public:
    // One root at a time: making a second while one lives is refused (StateError).
    explicit AppComposition(const AppServices& services, QObject* parent = nullptr);
    ~AppComposition() override;

    // QML's `Providers`: the root of the run. Reading it before the root exists is an error.
    static AppComposition* create(QQmlEngine*, QJSEngine*);

    // Starts the holders' start-up work, once: the interface follows the settings holders, the
    // recent links and the stored yt-dlp settings are loaded, then the download list (unfinished
    // downloads of an earlier run become failed).
    void start();
    // The same in two steps: everything but the download list, then the download list, each
    // once. The entry routine lets the interface's first frame come between them.
    void startBeforeHistory();
    void loadHistory();
    // Stores at once every change still waiting for a quiet moment; the graceful quit awaits it
    // before the window closes. True when everything was stored.
    QCoro::Task<bool> flush();
    // The last chance when the program ends without the graceful quit: runs `flush` here, for
    // a bounded time, when a change is still waiting.
    void flushBeforeExit();
    // After a settings import: every holder whose values an import may change reads what is
    // stored again (the settings holders, and the update state from its two switches).
    Q_INVOKABLE void reloadAfterImport();

    // The services the holders were made from; the start-up reads the preference store and
    // readies the download engine through them.
    const AppServices& services() const { return _services; }

    ThemeModeNotifier* themeMode() { return _settings.themeMode(); }
    ThemeColorNotifier* themeColor() { return _settings.themeColor(); }
    ThemeVariantNotifier* themeVariant() { return _settings.themeVariant(); }
    AppearanceSettingsNotifier* appearanceSettings() { return _settings.appearanceSettings(); }
    AppLocaleNotifier* appLocale() { return _settings.appLocale(); }
    LogLevelNotifier* logLevel() { return _settings.logLevel(); }
    DeletePreferenceNotifier* deletePreference() { return _settings.deletePreference(); }
    WindowsCloseBehaviorNotifier* windowsCloseBehavior() { return _settings.windowsCloseBehavior(); }
    YtDlpSettingsNotifier* ytDlpSettings() { return _settings.ytDlpSettings(); }
    DownloadsNotifier* downloads() { return &_downloads; }
    AppUpdateNotifier* appUpdate() { return &_appUpdate; }
    YouTubeAuthIssueNotifier* youTubeAuthIssue() { return &_youTubeAuthIssue; }
    YtDlpOptionGapNotifier* ytDlpOptionGap() { return &_ytDlpOptionGap; }
    RecentLinksNotifier* recentLinks() { return &_recentLinks; }
    CookieNotifier* cookies() { return &_cookies; }
    // The download list as rows, and the library's chosen order: one of each for the run, so
    // every screen that lists downloads shows the same rows in the same order.
    DownloadListModel* downloadList() { return &_downloadList; }
    DownloadSortNotifier* downloadSort() { return &_downloadSort; }
    // The navigation of the run: the views follow it, and the tray and banners move it.
    AppRouter* router() { return &_router; }
    StorageService* preferences() const { return _services.preferences; }
    MediaProbing* mediaProbe() const { return _services.mediaProbe; }
    SettingsStorageService* settingsFile() const { return _services.settingsFile; }
    ThumbnailCacheService* thumbnails() const { return _services.thumbnails; }
    DownloadPathService* downloadFolders() const { return _services.downloadFolders; }
    YtDlpManager* ytDlpTool() const { return _services.ytDlpTool; }
    FFmpegManager* ffmpegTool() const { return _services.ffmpegTool; }
    PresetsStorageService* presets() const { return _services.presets; }
    FileDialogs* fileDialogs() const { return _services.fileDialogs; }
    SettingsExportService* settingsBackup() const { return _services.settingsBackup; }
    AppResetService* reset() const { return _services.reset; }
    AppRelaunchService* relaunch() const { return _services.relaunch; }
    // The folders of the thumbnails on screen, watched once for the run.
    ThumbnailFileWatch* thumbnailFileWatch() { return &_thumbnailFileWatch; }

private:
    // The folders a local thumbnail may come from: the application's own and the download
    // folder the yt-dlp settings name (the default one while they name none).
    QStringList localThumbnailFolders();
    QCoro::Task<> loadDownloadList();

    AppServices _services;
    AppSettingsHolders _settings;
    YouTubeAuthIssueNotifier _youTubeAuthIssue;
    YtDlpOptionGapNotifier _ytDlpOptionGap;
    DownloadsNotifier _downloads;
    AppUpdateNotifier _appUpdate;
    RecentLinksNotifier _recentLinks;
    CookieNotifier _cookies;
    DownloadListModel _downloadList;
    DownloadSortNotifier _downloadSort;
    AppRouter _router;
    ThumbnailFileWatch _thumbnailFileWatch;
    bool _started = false;
    bool _historyRequested = false;
};
