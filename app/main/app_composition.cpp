#include "main/app_composition.h"

#include "services/cache/allowed_folders.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/download_path/download_path_service.h"
#include "services/lifecycle/process_exit.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/blocking_run.h"

#include <QCoreApplication>

namespace {

using namespace std::chrono_literals;

// The root of this run, while it lives.
AppComposition* runRoot = nullptr;

// How long the program's end may wait for pending settings to be stored.
constexpr std::chrono::milliseconds exitFlushLimit = 3s;

QCoro::Task<> flushOf(AppComposition* root) {
    co_await root->flush();
}

}  // namespace

AppComposition::AppComposition(const AppServices& services, QObject* parent)
    : QObject(parent),
      _services(services),
      _settings(*services.preferences, *services.settingsFile),
      _downloads(_youTubeAuthIssue, *services.downloadEngine, *services.database, *services.thumbnails),
      _appUpdate([updates = services.updates]() -> AppUpdateClient& { return *updates; }, *services.preferences),
      _recentLinks(*services.database, *services.thumbnails),
      _cookies(*services.accounts),
      _downloadList(_downloads) {
    if (runRoot) {
        throw StateError(QStringLiteral("The application's composition root is made once per run"));
    }
    runRoot = this;
    _services.thumbnails->setAllowedLocalFolders([this] { return localThumbnailFolders(); });
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &AppComposition::flushBeforeExit);
    }
    // An update's installation ends the process without leaving the event loop.
    ProcessExit::setStepBeforeExit([this] { flushBeforeExit(); });
}

AppComposition::~AppComposition() {
    ProcessExit::setStepBeforeExit({});
    // The cache outlives the root: it goes back to the application's own folders.
    _services.thumbnails->setAllowedLocalFolders(AllowedFolders::applicationFolders);
    runRoot = nullptr;
}

AppComposition* AppComposition::create(QQmlEngine*, QJSEngine*) {
    if (!runRoot) {
        qWarning("Providers was read before the application's composition root was made");
        return nullptr;
    }
    QJSEngine::setObjectOwnership(runRoot, QJSEngine::CppOwnership);
    return runRoot;
}

void AppComposition::start() {
    startBeforeHistory();
    loadHistory();
}

void AppComposition::startBeforeHistory() {
    if (_started) {
        return;
    }
    _started = true;
    _settings.bindInterface();
    _recentLinks.loadRecentLinks();
    // The first read of the yt-dlp settings starts loading the stored ones.
    _settings.ytDlpSettings()->settings();
}

void AppComposition::loadHistory() {
    if (!_historyRequested) {
        _historyRequested = true;
        loadDownloadList();
    }
}

QCoro::Task<> AppComposition::loadDownloadList() {
    try {
        co_await _downloads.build();
    } catch (const std::exception&) {
        // The list holds the failure and the log has it; the start-up goes on.
    }
}

QCoro::Task<bool> AppComposition::flush() {
    return _settings.flush();
}

void AppComposition::flushBeforeExit() {
    if (_settings.hasPendingWrites()) {
        runUntilDone(flushOf(this), exitFlushLimit);
    }
}

void AppComposition::reloadAfterImport() {
    _settings.reloadAll();
    _appUpdate.invalidate();
}

QStringList AppComposition::localThumbnailFolders() {
    QStringList folders = AllowedFolders::applicationFolders();
    const QString chosen = _settings.ytDlpSettings()->settings().downloadPath();
    const QString downloadFolder = chosen.isEmpty() ? _services.downloadFolders->defaultDownloadPath() : chosen;
    if (!downloadFolder.isEmpty()) {
        folders << downloadFolder;
    }
    return folders;
}
