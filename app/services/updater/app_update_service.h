#pragma once

#include "services/updater/app_update_client.h"

#include "app_build_info.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

// Where the application's releases come from and where it runs. The defaults are the real ones;
// tests point the feed at a local server and name their own executables.
struct AppUpdateSettings {
    QUrl feedUrl{QString::fromUtf8(AppBuildInfo::kLatestReleaseUrl)};
    QString executablePath;  // the running program; empty: this process's executable
    QString installerPath;   // the update installer; empty: "updater" beside the running program
    QString runningVersion;  // empty: the product version this program was built as
    std::chrono::milliseconds feedTimeout{25000};
    std::chrono::milliseconds downloadHeadTimeout{30000};
    // A package download whose body goes silent this long is given up.
    std::chrono::milliseconds downloadIdleTimeout{60000};
    std::chrono::milliseconds exitDelay{250};
};

// The application's update client: reads the running version, asks the release feed for a newer
// release, downloads its package with an SHA-256 check and hands it to the separate update
// installer, after which this process ends. Keeps no state between calls.
class AppUpdateService : public AppUpdateClient {
public:
    explicit AppUpdateService(AppUpdateSettings settings = {});

    QCoro::Task<QString> currentVersion() override;
    QCoro::Task<std::optional<AppRelease>> checkForUpdate() override;
    QCoro::Task<QString> download(AppRelease release, std::function<void(double)> onProgress) override;
    QCoro::Task<bool> install(QString packagePath) override;

    // The package name this platform installs from ("Tavrane-Windows-x64.zip" on Windows).
    static QString expectedAssetName();
    // A release tag reduced to characters that are safe in a folder name.
    static QString safeFolderName(const QString& tag);
    // Where the folder of downloaded packages and of the installer's copy may stand, in order of
    // preference ("Tavrane" in the shared temporary folder first): the first that is, or can be
    // made, a private folder of the user's is used.
    static QStringList workFolderCandidates();

private:
    static QString workFolder();
    QCoro::Task<> startWindowsUpdater(QString packagePath);
    QString executablePath() const;

    AppUpdateSettings _settings;
};
