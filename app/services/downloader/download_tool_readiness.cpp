/*
 * Finds a yt-dlp that runs, prepares it and FFmpeg on demand, and fits yt-dlp's arguments to its
 * version. The start-up search fills _ytDlpPath and _ytDlpVersion from the managed copy or,
 * failing that, from PATH. A later preparation waits for a search still under way, lets the
 * manager do its work and falls back on a copy that already answered. _checkedYtDlp ties a version
 * to the file that printed it, so an unchanged file need not be run again. readYtDlpVersionIfStale
 * belongs before fitForYtDlp, which decides by _ytDlpVersion; takeOptionGapNotice then hands over
 * what was left out.
 */
#include "services/downloader/download_tool_readiness.h"

#include "services/downloader/collected_process.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/downloader/yt_dlp_option_support.h"
#include "shared/log/app_logger.h"

#include <QFileInfo>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace {

// Generous: a Python program's start on a busy machine can take many seconds, and a check that
// gives up too early would call a working yt-dlp broken.
constexpr std::chrono::seconds kVersionCheckLimit{30};
// Applies to each name tried, so four runtimes that all hang cost about 4 x 3 = 12 seconds.
constexpr std::chrono::seconds kRuntimeProbeLimit{3};

}  // namespace

// The order is the preference, as detectJsRuntime stops at the first that answers. These are
// program names to run, not yet the names yt-dlp is given.
QStringList DownloadToolReadiness::defaultJsRuntimeNames() {
    return {QStringLiteral("deno"), QStringLiteral("node"), QStringLiteral("qjs"), QStringLiteral("bun")};
}

DownloadToolReadiness::DownloadToolReadiness(YtDlpManager& ytDlp, FFmpegManager& ffmpeg, QStringList jsRuntimeNames)
    : _ytDlp(ytDlp), _ffmpeg(ffmpeg), _jsRuntimeNames(std::move(jsRuntimeNames)) {}

QCoro::Task<> DownloadToolReadiness::initialize() {
    if (_toolsSearched) {
        co_return;
    }
    const std::function<QCoro::Task<bool>()> start = [this] { return prepareTools(); };
    co_await _initialization.join(start);
    // Reached only when the search did not throw, so after a failed search the next caller starts
    // a new one.
    _toolsSearched = true;
}

bool DownloadToolReadiness::toolsInPlace() const {
    try {
        // With system tools FFmpeg counts as in place even when PATH lacks it, because nothing
        // would be installed for it.
        return _ytDlp.getYtDlpPath() && (_ffmpeg.usesSystemTools() || _ffmpeg.getFFmpegPath());
    } catch (const std::exception&) {
        return false;  // no data folder: initialize reports it
    }
}

QCoro::Task<bool> DownloadToolReadiness::prepareTools() {
    // QCoro tasks start when they are called, so both preparations are under way before the first
    // is awaited.
    auto ytDlpBootstrap = _ytDlp.ensureBundledBootstrapReady();
    auto ffmpegBootstrap = _ffmpeg.ensureBundledBootstrapReady();
    const bool ytDlpReady = co_await std::move(ytDlpBootstrap);
    const bool ffmpegReady = co_await std::move(ffmpegBootstrap);
    // A failed preparation is only logged: an earlier managed copy or one on PATH may still serve.
    if (!ytDlpReady || !ffmpegReady) {
        AppLogger::warning(QStringLiteral("One or more bundled Windows download tools could not be prepared"));
    }
    _ytDlpPath = _ytDlp.getYtDlpPath();
    if (_ytDlpPath) {
        _ytDlpVersion = co_await _ytDlp.getCurrentVersion();
        if (_ytDlpVersion) {
            // It answered, so it is healthy: the first inspection need not run it again.
            _checkedYtDlp.remember(*_ytDlpPath, *_ytDlpVersion);
        }
        AppLogger::info(QStringLiteral("yt-dlp found in AppData: ") + *_ytDlpPath);
        co_return true;
    }
    try {
        const QString program = QStringLiteral("yt-dlp");
        const QStringList args{QStringLiteral("--version")};
        const CollectedOutput version = co_await runCollected(program, args, std::nullopt, std::nullopt);
        if (version.exitCode == 0) {
            // The bare name is kept in place of a path, and prepareYtDlp compares against exactly
            // this text. It is not put into _checkedYtDlp, so the first preparation runs it once
            // more.
            _ytDlpPath = program;
            _ytDlpVersion = version.standardOutput.trimmed();
            AppLogger::info(QStringLiteral("yt-dlp found in system PATH: version ") + *_ytDlpVersion);
            co_return true;
        }
    } catch (const std::exception&) {
        AppLogger::warning(QStringLiteral("yt-dlp not found in system PATH"));
    }
    AppLogger::warning(QStringLiteral("yt-dlp not found. Will be downloaded on first use."));
    // Finding nothing is not a failure either: _ytDlpPath stays empty and ensureYtDlpReady deals
    // with it later.
    co_return true;
}

