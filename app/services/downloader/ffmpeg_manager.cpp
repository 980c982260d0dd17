/*
 * Keeps a matching pair of ffmpeg and ffprobe ready, either the system's own or a managed pair in
 * the application data folder. ensureFFmpegReady tries three sources in order: the pair already
 * there, the bundled archive, then a download of two entries from the release ZIP. Both installs
 * unpack into a staging folder, run the staged programs, and swap them in through
 * installStagedTools, which restores the previous pair on failure. _installGate lets one install
 * at a time touch the folder. _cachedVersion holds the installed version and _latestVersion the
 * published one, which is kept for an hour.
 */
#include "services/downloader/ffmpeg_manager.h"

#include "platform/archive_unpacker.h"
#include "platform/tool_process.h"
#include "services/downloader/tool_locations.h"
#include "services/downloader/zip/remote_zip_archive.h"
#include "services/network/http_stream.h"
#include "services/network/network_failure.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/checked_file_replace.h"
#include "shared/utils/file_ops.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStandardPaths>

#include <chrono>

namespace {

const QByteArray kUserAgent = "Kovra-Downloader";
// Added to the build site's path. The same address with ".ver" appended gives the version text.
const QString kArchivePath = QStringLiteral("/ffmpeg/builds/ffmpeg-release-essentials.zip");

QString ffmpegName() {
    return ToolLocations::executableName(QStringLiteral("ffmpeg"));
}

QString ffprobeName() {
    return ToolLocations::executableName(QStringLiteral("ffprobe"));
}

QString bundledArchiveName() {
#ifdef _WIN32
    return QStringLiteral("ffmpeg-windows-x64.zip");
#else
    return QStringLiteral("ffmpeg-linux-x64.zip");
#endif
}

// Gives each staging folder a name of its own, so a new attempt does not land in the remains of an
// earlier one.
QString microsecondStamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return QString::number(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

// Removes a staging folder that was created, logging what could not be removed.
void dropStaging(const QString& folder) {
    // An empty name means the attempt failed before its folder was made.
    if (!folder.isEmpty() && !FileOps::removeFolder(folder)) {
        AppLogger::warning(QStringLiteral("Could not remove the FFmpeg staging folder ") + folder);
    }
}

}  // namespace

QUrl FFmpegManagerSettings::defaultBuildSite() {
#ifdef _WIN32
    return QUrl(QStringLiteral("https://www.gyan.dev"));
#else
    return QUrl();  // the build site publishes Windows builds only
#endif
}

// When true, this class only looks the pair up on PATH and installs nothing.
bool FFmpegManagerSettings::usesSystemToolsByDefault() {
#ifdef _WIN32
    return false;
#else
    return true;
#endif
}

FFmpegManager::FFmpegManager(FFmpegManagerSettings settings) : _settings(std::move(settings)) {}

QString FFmpegManager::getFFmpegDirectory() const {
    // Inside the application data folder, where the other managed files are and the reset finds it.
    QString base = AppFolders::roamingAppData().value_or(qEnvironmentVariable("HOME"));
    // Reached when there is neither an application data folder nor a HOME value.
    if (base.isEmpty()) {
        base = QDir::currentPath();
    }
    // Asking for the path also makes the folder, so the getters built on it touch the disk and can
    // throw.
    return FileOps::ensureFolder(
        QDir(QDir::fromNativeSeparators(base)).filePath(QStringLiteral("KovraDownloader/ffmpeg")));
}

QString FFmpegManager::getFFmpegFile() const {
    return QDir(getFFmpegDirectory()).filePath(ffmpegName());
}

QString FFmpegManager::getFFprobeFile() const {
    return QDir(getFFmpegDirectory()).filePath(ffprobeName());
}

// Empty when ffprobe is missing, even if ffmpeg itself is there: one without the other is of no
// use here.
std::optional<QString> FFmpegManager::getFFmpegPath() const {
    const auto pair = pairInUse();
    return pair ? std::optional<QString>(pair->first) : std::nullopt;
}

std::optional<std::pair<QString, QString>> FFmpegManager::systemTools() const {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    // findExecutable returns an empty string for a program that is not on PATH. Both are needed,
    // so a lone ffmpeg counts as no tools.
    if (ffmpeg.isEmpty() || ffprobe.isEmpty()) {
        return std::nullopt;
    }
    return std::make_pair(ffmpeg, ffprobe);
}

// Tests only that the files are there; whether they run is found out by reading their versions.
std::optional<std::pair<QString, QString>> FFmpegManager::pairInUse() const {
    if (_settings.systemTools) {
        return systemTools();
    }
    const QString ffmpeg = getFFmpegFile();
    const QString ffprobe = getFFprobeFile();
    if (!QFileInfo::exists(ffmpeg) || !QFileInfo::exists(ffprobe)) {
        return std::nullopt;
    }
    return std::make_pair(ffmpeg, ffprobe);
}

// Cuts a version down to two or three numbers so that texts from different sources compare equal:
// "v7.1-full" and "7.1" both give "7.1", and "7.0.2-essentials" gives "7.0.2". Text without such
// numbers, as "N-123-gabc", comes back trimmed but otherwise whole.
QString FFmpegManager::normalizeVersion(const QString& text) {
    QString value = text.trimmed();
    if (value.startsWith(QLatin1Char('v')) || value.startsWith(QLatin1Char('V'))) {
        value.remove(0, 1);
    }
    static const QRegularExpression dotted(QStringLiteral(R"(\d+\.\d+(?:\.\d+)?)"));
    const auto match = dotted.match(value);
    return match.hasMatch() ? match.captured(0) : value;
}

// The strings are taken by value because the coroutine still needs them after it has been
// suspended.
QCoro::Task<std::optional<QString>> FFmpegManager::readToolVersion(QString executable, QString toolName) {
    const QStringList arguments{QStringLiteral("-version")};
    const ToolProcess::Result result = co_await ToolProcess::run(executable, arguments, _settings.versionTimeout);
    // A program that starts but fails gives an empty answer here, while an error thrown by the run
    // itself passes to the caller.
    if (result.exitCode != 0) {
        co_return std::nullopt;
    }
    // The line break keeps the end of one stream from running into the start of the other.
    const QString output =
        QString::fromUtf8(result.standardOutput) + QLatin1Char('\n') + QString::fromUtf8(result.standardError);
    const QRegularExpression pattern(QRegularExpression::escape(toolName) + QStringLiteral(R"( version ([^\s]+))"),
                                     QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(output);
    co_return match.hasMatch() ? std::optional<QString>(normalizeVersion(match.captured(1))) : std::nullopt;
}

QCoro::Task<FFmpegManager::PairVersions> FFmpegManager::readBothVersions(QString ffmpeg, QString ffprobe) {
    // Both programs run at the same time; both are awaited even when one fails.
    auto ffmpegRead = readToolVersion(ffmpeg, QStringLiteral("ffmpeg"));
    auto ffprobeRead = readToolVersion(ffprobe, QStringLiteral("ffprobe"));
    std::exception_ptr failure;
    PairVersions versions;
    try {
        versions.first = co_await std::move(ffmpegRead);
    } catch (...) {
        // Kept and not thrown at once: leaving now would let ffprobe run on while the caller moves
        // or deletes its file.
        failure = std::current_exception();
    }
    try {
        versions.second = co_await std::move(ffprobeRead);
    } catch (...) {
        // The first failure is the one reported when both programs fail.
        failure = failure ? failure : std::current_exception();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return versions;
}

// The strict form used for installs: a missing answer or a mismatch throws, where
// getCurrentVersion only returns nothing.
QCoro::Task<QString> FFmpegManager::checkedPairVersion(QString ffmpeg, QString ffprobe) {
    const PairVersions versions = co_await readBothVersions(ffmpeg, ffprobe);
    if (!versions.first || !versions.second) {
        throw StateError(QStringLiteral("FFmpeg or FFprobe failed its executable check"));
    }
    // Compares the shortened versions, so builds "7.1-a" and "7.1-b" count as a match, while 7.1
    // and 7.1.1 do not.
    if (*versions.first != *versions.second) {
        throw StateError(QStringLiteral("FFmpeg and FFprobe versions do not match"));
    }
    co_return QString(*versions.first);
}

// Runs both programs unless a cached answer will do. Missing files, a failed run and an unreadable
// version all end as an empty result, so callers need not catch them.
QCoro::Task<std::optional<QString>> FFmpegManager::getCurrentVersion(bool forceCheck) {
    if (!forceCheck && _cachedVersion) {
        // Returned as a copy, because QCoro moves out of a non-const lvalue given to co_return and
        // would empty the cache.
        co_return QString(*_cachedVersion);
    }
    try {
        const auto pair = pairInUse();
        if (!pair) {
            co_return std::nullopt;
        }
        const PairVersions versions = co_await readBothVersions(pair->first, pair->second);
        if (!versions.first || !versions.second) {
            co_return std::nullopt;
        }
        const QString version = *versions.first;  // the pair is compared when it is installed
        _cachedVersion = version;
        AppLogger::info(QStringLiteral("Current FFmpeg version: ") + version);
        co_return version;
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Failed to get FFmpeg version: ") + AppLogger::describe(error));
    }
    co_return std::nullopt;
}

QCoro::Task<QString> FFmpegManager::validateStagedTools(QString ffmpeg, QString ffprobe) {
    if (!QFileInfo::exists(ffmpeg) || !QFileInfo::exists(ffprobe)) {
        throw FileSystemError(QStringLiteral("The archive does not contain both required FFmpeg tools"));
    }
    // Unpacked files can lack the permission to execute, and the version check below has to start
    // them.
    ToolLocations::markExecutable(ffmpeg);
    ToolLocations::markExecutable(ffprobe);
    const QString version = co_await checkedPairVersion(ffmpeg, ffprobe);
    co_return version;
}

// Swaps the pair in as a unit: backs up both targets, moves both new files, then runs them from
// their final place. Both installs call it while holding _installGate, which keeps another install
// from using the same backup names.
QCoro::Task<> FFmpegManager::installStagedTools(QString stagedFfmpeg, QString stagedFfprobe) {
    const QList<std::pair<QString, QString>> moves{{stagedFfmpeg, getFFmpegFile()}, {stagedFfprobe, getFFprobeFile()}};
    // Lists only targets that existed and were moved away; on a first install it stays empty and a
    // rollback just removes the new files.
    QList<std::pair<QString, QString>> backups;  // (target, backup)
    QStringList installed;
    std::exception_ptr failure;
    try {
        for (const auto& [staged, target] : moves) {
            const QString backup = target + QStringLiteral(".backup");
            // A backup left over from an earlier install would stand in the way of the move.
            FileOps::removeIfExists(backup);
            if (QFileInfo::exists(target)) {
                FileOps::move(target, backup);
                backups.append({target, backup});
            }
        }
        for (const auto& [staged, target] : moves) {
            FileOps::move(staged, target);
            // Noted only after its move succeeded, so the rollback deletes no file that was not
            // put there by this call.
            installed.append(target);
        }
        // The staged files were checked already; this run shows that they also start from the
        // folder they will be used in, while the backups still exist.
        const QString version = co_await validateStagedTools(getFFmpegFile(), getFFprobeFile());
        AppLogger::debug(QStringLiteral("Validated installed FFmpeg ") + version);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // All or nothing: the previous pair comes back.
        for (const QString& target : installed) {
            // Has to come before the renames, which do not overwrite. If moving ffprobe fails, for
            // example, the new ffmpeg is deleted here and both old programs are renamed back
            // below.
            QFile::remove(target);
        }
        for (const auto& [target, backup] : backups) {
            if (QFileInfo::exists(backup)) {
                QFile::rename(backup, target);
            }
        }
        std::rethrow_exception(failure);
    }
    for (const auto& [target, backup] : backups) {
        try {
            FileOps::removeIfExists(backup);
        } catch (const std::exception& error) {
            // The new pair already works, so a leftover backup is only logged; the next install
            // removes it first.
            AppLogger::warning(QStringLiteral("Could not remove FFmpeg backup: ") + AppLogger::describe(error));
        }
    }
}

void FFmpegManager::copyBundledNotices(const QString& stagingFolder) const {
    for (const QString& name :
         {QStringLiteral("LICENSE.txt"), QStringLiteral("README.txt"), QStringLiteral("SOURCE.txt")}) {
        const QString source = QDir(stagingFolder).filePath(name);
        // A notice the archive does not hold is skipped, and any older copy of it stays.
        if (QFileInfo::exists(source)) {
            FileOps::copyReplacing(source, QDir(getFFmpegDirectory()).filePath(name));
        }
    }
}

QString FFmpegManager::stagingFolder(const QString& prefix) const {
    // Staging inside the FFmpeg folder keeps the later moves on the same volume as their targets.
    return QDir(getFFmpegDirectory()).filePath(prefix + microsecondStamp());
}

QCoro::Task<bool> FFmpegManager::ensureBundledBootstrapReady(Status onStatus) {
    // Named first: g++ 12 destroys a temporary with a destructor inside a co_await expression
    // twice, which frees the captured status callback under its caller.
    const std::function<QCoro::Task<bool>()> install = [this, onStatus] { return bootstrapOnce(onStatus); };
    // Callers that arrive during a run share it, so the start-up search and a preparation on
    // demand do not unpack the archive twice at once.
    const bool ready = co_await _bootstrapRun.join(install);
    co_return ready;
}

QCoro::Task<bool> FFmpegManager::bootstrapOnce(Status onStatus) {
    // A pair that runs is left alone whatever its version, so the bundled archive does not replace
    // a newer download.
    const auto installedVersion = co_await getCurrentVersion(true);
    if (installedVersion) {
        co_return true;
    }
    if (_settings.systemTools) {
        AppLogger::warning(
            QStringLiteral("No usable ffmpeg and ffprobe on PATH; the system's ffmpeg package provides them"));
        co_return false;
    }
    // Declared outside the try block so that the failure path can still remove the folder.
    QString staging;
    try {
        // Held until the try block is left, and so over every step that changes the installed
        // files.
        const SerialGate::Pass pass = co_await _installGate.enter();
        if (onStatus) {
            onStatus(QStringLiteral("Preparing bundled FFmpeg tools..."));
        }
        staging = FileOps::ensureFolder(stagingFolder(QStringLiteral(".bootstrap-")));
        const QString folder =
            _settings.bundledFolder.isEmpty() ? ToolLocations::bundledToolsFolder() : _settings.bundledFolder;
        const QString archive = QDir(folder).filePath(bundledArchiveName());
        if (!QFileInfo::exists(archive)) {
            throw FileSystemError(QStringLiteral("The bundled FFmpeg archive is missing"), archive);
        }
        co_await ArchiveUnpacker::unpack(archive, staging, _settings.unpackTimeout);
        const QString stagedFfmpeg = QDir(staging).filePath(ffmpegName());
        const QString stagedFfprobe = QDir(staging).filePath(ffprobeName());
        // Checked before installStagedTools, so a broken archive is found while the installed
        // files are still untouched.
        co_await validateStagedTools(stagedFfmpeg, stagedFfprobe);
        co_await installStagedTools(stagedFfmpeg, stagedFfprobe);
        copyBundledNotices(staging);
        // Emptied first: if the read below fails, calls without forceCheck must not go on getting
        // the previous pair's version.
        _cachedVersion.reset();
        const auto version = co_await getCurrentVersion(true);
        if (!version) {
            throw StateError(QStringLiteral("Bundled FFmpeg tools did not start correctly"));
        }
        if (onStatus) {
            onStatus(QStringLiteral("FFmpeg ") + *version + QStringLiteral(" is ready"));
        }
        AppLogger::info(QStringLiteral("Installed bundled FFmpeg ") + *version + QStringLiteral(" without a download"));
        dropStaging(staging);
        co_return true;
    } catch (const std::exception& error) {
        // The failure ends as a false result, after which ensureFFmpegReady can still try the
        // download.
        AppLogger::error(QStringLiteral("Failed to install bundled FFmpeg tools"), AppLogger::describe(error));
    }
    dropStaging(staging);
    co_return false;
}

// Throws when no build site is set. Those who call it do so inside their try blocks, so this
// becomes an ordinary failed check or update.
QUrl FFmpegManager::releaseArchiveUrl() const {
    if (_settings.buildSite.isEmpty()) {
        throw StateError(QStringLiteral("No FFmpeg build source is configured for this platform"));
    }
    QUrl url = _settings.buildSite;
    QString path = url.path();
    // Trailing slashes go because kArchivePath begins with one: a site path of "/mirror/" becomes
    // "/mirror" before the two are joined.
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    url.setPath(path + kArchivePath);
    return url;
}

// Gives a text for the screen only when the failure was a connection problem; an empty result
// leaves the wording of other failures to the caller.
std::optional<QString> FFmpegManager::unreachableText(const std::exception_ptr& failure) {
    if (!NetworkFailure::isUnreachable(failure)) {
        return std::nullopt;
    }
    return QStringLiteral("Could not reach the FFmpeg download site. Check the connection and try again.");
}

// Drops the reason, so an empty result can mean a failed check as well as system tools;
// latestVersionWithReason tells the two apart.
QCoro::Task<std::optional<QString>> FFmpegManager::getLatestVersion(bool forceCheck) {
    const Reasoned<std::optional<QString>> latest = co_await latestVersionWithReason(forceCheck);
    co_return latest.value;
}

QCoro::Task<Reasoned<std::optional<QString>>> FFmpegManager::latestVersionWithReason(bool forceCheck) {
    using Latest = Reasoned<std::optional<QString>>;
    if (_settings.systemTools) {
        co_return Latest{};  // the system's packages bring new versions
    }
    // The limit is 3600 * 1000 ms, one hour. Only a success sets the time, so after a failed check
    // the next call asks the site again.
    if (!forceCheck && _latestVersion && _latestCheckedAt &&
        _latestCheckedAt->msecsTo(QDateTime::currentDateTime()) < 3600 * 1000) {
        co_return Latest{_latestVersion, nullptr};
    }
    std::exception_ptr failure;
    try {
        const QUrl archive = releaseArchiveUrl();
        QNetworkAccessManager client;
        QNetworkRequest request(QUrl(archive.toString() + QStringLiteral(".ver")));
        request.setRawHeader("User-Agent", kUserAgent);
        const HttpStream::Whole response = co_await HttpStream::fetch(client, request, _settings.latestTimeout);
        if (response.status != 200) {
            throw HttpError(QStringLiteral("Version endpoint returned %1").arg(response.status));
        }
        // Shortened in the same way as the versions the programs print, which is what lets the
        // download compare the two directly.
        const QString version = normalizeVersion(QString::fromUtf8(response.body));
        _latestVersion = version;
        _latestCheckedAt = QDateTime::currentDateTime();
        AppLogger::info(QStringLiteral("Latest FFmpeg version: ") + version);
        co_return Latest{version, nullptr};
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Failed to check FFmpeg version: ") + AppLogger::describe(error));
        // Carried out as the reason next to the empty value. The last good answer stays in
        // _latestVersion.
        failure = std::current_exception();
    }
    co_return Latest{std::nullopt, failure};
}

// Goes from the cheapest source to the dearest and stops at the first that works. Progress jumps
// straight to 100 when nothing has to be downloaded.
QCoro::Task<bool> FFmpegManager::ensureFFmpegReady(Progress onProgress, Status onStatus) {
    const auto version = co_await getCurrentVersion(true);
    if (version) {
        if (onProgress) {
            onProgress(100);
        }
        if (onStatus) {
            onStatus(QStringLiteral("FFmpeg ") + *version + QStringLiteral(" is ready"));
        }
        co_return true;
    }
    // The system's pair is not there: nothing can be installed in its place.
    if (_settings.systemTools) {
        // The answer is false without an exception; the caller has to tell the user that the
        // package is missing.
        co_return false;
    }
    // The gate is not held here, since the bundled install and the download each enter it
    // themselves.
    const bool bootstrapped = co_await ensureBundledBootstrapReady(onStatus);
    if (bootstrapped) {
        if (onProgress) {
            onProgress(100);
        }
        co_return true;
    }
    // Without a build site for this platform there is nothing to download from.
    if (_settings.buildSite.isEmpty()) {
        co_return false;
    }
    const bool downloaded = co_await downloadAndInstall(onProgress, onStatus);
    co_return downloaded;
}

QCoro::Task<bool> FFmpegManager::downloadAndInstall(Progress onProgress, Status onStatus) {
    const Reasoned<bool> installed = co_await downloadAndInstallWithReason(onProgress, onStatus);
    co_return installed.value;
}

QCoro::Task<Reasoned<bool>> FFmpegManager::downloadAndInstallWithReason(Progress onProgress, Status onStatus) {
    // Held across the whole download and install. downloadSelectedTools takes no gate itself and
    // relies on this one.
    const SerialGate::Pass pass = co_await _installGate.enter();
    const Reasoned<bool> installed = co_await downloadSelectedTools(onProgress, onStatus);
    co_return installed;
}

QCoro::Task<Reasoned<bool>> FFmpegManager::downloadSelectedTools(Progress onProgress, Status onStatus) {
    // Either callback may be empty. These wrappers hold the test in one place, and their
    // references stay valid because the parameters live in the coroutine frame.
    const auto progress = [&onProgress](double value) {
        if (onProgress) {
            onProgress(value);
        }
    };
    const auto status = [&onStatus](const QString& text) {
        if (onStatus) {
            onStatus(text);
        }
    };
    QNetworkAccessManager client;
    QString staging;
    std::exception_ptr failure;
    try {
        progress(0);
        status(QStringLiteral("Checking the latest FFmpeg release..."));
        const QUrl archiveUrl = releaseArchiveUrl();
        // The version text only confirms which release the archive holds: without it the pair
        // is taken as the archive holds it, once both programs run and print the same version.
        const std::optional<QString> expected = co_await getLatestVersion(true);
        // Gives access to single entries over the network, so the two programs can be fetched
        // without the rest of the archive.
        RemoteZipArchive archive(archiveUrl, client, _settings.requestTimeout, _settings.streamIdleTimeout,
                                 {{"User-Agent", kUserAgent}});
        co_await archive.readEntries();
        // Both entries are looked up before anything is written, so an archive that lacks one of
        // them fails before a staging folder is made.
        const RemoteZipEntry ffmpegEntry = co_await archive.findUniqueFile(ffmpegName());
        const RemoteZipEntry ffprobeEntry = co_await archive.findUniqueFile(ffprobeName());
        // Progress is counted in compressed bytes over both files together, so it does not start
        // again at the second one.
        const qint64 total = ffmpegEntry.compressedSize + ffprobeEntry.compressedSize;
        staging = FileOps::ensureFolder(stagingFolder(QStringLiteral(".update-")));

        qint64 finished = 0;
        for (const RemoteZipEntry& entry : {ffmpegEntry, ffprobeEntry}) {
            // Keeps only the last part of the entry's name: "build/bin/ffmpeg.exe" becomes
            // "ffmpeg.exe" and lands directly in the staging folder, where the check below looks
            // for it.
            const QString fileName =
                QString(entry.name).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
            status(QStringLiteral("Downloading %1 (%2 MiB total)...")
                       .arg(fileName, QString::number(static_cast<double>(total) / 1048576.0, 'f', 1)));
            co_await archive.extractEntry(entry, QDir(staging).filePath(fileName), [&](qint64 received, qint64) {
                // The transfer fills the range from 5 to 90. With 100 MiB in total, 60 finished
                // and 20 received of the second file, it shows 5 + 85 * 80 / 100 = 73. A total of
                // zero shows 90 and avoids the division.
                progress(total > 0 ? 5.0 + 85.0 * static_cast<double>(finished + received) / static_cast<double>(total)
                                   : 90.0);
            });
            finished += entry.compressedSize;
        }
        AppLogger::debug(QStringLiteral("Transferred %1 bytes of the FFmpeg archive").arg(archive.bytesTransferred()));

        progress(92);
        status(QStringLiteral("Verifying FFmpeg and FFprobe..."));
        const QString stagedFfmpeg = QDir(staging).filePath(ffmpegName());
        const QString stagedFfprobe = QDir(staging).filePath(ffprobeName());
        const QString version = co_await validateStagedTools(stagedFfmpeg, stagedFfprobe);
        // Compared as text, so 7.1 is refused when 7.1.1 was announced. The installed pair has not
        // been touched yet at this point.
        if (expected && version != *expected) {
            throw StateError(QStringLiteral("Downloaded FFmpeg is ") + version + QStringLiteral("; expected ") +
                             *expected);
        }
        status(QStringLiteral("Installing FFmpeg tools..."));
        co_await installStagedTools(stagedFfmpeg, stagedFfprobe);

        const QString notice = QStringLiteral("FFmpeg ") + version + QLatin1Char('\n') +
                               QStringLiteral("Source archive: ") + archiveUrl.toString() + QLatin1Char('\n') +
                               QStringLiteral("Installed files: ") + ffmpegName() + QStringLiteral(", ") +
                               ffprobeName() + QLatin1Char('\n') +
                               QStringLiteral("The updater transferred only the selected ZIP entries.\n");
        // Written after the install has succeeded, so the notice does not describe a pair that was
        // rolled back. It takes the place of the bundled SOURCE.txt.
        CheckedFileReplace::replace(QDir(getFFmpegDirectory()).filePath(QStringLiteral("SOURCE.txt")), notice.toUtf8());
        _cachedVersion.reset();
        // The release just fetched counts as the latest, so calls to getLatestVersion without
        // forceCheck need no request for the next hour.
        _latestVersion = version;
        _latestCheckedAt = QDateTime::currentDateTime();
        // Read from the installed files and not taken from version, which also fills the cache
        // that was just emptied.
        const auto installed = co_await getCurrentVersion(true);
        if (!installed) {
            throw StateError(QStringLiteral("Installed FFmpeg tools did not start correctly"));
        }
        progress(100);
        status(QStringLiteral("FFmpeg ") + *installed + QStringLiteral(" is ready"));
        AppLogger::info(QStringLiteral("Installed FFmpeg ") + *installed + QStringLiteral(" after transferring only ") +
                        ffmpegName() + QStringLiteral(" and ") + ffprobeName());
        // The programs were moved out, so this removes the folder and whatever is left in it.
        dropStaging(staging);
        co_return Reasoned<bool>{true, nullptr};
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to update FFmpeg"), AppLogger::describe(error));
        failure = std::current_exception();
    }
    status(QStringLiteral("FFmpeg update failed"));
    dropStaging(staging);
    // The exception goes along so that the caller can explain the failure, for instance through
    // unreachableText.
    co_return Reasoned<bool>{false, failure};
}
