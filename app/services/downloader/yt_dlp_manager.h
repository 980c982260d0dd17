#pragma once

#include "shared/utils/checked_file_version.h"
#include "shared/utils/reasoned.h"
#include "shared/utils/serial_gate.h"
#include "shared/utils/shared_run.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// Where yt-dlp comes from and how long its steps may take. The defaults are the real ones; tests
// point the feed at a local server and shorten the limits.
struct YtDlpManagerSettings {
    QUrl githubApi{QStringLiteral("https://api.github.com")};
    QString bundledFolder;  // the installation's tool copies; empty: beside the running executable
    std::chrono::milliseconds versionTimeout{30000};
    std::chrono::milliseconds feedTimeout{15000};
    std::chrono::milliseconds downloadHeadTimeout{30000};
    // A download whose body goes silent this long is given up instead of hanging for ever.
    std::chrono::milliseconds downloadIdleTimeout{60000};
};

// Keeps one managed copy of yt-dlp in the application data folder and keeps it current: the first
// run puts the installation's copy in place without network access; later the installed version
// is compared with the newest release of the chosen update channel and replaced when they differ.
// Downloads are verified by SHA-256 and swapped in through a backup that is restored on failure.
// Nothing here fails outward except the path getters.
class YtDlpManager {
public:
    using Progress = std::function<void(double percent)>;
    using Status = std::function<void(const QString& text)>;

    explicit YtDlpManager(YtDlpManagerSettings settings = {});

    // The managed executable (it may not exist); creates the data folder. Throws StateError
    // "APPDATA is not available" when there is no data folder.
    QString getYtDlpFile() const;
    // The managed executable's path when it exists.
    std::optional<QString> getYtDlpPath() const;

    QCoro::Task<std::optional<QString>> getCurrentVersion(bool forceCheck = false);
    QCoro::Task<std::optional<QString>> getLatestVersion(QString channel, bool forceCheck = false);
    // The same, with why the feed could not be read when it gives none.
    QCoro::Task<Reasoned<std::optional<QString>>> latestVersionWithReason(QString channel, bool forceCheck = false);
    QCoro::Task<bool> ensureBundledBootstrapReady(Status onStatus = {});
    QCoro::Task<bool> ensureYtDlpReady(QString channel, Progress onProgress, Status onStatus);
    QCoro::Task<bool> downloadAndInstall(QString channel, Progress onProgress, Status onStatus);
    // The same, with why nothing was installed: a download that found no release gives the
    // reason the feed could not be read.
    QCoro::Task<Reasoned<bool>> downloadAndInstallWithReason(QString channel, Progress onProgress, Status onStatus);

    static QString normalizeChannel(const QString& channel);
    // The digest of a release asset ("sha256:" and 64 hexadecimal digits) in lower case.
    static std::optional<QString> parseSha256(const std::optional<QString>& digest);

private:
    struct ReleaseInfo {
        QString version;
        QString downloadUrl;
        std::optional<QString> sha256;
    };

    QCoro::Task<bool> installBundledBootstrap(Status onStatus);
    QCoro::Task<Reasoned<bool>> runDownloadAndInstall(QString channel, Progress onProgress, Status onStatus);
    // The channel's release, or none and why the feed could not be read. A failed read changes
    // nothing: the next one asks the feed again.
    QCoro::Task<Reasoned<std::optional<ReleaseInfo>>> getRelease(QString channel, bool force);
    QCoro::Task<ReleaseInfo> fetchRelease(QString channel);
    QString bundledCopy() const;

    YtDlpManagerSettings _settings;
    QHash<QString, ReleaseInfo> _releaseCache;
    QHash<QString, QDateTime> _releaseFetchedAt;
    // The installed executable's version: a check that is not forced takes the last answer, a
    // forced one reuses it while the executable has not changed since it was asked.
    CheckedFileVersion _checkedFile;
    SharedRun<bool> _bootstrapRun;
    SerialGate _installGate;  // one replacement of the executable at a time
};