QCoro::Task<bool> DownloadToolReadiness::ensureYtDlpReady(ProgressCallback onProgress, StatusCallback onStatus,
                                                          QString updateChannel) {
    // Named first: g++ 12 mishandles temporaries with destructors inside a co_await expression.
    const SharedToolPreparation::Start start = [this, updateChannel](ProgressCallback progress, StatusCallback status) {
        // The callbacks come from join and not from the capture; only the channel is taken from
        // this caller.
        return prepareYtDlp(std::move(progress), std::move(status), updateChannel);
    };
    const bool ready = co_await _ytDlpPreparation.join(onProgress, onStatus, start);
    co_return ready;
}

QCoro::Task<bool> DownloadToolReadiness::prepareYtDlp(ProgressCallback onProgress, StatusCallback onStatus,
                                                      QString updateChannel) {
    // The start-up search may still be under way behind the interface: what it finds is what
    // this preparation starts from, and running the same executable beside it would only ask
    // the same question twice.
    if (_initialization.pending()) {
        try {
            co_await initialize();
        } catch (const std::exception& error) {
            // A failed search does not stop the preparation, which goes on with whatever
            // _ytDlpPath holds, possibly nothing.
            AppLogger::warning(QStringLiteral("yt-dlp verification failed: ") + AppLogger::describe(error));
        }
    }
    // Stays empty unless the present copy is known to run. It decides the answer when the manager
    // fails below.
    std::optional<QString> healthyVersion;
    if (_ytDlpPath) {
        healthyVersion = _checkedYtDlp.versionOf(*_ytDlpPath);
    }
    // The bare name skips the file test, since QFileInfo would look for it in the current folder
    // and not on PATH.
    if (!healthyVersion && _ytDlpPath && (*_ytDlpPath == QLatin1String("yt-dlp") || QFileInfo(*_ytDlpPath).isFile())) {
        try {
            const QStringList args{QStringLiteral("--version")};
            const CollectedOutput version = co_await runCollected(*_ytDlpPath, args, std::nullopt, kVersionCheckLimit);
            if (version.exitCode == 0) {
                healthyVersion = version.standardOutput.trimmed();
                _checkedYtDlp.remember(*_ytDlpPath, *healthyVersion);
                AppLogger::debug(QStringLiteral("Existing yt-dlp executable is healthy"));
            }
        } catch (const std::exception& error) {
            AppLogger::warning(QStringLiteral("yt-dlp verification failed: ") + AppLogger::describe(error));
        }
    }
    if (onStatus) {
        onStatus(QStringLiteral("Preparing yt-dlp..."));
    }
    // Called even when the present copy is healthy, so that the manager can act on the update
    // channel.
    const bool ready = co_await _ytDlp.ensureYtDlpReady(updateChannel, onProgress, onStatus);
    if (!ready) {
        // The manager failed, for example without a connection, but a copy that printed its
        // version is still usable: the path stays as it was and the answer is true.
        if (healthyVersion) {
            _ytDlpVersion = healthyVersion;
        }
        co_return healthyVersion.has_value();
    }
    // Read again because the manager may have put a managed copy in place where the PATH one was
    // used until now.
    _ytDlpPath = _ytDlp.getYtDlpPath();
    if (_ytDlpPath) {
        _ytDlpVersion = co_await _ytDlp.getCurrentVersion();
        if (_ytDlpVersion) {
            _checkedYtDlp.remember(*_ytDlpPath, *_ytDlpVersion);
        }
    }
    // The path alone decides; when the version could not be read, readYtDlpVersionIfStale tries
    // again later.
    co_return _ytDlpPath.has_value();
}

