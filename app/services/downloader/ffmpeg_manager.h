#pragma once

#include "shared/utils/reasoned.h"
#include "shared/utils/serial_gate.h"
#include "shared/utils/shared_run.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// Where FFmpeg comes from and how long its steps may take. The build site offers the release
// archive at "/ffmpeg/builds/ffmpeg-release-essentials.zip" and its version text beside it; an
// empty site means this platform has no download source.
struct FFmpegManagerSettings {
    // How long reading a tool's version may take; a cold start of the real ffmpeg on a busy
    // machine takes seconds.
    static constexpr std::chrono::milliseconds defaultVersionTimeout{12000};

    // The system's own ffmpeg and ffprobe from PATH serve instead of a managed pair: so on Linux,
    // where the system's packages provide them and neither an installation archive nor a build
    // site exists.
    bool systemTools = usesSystemToolsByDefault();
    QUrl buildSite = defaultBuildSite();
    QString bundledFolder;  // the installation's tool copies; empty: beside the running executable
    std::chrono::milliseconds versionTimeout = defaultVersionTimeout;
    std::chrono::milliseconds latestTimeout{15000};
    std::chrono::milliseconds requestTimeout{30000};
    std::chrono::milliseconds streamIdleTimeout{45000};
    std::chrono::milliseconds unpackTimeout{180000};

    static QUrl defaultBuildSite();
    static bool usesSystemToolsByDefault();
};

// Keeps ffmpeg and ffprobe installed as a matching pair in a folder of their own. The first run
// unpacks the installation's archive; updates take only the two executables out of the build
// site's release archive through HTTP byte ranges. Nothing is installed unless both programs run
// and print the same version, and a failed install puts the previous pair back.
// With the system's tools (`systemTools`) nothing is installed: the pair on PATH is read and
// used, it has no newer version to offer, and nothing is kept in the tool folder.
class FFmpegManager {
public:
    using Progress = std::function<void(double percent)>;
    using Status = std::function<void(const QString& text)>;

    explicit FFmpegManager(FFmpegManagerSettings settings = {});

    bool usesSystemTools() const { return _settings.systemTools; }
    // The tool folder (created): "ffmpeg" in the application data folder (APPDATA; elsewhere than
    // Windows, where that is not set, the XDG data folder), else "KovraDownloader/ffmpeg" under
    // HOME, else under the working folder.
    QString getFFmpegDirectory() const;
    QString getFFmpegFile() const;
    QString getFFprobeFile() const;
    // The ffmpeg to use when ffprobe is there too: the managed one, or the system's on PATH.
    std::optional<QString> getFFmpegPath() const;

    QCoro::Task<std::optional<QString>> getCurrentVersion(bool forceCheck = false);
    QCoro::Task<std::optional<QString>> getLatestVersion(bool forceCheck = false);
    // The same, with why the version text could not be read when it gives none.
    QCoro::Task<Reasoned<std::optional<QString>>> latestVersionWithReason(bool forceCheck = false);
    // What the user is told when the build site came to nothing for the network (see
    // NetworkFailure::isUnreachable); none for a failure of anything else, which the log tells.
    static std::optional<QString> unreachableText(const std::exception_ptr& failure);
    QCoro::Task<bool> ensureBundledBootstrapReady(Status onStatus = {});
    QCoro::Task<bool> ensureFFmpegReady(Progress onProgress, Status onStatus);
    QCoro::Task<bool> downloadAndInstall(Progress onProgress, Status onStatus);
    // The same, with why nothing was installed.
    QCoro::Task<Reasoned<bool>> downloadAndInstallWithReason(Progress onProgress, Status onStatus);

    // "v7.1.1-essentials_build" -> "7.1.1"; a text without a dotted number stays whole.
    static QString normalizeVersion(const QString& text);

private:
    QCoro::Task<bool> bootstrapOnce(Status onStatus);
    QCoro::Task<QString> validateStagedTools(QString ffmpeg, QString ffprobe);
    QCoro::Task<> installStagedTools(QString stagedFfmpeg, QString stagedFfprobe);
    void copyBundledNotices(const QString& stagingFolder) const;
    QCoro::Task<std::optional<QString>> readToolVersion(QString executable, QString toolName);
    QCoro::Task<Reasoned<bool>> downloadSelectedTools(Progress onProgress, Status onStatus);
    using PairVersions = std::pair<std::optional<QString>, std::optional<QString>>;
    QCoro::Task<PairVersions> readBothVersions(QString ffmpeg, QString ffprobe);
    // The pair's common version; fails when either cannot be read or they differ.
    QCoro::Task<QString> checkedPairVersion(QString ffmpeg, QString ffprobe);
    std::optional<std::pair<QString, QString>> systemTools() const;
    // The pair to read: the system's (when both are on PATH) or the managed one (when both exist).
    std::optional<std::pair<QString, QString>> pairInUse() const;
    QUrl releaseArchiveUrl() const;
    QString stagingFolder(const QString& prefix) const;

    FFmpegManagerSettings _settings;
    std::optional<QString> _cachedVersion;
    std::optional<QString> _latestVersion;
    std::optional<QDateTime> _latestCheckedAt;
    SharedRun<bool> _bootstrapRun;
    SerialGate _installGate;  // one install of the pair at a time
};
