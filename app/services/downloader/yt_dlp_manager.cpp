/*
 * Keeps a yt-dlp executable in the application data folder, installing it from a bundled copy or
 * from a GitHub release and reporting its version. ensureYtDlpReady ties the parts together: it
 * reads the installed version, falls back to the bundled copy, then compares with the channel's
 * release and downloads if they differ. Both ways of installing prepare a file beside the target,
 * swap it in, forget the remembered version and run the new executable to prove that it starts.
 * They share one gate, and release answers are cached per channel for an hour. Failures mostly
 * come back as empty or false values, with the exception kept where a caller wants the reason.
 */
#include "services/downloader/yt_dlp_manager.h"

#include "platform/tool_process.h"
#include "services/downloader/executable_swap.h"
#include "services/downloader/tool_locations.h"
#include "services/network/file_download.h"
#include "services/network/github_request.h"
#include "services/network/http_stream.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/file_digest.h"
#include "shared/utils/file_ops.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Sent with the release query as well as with the download of the executable.
const QByteArray kUserAgent = "Kovra-Downloader";

// The release asset of this platform: the Windows executable, or the standalone Linux build.
QString releaseAssetName() {
#ifdef _WIN32
    return QStringLiteral("yt-dlp.exe");
#else
    return QStringLiteral("yt-dlp_linux");
#endif
}

// A channel other than "stable" or "master" gets the nightly feed, which agrees with the fallback
// in normalizeChannel. The three channels live in separate repositories, so each one's "latest" is
// independent of the others.
QString feedPath(const QString& channel) {
    if (channel == QLatin1String("stable")) {
        return QStringLiteral("/repos/yt-dlp/yt-dlp/releases/latest");
    }
    if (channel == QLatin1String("master")) {
        return QStringLiteral("/repos/yt-dlp/yt-dlp-master-builds/releases/latest");
    }
    return QStringLiteral("/repos/yt-dlp/yt-dlp-nightly-builds/releases/latest");
}

