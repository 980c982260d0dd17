/*
 * Finds a newer release in a JSON feed, downloads its package and hands it to a separate installer
 * process. checkForUpdate fills an AppRelease, download turns it into the path of a file whose
 * SHA-256 digest matched, and install passes that path to startWindowsUpdater. Both the package
 * and the installer's copy are placed under workFolder. Problems are reported as exceptions, so an
 * empty answer from checkForUpdate means only that the release is not newer.
 */
#include "services/updater/app_update_service.h"

#include "app_build_info.h"
#include "services/cookies/private_folder.h"
#include "services/downloader/tool_locations.h"
#include "services/lifecycle/process_exit.h"
#include "services/network/file_download.h"
#include "services/network/github_request.h"
#include "services/network/http_stream.h"
#include "services/updater/app_update_asset_names.h"
#include "services/updater/app_version.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/file_digest.h"
#include "shared/utils/file_ops.h"
#include "shared/utils/private_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>

#include <qcoro/qcorotimer.h>

namespace {

using Json = nlohmann::ordered_json;

const QByteArray kUserAgent = "Tavrane-app-updater";

// A JSON value of the expected type, or a failed check.
const Json* typedField(const Json& object, const char* key, bool (Json::*isType)() const noexcept) {
    // An absent key gives null and leaves the decision to the caller, while a present value of
    // another type, JSON null included, throws. The returned pointer points into `object` and must
    // not outlive it.
    const auto it = object.find(key);
    if (it == object.end()) {
        return nullptr;
    }
    if (!((*it).*isType)()) {
        throw FormatError(
            QStringLiteral("The release feed has an unexpected value for \"%1\"").arg(QLatin1String(key)));
    }
    return &*it;
}

// A missing field and an empty text both come back as an empty string. A caller that must tell
// them apart has to test for the key itself, as checkForUpdate does for the download address.
QString textField(const Json& object, const char* key) {
    const Json* value = typedField(object, key, &Json::is_string);
    return value ? QString::fromStdString(value->get<std::string>()) : QString();
}

}  // namespace

AppUpdateService::AppUpdateService(AppUpdateSettings settings) : _settings(std::move(settings)) {}

// The feed's asset must carry exactly this name, since the search compares without any tolerance
// for case or version suffixes.
QString AppUpdateService::expectedAssetName() {
#ifdef _WIN32
    return QStringLiteral("Tavrane-Windows-x64.zip");
#else
    return QStringLiteral("Tavrane-Linux-x64.zip");
#endif
}

// Turns a tag into a single path component: "v1.2/beta" becomes "v1.2_beta", ".." becomes "_.."
// and an empty tag becomes "_". Without this, a slash or ".." in a tag could lead outside the
// updates folder.
QString AppUpdateService::safeFolderName(const QString& tag) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    static const QRegularExpression dotsOnly(QStringLiteral("^\\.*$"));
    QString name = QString(tag).replace(unsafe, QStringLiteral("_"));
    if (dotsOnly.match(name).hasMatch()) {
        name = QStringLiteral("_") + name;  // never "", "." or ".."
    }
    return name;
}

QStringList AppUpdateService::workFolderCandidates() {
    return PrivateFolder::candidatesNamed(QStringLiteral("Tavrane"));
}

QString AppUpdateService::workFolder() {
    // Between the check of its digest and its installation, a package in a folder another local
    // user could write might be swapped, and so might the installer's copy before it starts.
    return PrivateFolder::firstUsable(workFolderCandidates());
}

QString AppUpdateService::executablePath() const {
    const QString path =
        _settings.executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : _settings.executablePath;
    return QFileInfo(path).absoluteFilePath();
}

QCoro::Task<QString> AppUpdateService::currentVersion() {
    const QString version =
        _settings.runningVersion.isEmpty() ? QString::fromUtf8(AppBuildInfo::kVersion) : _settings.runningVersion;
    // Drops build metadata before versions are compared: "1.4.0+12" gives "1.4.0".
    co_return version.section(QLatin1Char('+'), 0, 0);
}