QCoro::Task<> DownloadToolReadiness::readYtDlpVersionIfStale() {
    if (!_ytDlpPath) {
        co_return;
    }
    // A copy, because another task can change _ytDlpPath while the program below is running.
    const QString path = *_ytDlpPath;
    // An update from the tool's card replaces the file behind the engine's back.
    const bool replaced = QFileInfo(path).isFile() && !_checkedYtDlp.versionOf(path);
    if (_ytDlpVersion && !replaced) {
        co_return;
    }
    try {
        const QStringList args{QStringLiteral("--version")};
        const CollectedOutput version = co_await runCollected(path, args, std::nullopt, kVersionCheckLimit);
        // An answer for a path that was replaced meanwhile is dropped, or the new program would
        // get the old one's version. A failed read leaves the known version standing.
        if (version.exitCode == 0 && _ytDlpPath == path) {
            _ytDlpVersion = version.standardOutput.trimmed();
            _checkedYtDlp.remember(path, *_ytDlpVersion);
            AppLogger::info(QStringLiteral("yt-dlp version read again: ") + *_ytDlpVersion);
        }
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("yt-dlp version read failed: ") + AppLogger::describe(error));
    }
}

QStringList DownloadToolReadiness::fitForYtDlp(const QStringList& args) {
    const QString version = _ytDlpVersion.value_or(QString());
    const YtDlpOptionSupport::FittedArguments fitted = YtDlpOptionSupport::fitFor(args, version);
    const bool announced = _announcedGapVersions.contains(version);
    // Starts a notice for the version, replacing an untaken one for another version; one for the
    // same version keeps collecting. After this, _pendingGap is set whenever the loop adds to it.
    if (!fitted.leftOut.isEmpty() && !announced && (!_pendingGap || _pendingGap->version != version)) {
        _pendingGap = YtDlpOptionGap{version, {}};
    }
    for (const QString& option : fitted.leftOut) {
        // The version is part of the key, so an option is logged again once a different yt-dlp
        // also lacks it.
        const QString key = version + QLatin1Char(' ') + option;
        if (!_loggedLeftOut.contains(key)) {
            _loggedLeftOut.insert(key);
            AppLogger::warning(QStringLiteral("yt-dlp ") + version + QStringLiteral(" does not know ") + option +
                               QStringLiteral("; it is left out"));
        }
        if (!announced && !_pendingGap->options.contains(option)) {
            _pendingGap->options << option;
        }
    }
    return fitted.args;
}

std::optional<YtDlpOptionGap> DownloadToolReadiness::takeOptionGapNotice() {
    std::optional<YtDlpOptionGap> gap;
    // The swap hands the notice over and empties the member in one step, so a second call returns
    // nothing.
    std::swap(gap, _pendingGap);
    if (gap) {
        // From here on fitForYtDlp queues nothing more for this version, not even an option it had
        // not met before; it still logs it.
        _announcedGapVersions.insert(gap->version);
    }
    return gap;
}

QCoro::Task<bool> DownloadToolReadiness::ensureFFmpegReady(ProgressCallback onProgress, StatusCallback onStatus) {
    const SharedToolPreparation::Start start = [this](ProgressCallback progress, StatusCallback status) {
        return _ffmpeg.ensureFFmpegReady(std::move(progress), std::move(status));
    };
    const bool ready = co_await _ffmpegPreparation.join(onProgress, onStatus, start);
    co_return ready;
}

// The answers are copied into constants first: QCoro moves out of a non-const lvalue given to
// co_return, which would empty the kept member.
QCoro::Task<QStringList> DownloadToolReadiness::detectJsRuntime() {
    // A kept empty list also counts as an answer, so a machine without a runtime is not probed
    // again.
    if (_jsRuntimeArgs) {
        const QStringList kept = *_jsRuntimeArgs;
        co_return kept;
    }
    for (const QString& name : std::as_const(_jsRuntimeNames)) {
        try {
            const QStringList args{QStringLiteral("--version")};
            const CollectedOutput version = co_await runCollected(name, args, std::nullopt, kRuntimeProbeLimit);
            if (version.exitCode != 0) {
                continue;
            }
        } catch (const std::exception&) {
            continue;
        }
        // The program is called qjs but yt-dlp is given quickjs, so the result is "--js-runtimes
        // quickjs"; the other names pass unchanged.
        const QString runtime = name == QLatin1String("qjs") ? QStringLiteral("quickjs") : name;
        _jsRuntimeArgs = QStringList{QStringLiteral("--js-runtimes"), runtime};
        AppLogger::info(QStringLiteral("Using JavaScript runtime: ") + runtime);
        const QStringList found = *_jsRuntimeArgs;
        co_return found;
    }
    // An empty list, not an unset optional: unset would mean that nobody has looked yet.
    _jsRuntimeArgs = QStringList();
    AppLogger::warning(QStringLiteral("No desktop JavaScript runtime detected; YouTube formats may be limited"));
    co_return QStringList();
}