// A missing key and a value that isn't a string both give an empty text, which lets fetchRelease
// test for incomplete metadata with isEmpty instead of handling JSON type errors.
QString jsonText(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

YtDlpManager::YtDlpManager(YtDlpManagerSettings settings) : _settings(std::move(settings)) {}

// Gives the path where the executable belongs, whether or not it is there yet, and creates the
// folder if needed. A missing application data folder is rethrown as StateError, so callers
// outside a try block must expect it.
QString YtDlpManager::getYtDlpFile() const {
    QString folder;
    try {
        folder = AppFolders::appDataFolder();
    } catch (const AppFolders::MissingAppDataError&) {
        throw StateError(QStringLiteral("APPDATA is not available"));
    }
    FileOps::ensureFolder(folder);
    return QDir(folder).filePath(ToolLocations::executableName(QStringLiteral("yt-dlp")));
}

std::optional<QString> YtDlpManager::getYtDlpPath() const {
    const QString file = getYtDlpFile();
    return QFileInfo::exists(file) ? std::optional<QString>(file) : std::nullopt;
}

// The comparison is case-sensitive, so "Stable" becomes "nightly". The result also serves as the
// cache key in getRelease, which makes unknown names share the nightly entry.
QString YtDlpManager::normalizeChannel(const QString& channel) {
    if (channel == QLatin1String("stable") || channel == QLatin1String("nightly") ||
        channel == QLatin1String("master")) {
        return channel;
    }
    return QStringLiteral("nightly");
}

// Accepts "sha256:" followed by exactly 64 hexadecimal digits and returns the digits alone; the
// prefix is 7 characters long, hence mid(7). Any other algorithm or length gives no value, which
// later stops the installation.
std::optional<QString> YtDlpManager::parseSha256(const std::optional<QString>& digest) {
    if (!digest || !digest->startsWith(QLatin1String("sha256:"))) {
        return std::nullopt;
    }
    // Lower case matters because the digest is later compared with the computed one as plain text.
    const QString value = digest->mid(7).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(value).hasMatch() ? std::optional<QString>(value) : std::nullopt;
}

// Returns no value when the file is absent, exits with an error or can't be run; callers take this
// to mean that yt-dlp has to be installed. An exception is logged and not passed on.
QCoro::Task<std::optional<QString>> YtDlpManager::getCurrentVersion(bool forceCheck) {
    if (!forceCheck && _checkedFile.last()) {
        co_return QString(*_checkedFile.last());
    }
    try {
        const QString file = getYtDlpFile();
        if (!QFileInfo::exists(file)) {
            co_return std::nullopt;
        }
        // Even a forced check takes a version remembered for this file instead of starting it
        // again. Code that replaces the executable must therefore call forget() first, as both
        // installers do.
        if (const std::optional<QString> known = _checkedFile.versionOf(file)) {
            co_return QString(*known);
        }
        const QStringList arguments{QStringLiteral("--version")};
        const ToolProcess::Result result = co_await ToolProcess::run(file, arguments, _settings.versionTimeout);
        if (result.exitCode != 0) {
            co_return std::nullopt;
        }
        const QString version = QString::fromUtf8(result.standardOutput).trimmed();
        _checkedFile.remember(file, version);
        co_return version;
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not read the installed yt-dlp version: ") +
                           AppLogger::describe(error));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> YtDlpManager::getLatestVersion(QString channel, bool forceCheck) {
    const Reasoned<std::optional<QString>> latest = co_await latestVersionWithReason(channel, forceCheck);
    co_return latest.value;
}

// Passes on the failure that getRelease caught, so a caller can tell why there is no version. On
// success the failure is null.
QCoro::Task<Reasoned<std::optional<QString>>> YtDlpManager::latestVersionWithReason(QString channel, bool forceCheck) {
    const Reasoned<std::optional<ReleaseInfo>> release = co_await getRelease(channel, forceCheck);
    if (!release.value) {
        co_return Reasoned<std::optional<QString>>{std::nullopt, release.failure};
    }
    co_return Reasoned<std::optional<QString>>{release.value->version, nullptr};
}

QCoro::Task<Reasoned<std::optional<YtDlpManager::ReleaseInfo>>> YtDlpManager::getRelease(QString channel, bool force) {
    const QString key = normalizeChannel(channel);
    // An entry counts as fresh for less than 3,600,000 ms: one fetched 59 minutes ago is returned,
    // one fetched exactly 60 minutes ago is queried again. With force set the cache isn't read,
    // though the new answer is still stored.
    if (!force && _releaseCache.contains(key) && _releaseFetchedAt.contains(key) &&
        _releaseFetchedAt.value(key).msecsTo(QDateTime::currentDateTime()) < 3600 * 1000) {
        co_return Reasoned<std::optional<ReleaseInfo>>{_releaseCache.value(key), nullptr};
    }
    std::exception_ptr failure;
    try {
        const ReleaseInfo release = co_await fetchRelease(key);
        // Stored after a successful fetch alone, so a failed query neither replaces the earlier
        // entry nor renews its time.
        _releaseCache.insert(key, release);
        _releaseFetchedAt.insert(key, QDateTime::currentDateTime());
        co_return Reasoned<std::optional<ReleaseInfo>>{release, nullptr};
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not query the ") + key + QStringLiteral(" yt-dlp channel: ") +
                           AppLogger::describe(error));
        // Must be taken inside the handler, since std::current_exception() returns null once the
        // handler has ended.
        failure = std::current_exception();
    }
    co_return Reasoned<std::optional<ReleaseInfo>>{std::nullopt, failure};
}

// Turns the channel's latest release into version, download address and digest. It throws if this
// platform's asset is missing or the version or address is empty, while a missing digest is
// accepted: the version can still be compared without one.
QCoro::Task<YtDlpManager::ReleaseInfo> YtDlpManager::fetchRelease(QString channel) {
    const Json body = co_await GitHubRequest::fetchObject(
        GitHubRequest::endpoint(_settings.githubApi, feedPath(channel)), kUserAgent, _settings.feedTimeout,
        [](int status) { return QStringLiteral("GitHub returned HTTP %1").arg(status); });
    const QString assetName = releaseAssetName();
    // Points into body, which stays alive in the coroutine until the return, so the asset needs no
    // copy.
    const Json* asset = nullptr;
    if (const auto assets = body.find("assets"); assets != body.end() && assets->is_array()) {
        for (const Json& candidate : *assets) {
            if (candidate.is_object() && jsonText(candidate, "name") == assetName) {
                asset = &candidate;
                break;
            }
        }
    }
    if (!asset) {
        throw StateError(QStringLiteral("Release does not contain ") + assetName);
    }
    ReleaseInfo release;
    release.version = jsonText(body, "tag_name").trimmed();
    release.downloadUrl = jsonText(*asset, "browser_download_url");
    const auto digest = asset->find("digest");
    release.sha256 = parseSha256(digest != asset->end() && digest->is_string()
                                     ? std::optional<QString>(QString::fromStdString(digest->get<std::string>()))
                                     : std::nullopt);
    if (release.version.isEmpty() || release.downloadUrl.isEmpty()) {
        throw FormatError(QStringLiteral("Incomplete GitHub release metadata"));
    }
    co_return release;
}

// Returns true at once if an installed yt-dlp answers with its version, so the bundled copy
// doesn't overwrite a working one.
QCoro::Task<bool> YtDlpManager::ensureBundledBootstrapReady(Status onStatus) {
    const auto version = co_await getCurrentVersion(true);
    if (version) {
        co_return true;
    }
    // Named first: g++ 12 destroys a temporary with a destructor inside a co_await expression
    // twice, which frees the captured status callback under its caller.
    const std::function<QCoro::Task<bool>()> install = [this, onStatus] { return installBundledBootstrap(onStatus); };
    const bool ready = co_await _bootstrapRun.join(install);
    co_return ready;
}

// A folder given in the settings takes precedence over the default folder of bundled tools.
QString YtDlpManager::bundledCopy() const {
    const QString folder =
        _settings.bundledFolder.isEmpty() ? ToolLocations::bundledToolsFolder() : _settings.bundledFolder;
    return QDir(folder).filePath(ToolLocations::executableName(QStringLiteral("yt-dlp")));
}

// Puts the bundled copy in place and returns true just when it then reports a version. Exceptions
// are logged and become false, which lets ensureYtDlpReady go on to a download.
QCoro::Task<bool> YtDlpManager::installBundledBootstrap(Status onStatus) {
    try {
        // The pass is held until the coroutine ends and so spans the copy, the swap and the
        // version check. The download path enters the same gate.
        const SerialGate::Pass pass = co_await _installGate.enter();
        if (onStatus) {
            onStatus(QStringLiteral("Using the bundled offline yt-dlp..."));
        }
        const QString target = getYtDlpFile();
        const QString staged = target + QStringLiteral(".bootstrap");
        const QString source = bundledCopy();
        if (!QFileInfo::exists(source)) {
            throw FileSystemError(QStringLiteral("The bundled yt-dlp executable is missing"), source);
        }
        // The copy goes to a ".bootstrap" file beside the target first. The bundled original stays
        // available for later, and a copy that breaks off halfway leaves the target untouched.
        FileOps::copyReplacing(source, staged);
        ToolLocations::markExecutable(staged);
        ExecutableSwap::replace(staged, target);
        // Without this the check below could return the version remembered for the replaced file
        // and never start the new one.
        _checkedFile.forget();
        const auto version = co_await getCurrentVersion(true);
        if (version) {
            AppLogger::info(QStringLiteral("Installed bundled yt-dlp ") + *version +
                            QStringLiteral(" without a download"));
        }
        co_return version.has_value();
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Could not install bundled yt-dlp"), AppLogger::describe(error));
    }
    co_return false;
}

// Tries the sources in order: the installed file, the bundled copy, then a download. A version
// obtained from the first two is still compared with the channel, so a freshly installed bundled
// copy may be updated in the same call.
QCoro::Task<bool> YtDlpManager::ensureYtDlpReady(QString channel, Progress onProgress, Status onStatus) {
    auto version = co_await getCurrentVersion(true);
    if (!version) {
        const bool bootstrapped = co_await ensureBundledBootstrapReady(onStatus);
        if (bootstrapped) {
            version = co_await getCurrentVersion(true);
        }
    }
    if (!version) {
        const bool installed = co_await downloadAndInstall(channel, onProgress, onStatus);
        co_return installed;
    }
    const auto latest = co_await getLatestVersion(channel);
    // Any difference leads to an installation, not just a newer version, so switching to a channel
    // whose release is older installs that one. If the channel can't be read, latest is empty and
    // the installed version is kept.
    if (latest && *latest != *version) {
        const bool installed = co_await downloadAndInstall(channel, onProgress, onStatus);
        co_return installed;
    }
    if (onProgress) {
        onProgress(100);
    }
    if (onStatus) {
        onStatus(QStringLiteral("yt-dlp ") + *version + QStringLiteral(" is ready"));
    }
    co_return true;
}

QCoro::Task<bool> YtDlpManager::downloadAndInstall(QString channel, Progress onProgress, Status onStatus) {
    const Reasoned<bool> installed = co_await downloadAndInstallWithReason(channel, onProgress, onStatus);
    co_return installed.value;
}

// Holds the gate around the whole run. runDownloadAndInstall doesn't enter it by itself, so it has
// to be reached through here.
QCoro::Task<Reasoned<bool>> YtDlpManager::downloadAndInstallWithReason(QString channel, Progress onProgress,
                                                                       Status onStatus) {
    const SerialGate::Pass pass = co_await _installGate.enter();
    const Reasoned<bool> installed = co_await runDownloadAndInstall(channel, onProgress, onStatus);
    co_return installed;
}

QCoro::Task<Reasoned<bool>> YtDlpManager::runDownloadAndInstall(QString channel, Progress onProgress, Status onStatus) {
    // Wraps the callback so that the steps below can report without testing each time whether one
    // was given.
    const auto status = [&onStatus](const QString& text) {
        if (onStatus) {
            onStatus(text);
        }
    };
    QString temporary;
    // What made the feed unreadable, when that ended the download: the reason the user is told.
    std::exception_ptr unreadableFeed;
    std::exception_ptr failure;
    try {
        const QString key = normalizeChannel(channel);
        status(QStringLiteral("Checking the ") + key + QStringLiteral(" channel..."));
        // Forced past the cache, so the address and the digest come from one current answer of the
        // feed.
        const Reasoned<std::optional<ReleaseInfo>> read = co_await getRelease(key, true);
        const std::optional<ReleaseInfo>& release = read.value;
        if (!release) {
            // Kept apart because the StateError thrown next says merely that the information is
            // unavailable; the handler prefers this original cause.
            unreadableFeed = read.failure;
            throw StateError(QStringLiteral("Release information is unavailable"));
        }
        // An executable is never installed unchecked: without a published digest there is
        // nothing to verify the download against.
        if (!release->sha256) {
            throw StateError(QStringLiteral("yt-dlp ") + release->version +
                             QStringLiteral(" publishes no SHA-256 digest, so it cannot be verified"));
        }
        status(QStringLiteral("Downloading yt-dlp ") + release->version + QStringLiteral("..."));
        const QString target = getYtDlpFile();
        temporary = target + QStringLiteral(".download");
        // A partial file left by an earlier attempt would otherwise lie where the new download is
        // written.
        FileOps::removeIfExists(temporary);

        {
            // The inner block ends the stream and then the client, in reverse order of
            // declaration, before the file is verified and swapped.
            QNetworkAccessManager client;
            QNetworkRequest request = GitHubRequest::make(QUrl(release->downloadUrl), kUserAgent);
            // Follows redirects but refuses one that leads from HTTPS to plain HTTP.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            const auto stream = co_await HttpStream::get(client, request, _settings.downloadHeadTimeout);
            if (stream->status() != 200) {
                throw HttpError(QStringLiteral("Download returned HTTP %1").arg(stream->status()));
            }
            const qint64 announced = stream->contentLength();
            co_await FileDownload::streamBodyToFile(
                *stream, temporary, _settings.downloadIdleTimeout, [&onProgress, announced](qint64 received) {
                    // Without a known length there is nothing to divide by, so no progress is
                    // reported until the final 100. With 20,000,000 bytes announced, 5,000,000
                    // received gives 25.
                    if (onProgress && announced > 0) {
                        onProgress(static_cast<double>(received) * 100.0 / static_cast<double>(announced));
                    }
                });
        }

        status(QStringLiteral("Verifying SHA-256..."));
        // Checked before the file is made executable or moved to the target, so a mismatch leaves
        // the installed yt-dlp as it was.
        if (FileDigest::sha256Hex(temporary) != *release->sha256) {
            throw FormatError(QStringLiteral("yt-dlp SHA-256 verification failed"));
        }
        ToolLocations::markExecutable(temporary);
        ExecutableSwap::replace(temporary, target);
        // Has to come after the swap and before the check, so that the version is read from the
        // new file.
        _checkedFile.forget();
        const auto version = co_await getCurrentVersion(true);
        if (!version) {
            throw StateError(QStringLiteral("The downloaded executable did not start correctly"));
        }
        if (onProgress) {
            onProgress(100);
        }
        status(QStringLiteral("yt-dlp ") + *version + QStringLiteral(" is ready"));
        AppLogger::info(QStringLiteral("Installed yt-dlp ") + *version + QStringLiteral(" from ") + key);
        co_return Reasoned<bool>{true, nullptr};
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Could not install yt-dlp"), AppLogger::describe(error));
        // The feed's own error wins if there was one; otherwise the exception caught here is the
        // reason returned.
        failure = unreadableFeed ? unreadableFeed : std::current_exception();
    }
    status(QStringLiteral("yt-dlp update failed"));
    // The name is still empty if the run failed before the target path was known. The result of
    // the removal is ignored, as the file may never have been created or may already have been
    // moved.
    if (!temporary.isEmpty()) {
        QFile::remove(temporary);
    }
    co_return Reasoned<bool>{false, failure};
}