QCoro::Task<std::optional<AppRelease>> AppUpdateService::checkForUpdate() {
    const Json body = co_await GitHubRequest::fetchObject(
        _settings.feedUrl, kUserAgent, _settings.feedTimeout,
        [](int status) { return QStringLiteral("GitHub release check failed (%1).").arg(status); });
    const QString tag = textField(body, "tag_name").trimmed();
    QString version = tag;
    if (version.startsWith(QLatin1Char('v')) || version.startsWith(QLatin1Char('V'))) {
        version.remove(0, 1);
    }
    const QString running = co_await currentVersion();
    // This comes before the assets are looked at, so a release that is not newer causes no error
    // even when it lacks a package for this platform.
    if (!AppVersion::isNewer(version, running)) {
        co_return std::nullopt;
    }
    const Json* assets = typedField(body, "assets", &Json::is_array);
    const QString assetName = expectedAssetName();
    // A feed without "assets" is searched as an empty list and so ends in the same missing-package
    // error as a list without the name.
    const auto asset = AppUpdateAssetNames::find(assets ? *assets : Json::array(), assetName);
    if (!asset) {
        throw StateError(assetName + QStringLiteral(" is missing from release ") + tag + QLatin1Char('.'));
    }
    AppRelease release;
    release.version = version;
    release.tag = tag;
    release.assetName = assetName;
    const QString digest = textField(*asset, "digest");
    // The prefix is seven characters long, so "sha256:AB12" yields "ab12". Any other form leaves
    // sha256 unset, and download then refuses the release.
    if (digest.startsWith(QLatin1String("sha256:"))) {
        release.sha256 = digest.mid(7).toLower();
    }
    if (!asset->contains("browser_download_url")) {
        throw FormatError(QStringLiteral("The release feed names no download address for ") + assetName);
    }
    release.downloadUrl = textField(*asset, "browser_download_url");
    const Json* size = typedField(*asset, "size", &Json::is_number);
    release.size = size ? size->get<qint64>() : 0;
    co_return release;
}

// The parameters are taken by value because the coroutine suspends: its own copies live on in its
// frame, and the progress lambda can refer to onProgress across the wait.
QCoro::Task<QString> AppUpdateService::download(AppRelease release, std::function<void(double)> onProgress) {
    // A package is never installed unverified: without a published digest there is nothing to
    // check it against.
    if (!release.sha256) {
        throw StateError(QStringLiteral("Release ") + release.tag +
                         QStringLiteral(" publishes no SHA-256 digest for its package, so it was not downloaded."));
    }
    const QString folder = PrivateFiles::ensureFolder(
        QDir(workFolder()).filePath(QStringLiteral("updates/") + safeFolderName(release.tag)));
    const QString target = QDir(folder).filePath(release.assetName);
    const QString partial = target + QStringLiteral(".part");
    // Clears what an interrupted download may have left, so that the new one starts without a
    // partial file.
    FileOps::removeIfExists(partial);

    {
        // This scope ends before the digest is computed, so the stream and then the client are
        // destroyed first; the stream is declared after the client for that order.
        QNetworkAccessManager client;
        QNetworkRequest request{QUrl(release.downloadUrl)};
        request.setRawHeader("User-Agent", kUserAgent);
        // Redirects are followed, but not from https to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        const auto stream = co_await HttpStream::get(client, request, _settings.downloadHeadTimeout);
        if (stream->status() != 200) {
            throw HttpError(QStringLiteral("Update download failed (%1).").arg(stream->status()));
        }
        // A negative content length counts as unknown, and the size from the feed stands in for
        // it. If that is 0 too, no fractions are reported until the final 1.0.
        const qint64 expected = stream->contentLength() >= 0 ? stream->contentLength() : release.size;
        co_await FileDownload::streamBodyToFile(
            *stream, partial, _settings.downloadIdleTimeout, [&onProgress, expected](qint64 received) {
                // The test for at least 1 also prevents a division by zero. With 200 bytes
                // expected, 50 received reports 0.25; receiving more than expected stays at 1.0.
                if (onProgress && expected >= 1) {
                    onProgress(std::clamp(static_cast<double>(received) / static_cast<double>(expected), 0.0, 1.0));
                }
            });
    }
    // The file gets its final name only after this check, so a failed download never replaces an
    // earlier package there. The comparison is case-sensitive, which is why checkForUpdate
    // lower-cases the published digest.
    if (FileDigest::sha256Hex(partial) != *release.sha256) {
        QFile::remove(partial);
        throw FormatError(QStringLiteral("The downloaded update failed its SHA-256 integrity check."));
    }
    FileOps::removeIfExists(target);
    FileOps::move(partial, target);
    if (onProgress) {
        onProgress(1.0);
    }
    co_return target;
}

// The answer is never false: a failure to start the installer leaves as an exception from
// startWindowsUpdater.
QCoro::Task<bool> AppUpdateService::install(QString packagePath) {
    co_await startWindowsUpdater(packagePath);
    co_return true;
}

// install calls this without a platform check, whatever the name suggests. The package must
// already be verified, because the digest computed here describes the file as it is now and is not
// compared with the release's.
QCoro::Task<> AppUpdateService::startWindowsUpdater(QString packagePath) {
    const QString executable = executablePath();
    const QString programFolder = QFileInfo(executable).absolutePath();
    const QString installer =
        _settings.installerPath.isEmpty()
            ? QDir(programFolder).filePath(ToolLocations::executableName(QStringLiteral("updater")))
            : _settings.installerPath;
    if (!QFileInfo::exists(installer)) {
        throw StateError(
            ToolLocations::executableName(QStringLiteral("updater")) + QStringLiteral(" is missing beside ") +
            ToolLocations::executableName(QString::fromUtf8(AppBuildInfo::kProductName)) + QLatin1Char('.'));
    }
    // The installer replaces the installation folder it lives in, so a copy outside it runs.
    const QString launcher =
        QDir(workFolder())
            .filePath(ToolLocations::executableName(QStringLiteral("updater-launcher-") +
                                                    QString::number(QDateTime::currentMSecsSinceEpoch())));
    // The milliseconds in the name keep this copy apart from one left by an earlier attempt, which
    // might still be running.
    FileOps::copyReplacing(installer, launcher);
    ToolLocations::markExecutable(launcher);
    // The installer checks its own copy of the package against this before it unpacks anything.
    const QString digest = FileDigest::sha256Hex(packagePath);
    // Each argument is its own list entry, so paths with spaces need no quoting. The installer
    // receives this process's id, the folder to replace and the program to restart.
    const QStringList arguments{QStringLiteral("--package"), QFileInfo(packagePath).absoluteFilePath(),
                                QStringLiteral("--sha256"),  digest,
                                QStringLiteral("--target"),  programFolder,
                                QStringLiteral("--pid"),     QString::number(QCoreApplication::applicationPid()),
                                QStringLiteral("--restart"), executable};
    QProcess process;
    process.setProgram(launcher);
    process.setArguments(arguments);
    // The null devices detach the installer from this process's standard streams, as it is meant
    // to outlive them.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // A detached process is not tied to `process`, so it keeps running when that object and this
    // program are gone. Success means only that it started.
    if (!process.startDetached()) {
        throw ProcessError(QStringLiteral("The update installer could not be started"), launcher);
    }
    AppLogger::info(QStringLiteral("Windows updater started for ") + packagePath);
    // The wait suspends the coroutine and leaves the event loop running. The exit has to stay
    // last, after the installer has started, or nothing would carry on the update.
    co_await QCoro::sleepFor(_settings.exitDelay);
    ProcessExit::exit(0);
}
