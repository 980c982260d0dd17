/*
 * Takes a queued item from its link to a finished yt-dlp process. startDownload registers the run
 * and hands it to the route choice, which makes a plain yt-dlp attempt, a YouTube.js attempt, or
 * the second after the first has failed. Both routes end in startDownloadAttempt, which prepares
 * folders, cookies and arguments, lets runYtDlp follow the child and passes the outcome on to be
 * recorded. Cancellation comes in from outside while these coroutines are suspended, and meets
 * them through sets and a process table keyed by the item's id.
 */
#include "services/downloader/yt_dlp_download_runner.h"

#include "platform/child_process_tree.h"
#include "platform/tool_process.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/download_path/download_temp_folder.h"
#include "services/downloader/child_environment.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/download_process_follower.h"
#include "services/downloader/download_tool_readiness.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/format_selector_rules.h"
#include "services/downloader/link_safety.h"
#include "services/downloader/media_probe.h"
#include "services/downloader/media_source_resolving.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/youtube_js_route.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "services/network/windows_system_proxy_service.h"
#include "shared/log/app_logger.h"
#include "shared/log/log_sanitizer.h"
#include "shared/utils/signal_wait.h"

#include <QDir>
#include <QProcess>

namespace {

// A failure is logged: the run's outcome stands.
void removeUnfinishedFiles(const QString& downloadFolder, const DownloadItem& item) {
    if (const std::optional<QString> left = DownloadTempFolder::removeRunFolders(downloadFolder, item)) {
        AppLogger::warning(QStringLiteral("Could not remove the unfinished files in ") + *left);
    }
}

}  // namespace

// The dependencies are references, so the collaborators have to outlive the runner.
YtDlpDownloadRunner::YtDlpDownloadRunner(Dependencies dependencies) : _dependencies(dependencies) {}

// The table does not own the trees: each one is a local of a runYtDlp call, which takes its entry
// out before it ends.
YtDlpDownloadRunner::~YtDlpDownloadRunner() {
    for (ChildProcessTree* tree : std::as_const(_processes)) {
        tree->kill();
    }
}

QCoro::Task<> YtDlpDownloadRunner::initialize() {
    co_await tools().initialize();
}

bool YtDlpDownloadRunner::toolsInPlace() const {
    return tools().toolsInPlace();
}

// Brackets the whole run, including a fallback attempt, so a cancel mark set during the first
// attempt still holds for the second. An item without an id is not registered here; an attempt
// refuses it later.
QCoro::Task<> YtDlpDownloadRunner::startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings) {
    const std::optional<qint64> id = item.id();
    if (id) {
        _activeRuns.insert(*id);
    }
    // The exception is kept and rethrown at the end, so that the bookkeeping below is cleared for
    // a failed run as well.
    std::exception_ptr failure;
    try {
        co_await startDownloadRoutes(item, onUpdate, settings);
    } catch (...) {
        failure = std::current_exception();
    }
    if (id) {
        _activeRuns.remove(*id);
        _cancelledBeforeStart.remove(*id);
        _discardPartialFiles.remove(*id);
        // Fired after the id has left the sets, because waitUntilRunEnded looks at _activeRuns
        // again when it wakes.
        emit _runEnded.fired();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> YtDlpDownloadRunner::startDownloadRoutes(DownloadItem item, UpdateCallback onUpdate,
                                                       YtDlpSettings settings) {
    const ResolvedMediaSource source = co_await resolver().resolve(item.url());
    const bool fallbackPossible = YoutubeJsRoute::canTake(youtubeJs(), source);
    // A choice of YouTube.js binds only where the route can be taken: a source from another
    // provider, or a link with no readable video id, goes on to yt-dlp below.
    if (item.sourceEngine() == QStringLiteral("youtubejs")) {
        YoutubeJsRoute::refuseWhenUnavailable(youtubeJs(), source);
        if (fallbackPossible) {
            co_await startYoutubeJsDownload(item, onUpdate, settings, source, false);
            co_return;
        }
    }
    std::exception_ptr failure;
    try {
        co_await startDownloadAttempt(item, onUpdate, settings, std::nullopt);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The original exception goes out unchanged unless YouTube.js can read this link and the error
    // mapper counts the failure as one worth retrying that way.
    if (!fallbackPossible || !DownloadErrorMapper::isRetryableWithYoutubeJs(failure)) {
        std::rethrow_exception(failure);
    }
    AppLogger::warning(
        QStringLiteral("Primary yt-dlp YouTube download failed; retrying with YouTube.js media information"),
        AppLogger::describe(failure));
    co_await startYoutubeJsDownload(item, onUpdate, settings, source, true);
}

// YouTube.js supplies the media information and yt-dlp still does the downloading: the chosen
// format is translated into a selector for yt-dlp, and the settings are copied with that selector
// in its place.
QCoro::Task<> YtDlpDownloadRunner::startYoutubeJsDownload(DownloadItem item, UpdateCallback onUpdate,
                                                          YtDlpSettings settings, ResolvedMediaSource source,
                                                          bool afterYtDlpFailure) {
    std::optional<QString> infoFile;
    std::exception_ptr failure;
    try {
        // The last argument forces a fresh resolution, so an earlier result is not asked for here.
        const YoutubeJsMediaInfo media = co_await youtubeJs().resolve(source.effectiveUrl(), settings, true);
        const QString selector =
            FormatSelectorRules::youtubeJsPortableSelector(media, settings.selectedFormatId(), settings.downloadType());
        AppLogger::info(QStringLiteral("YouTube.js mapped the selected quality to yt-dlp selector: ") + selector);
        // The information document serves the subtitle pass, so without subtitles no file is
        // written and infoFile stays empty.
        if (settings.downloadSubtitlesEnabled()) {
            infoFile = co_await youtubeJs().writeInfoJson(media);
        }
        YtDlpSettings::Changes changes;
        changes.selectedFormatId = selector;
        const YtDlpSettings mapped = settings.copyWith(changes);
        co_await startDownloadAttempt(item, onUpdate, mapped, infoFile);
    } catch (const YoutubeFallbackExhaustedException&) {
        failure = std::current_exception();
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("YouTube.js download fallback failed"), AppLogger::describe(error));
        // Only a retry after yt-dlp failed may say so; the user's own choice fails as itself.
        failure = afterYtDlpFailure
                      ? std::make_exception_ptr(YoutubeFallbackExhaustedException(std::current_exception()))
                      : std::current_exception();
    }
    // Stands after the handlers because C++ does not allow co_await inside a catch block; this way
    // the file is also deleted when the attempt failed.
    co_await youtubeJs().deleteInfoJson(infoFile);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Falls back to the default download folder when the settings name none, and fails when that is
// empty too. The folders returned still hold the shared temp folder; the attempt replaces it with
// the run's own.
QCoro::Task<DownloadRunFolders> YtDlpDownloadRunner::prepareFolders(const YtDlpSettings& settings) {
    QString base = settings.downloadPath();
    if (base.isEmpty()) {
        base = co_await _dependencies.downloadFolders.getDefaultDownloadPath();
        if (base.isEmpty()) {
            throw PlainException(QStringLiteral("No download folder is available"));
        }
    }
    // A folder that already exists is accepted without a log entry; otherwise it is created along
    // with its missing parents.
    const auto ensure = [](const QString& folder, const QString& logText) {
        if (QDir(folder).exists()) {
            return;
        }
        if (!QDir().mkpath(folder)) {
            throw PlainException(QStringLiteral("Could not create the folder ") + folder);
        }
        AppLogger::info(logText + folder);
    };
    ensure(base, QStringLiteral("Created base download directory: "));
    // Before anything is written there: the download's removal may delete its files there after
    // the download folder setting has moved on.
    _dependencies.downloadFolders.rememberRunFolder(base);
    const DownloadRunFolders folders = DownloadRunFolders::below(base);
    // Has to be read before the loop, which creates the temp folder and would make the answer
    // false every time.
    const bool makesTemp = !QDir(folders.temp).exists();
    for (const QString& folder : {folders.temp, folders.video, folders.audio, folders.subtitle, folders.cover}) {
        ensure(folder, QStringLiteral("Created directory: "));
    }
    // The temp folder the run made carries the application's mark, so that the application reset
    // removes it; a "temp" folder that was there before stays the user's.
    if (makesTemp) {
        DownloadTempFolder::prepare(base);
    }
    co_return folders;
}

DownloadItem YtDlpDownloadRunner::report(DownloadItem item, const UpdateCallback& onUpdate) {
    onUpdate(item);
    return item;
}

// One complete yt-dlp run, used by both routes; youtubeJsSubtitleInfoPath is set only when
// YouTube.js wrote a document for the subtitles.
QCoro::Task<> YtDlpDownloadRunner::startDownloadAttempt(DownloadItem item, UpdateCallback onUpdate,
                                                        YtDlpSettings settings,
                                                        std::optional<QString> youtubeJsSubtitleInfoPath) {
    const ResolvedMediaSource source = co_await resolver().resolve(item.url());
    QString link = source.effectiveUrl();
    // A Spotify source is downloaded from the link it was matched to, and from here on the checks,
    // cookies and proxy work with that link.
    if (source.provider() == MediaProvider::spotify) {
        const MediaProbe::ResolvedSourceProbe matched = co_await probe().probeSpotifySource(source, settings);
        link = matched.matchedUrl;
    }
    if (!tools().ytDlpPath()) {
        throw PlainException(QStringLiteral("yt-dlp is not available"));
    }
    if (!item.id()) {
        throw PlainException(QStringLiteral("Download item must have an ID"));
    }
    // Checks the link that will really be handed to yt-dlp, after any matching and before folders
    // are made.
    requireDownloadableLink(link);
    const qint64 id = *item.id();
    const DownloadRunFolders folders = co_await prepareFolders(settings);
    RunContext run{item, settings, folders};
    // Replaced before the inputs are built below, so that the yt-dlp arguments, the listing of
    // files in place and the recorder all see the run's own folder.
    run.folders.temp = DownloadTempFolder::claimRunFolder(folders.base, item);
    run.audioOnly = DownloadRunArguments::isAudioOnly(settings);
    run.youtubeJsSubtitleInfoPath = youtubeJsSubtitleInfoPath;
    run.ffmpegPath = ffmpeg().getFFmpegPath();

    DownloadRunInputs inputs{settings, link, run.folders};
    inputs.videoExtension = item.fileExtension();
    inputs.subtitlesFromYoutubeJs = youtubeJsSubtitleInfoPath.has_value();
    const QString ffmpegFolder = run.ffmpegPath ? QDir::toNativeSeparators(ffmpegFolderOf(*run.ffmpegPath)) : QString();
    if (run.ffmpegPath) {
        inputs.ffmpegFolder = ffmpegFolder;
        AppLogger::info(QStringLiteral("Using FFmpeg location: ") + ffmpegFolder);
    }

    std::optional<QString> cookieFile;
    std::exception_ptr failure;
    // From here on a failure is also reported as the failed state; what is thrown earlier leaves
    // this method as an exception alone.
    try {
        cookieFile = co_await cookies().materializeSelectedCookieForUrl(link);
        inputs.cookieFile = cookieFile;
        if (DownloadRunArguments::takesDetectedJsRuntime(settings)) {
            inputs.detectedJsRuntime = co_await tools().detectJsRuntime();
        }
        if (DownloadRunArguments::takesSystemProxy(settings)) {
            inputs.systemProxy = co_await proxy().ytDlpArgsFor(link);
        }
        co_await tools().readYtDlpVersionIfStale();
        const QStringList args = tools().fitForYtDlp(DownloadRunArguments::build(inputs));
        DownloadProcessFollower follower(item, onUpdate, cookieFile);
        AppLogger::info(QStringLiteral("Starting download for: ") + item.title());
        AppLogger::info(QStringLiteral("Base output directory: ") + run.folders.base);
        // These arguments still contain any credentials, which move to a file only in runYtDlp, so
        // the log line goes through the sanitizer and the follower's redaction.
        AppLogger::debug(QStringLiteral("yt-dlp args: ") + follower.redacted(LogSanitizer::commandArgs(args)));
        run.environment = childEnvironmentFor(run.ffmpegPath);
        if (run.environment) {
            AppLogger::info(QStringLiteral("Added FFmpeg directory to PATH: ") + ffmpegFolder);
        }
        // A listing that fails stops the run before yt-dlp starts: every file there would look new.
        run.inRunFolder = FilesInPlace::in(run.folders.temp);
        run.startTime = QDateTime::currentDateTime();
        const ProcessOutcome outcome = co_await runYtDlp(id, args, run.environment, onUpdate, follower);
        co_await recordResult(run, outcome, onUpdate, follower);
        // A failed run (it ends in the recorder's failure) and one stopped without the user
        // asking keep their unfinished files for a retry to go on from.
        if (!outcome.cancelled || _discardPartialFiles.contains(id)) {
            removeUnfinishedFiles(run.folders.base, item);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The queue is told before the exception goes on. When a YouTube.js retry follows, its own
        // downloading report replaces this failed state.
        DownloadItem::Changes failed;
        failed.status = DownloadStatus::failed;
        failed.errorMessage = DownloadErrorMapper::from(failure).displayText();
        report(item.copyWith(failed), onUpdate);
        AppLogger::error(QStringLiteral("Download error for ") + item.title(), AppLogger::describe(failure));
    }
    // Reached on success and failure alike, and only after yt-dlp has ended, as the child may use
    // the cookie file until then.
    co_await cookies().releaseMaterializedCookie(cookieFile);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Starts yt-dlp (unless the run was cancelled before), registers its process tree for
// cancellation, reports the downloading state and follows the output to the end. A cancelled
// tree is given its grace to end; on a failure the tree is killed.
QCoro::Task<YtDlpDownloadRunner::ProcessOutcome> YtDlpDownloadRunner::runYtDlp(
    qint64 id, QStringList args, std::optional<QProcessEnvironment> environment, UpdateCallback onUpdate,
    DownloadProcessFollower& follower) {
    // Covers a cancel that came while links, cookies or arguments were being prepared. The outcome
    // counts as cancelled, with the default exit code 0.
    if (_cancelledBeforeStart.contains(id)) {
        const ProcessOutcome neverStarted{true};
        co_return neverStarted;
    }
    // Declared before the process, so it is destroyed after it: the options file stays on disk for
    // as long as the process object exists.
    YtDlpCredentialFile credentials;
    QProcess process;
    process.setProgram(*tools().ytDlpPath());
    process.setArguments(credentials.protect(args));
    // With the null device as its input, yt-dlp meets the end of the input instead of waiting for
    // an answer nobody can type.
    process.setStandardInputFile(QProcess::nullDevice());
    if (environment) {
        process.setProcessEnvironment(*environment);
    }
    ChildProcessTree tree(process);
    std::exception_ptr failure;
    try {
        if (!co_await ToolProcess::start(process)) {
            throw PlainException(QStringLiteral("yt-dlp could not be started: ") + process.errorString());
        }
        tree.adopt();
        // The table points at a local variable, so every way out of this function has to pass the
        // removal below.
        _processes.insert(id, &tree);
        // A cancel that came while the start was awaited found no tree in the table and only left
        // its mark; repeating it now reaches the registered tree.
        if (_cancelledBeforeStart.contains(id)) {
            co_await cancelDownload(id);
        }
        DownloadItem::Changes downloading;
        downloading.status = DownloadStatus::downloading;
        downloading.progress = 0;
        const DownloadItem downloadingItem = follower.current().copyWith(downloading);
        follower.setCurrent(report(downloadingItem, onUpdate));
        co_await follower.follow(process);
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancel has already taken the entry out, in which case this does nothing. The kill mark is
    // removed along with reading it, so it cannot count against a later attempt with the same id.
    _processes.remove(id);
    const bool cancelled = _killedIds.remove(id);
    if (failure) {
        tree.kill();
    }
    // Waits for the tree to end before it and the process go out of scope, whether it was killed
    // here or asked to end by a cancel.
    if (failure || cancelled) {
        co_await tree.end();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // After a crash the exit code has no meaning, so -1 stands in for it and cannot be mistaken
    // for a normal 0.
    const ProcessOutcome outcome{cancelled, process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode()};
    co_return outcome;
}

QCoro::Task<> YtDlpDownloadRunner::cancelDownloadDiscardingPartialFiles(qint64 id) {
    // The mark is set before the cancel, so it is there when the ended run decides about its
    // unfinished files. Without a run under way none is set, since nothing would clear it before
    // the next run of that id.
    if (_activeRuns.contains(id)) {
        _discardPartialFiles.insert(id);
    }
    co_await cancelDownload(id);
}

QCoro::Task<> YtDlpDownloadRunner::waitUntilRunEnded(qint64 id) {
    const std::chrono::milliseconds noLimit(-1);
    // The signal carries no id and fires for other runs too, so the set is checked again after
    // each one. An id without a run returns at once.
    while (_activeRuns.contains(id)) {
        const bool ended = co_await firstSignal(&_runEnded, &RunSignal::fired, noLimit);
        if (!ended) {
            co_return;  // the engine is gone
        }
    }
}

QCoro::Task<> YtDlpDownloadRunner::cancelDownload(qint64 id) {
    // Taking the tree out means that it is asked to end only once. A second cancel during the same
    // run lands in the branch below, where its mark keeps a further attempt from starting.
    if (ChildProcessTree* tree = _processes.take(id)) {
        _killedIds.insert(id);
        tree->askToEnd();
        AppLogger::info(QStringLiteral("Download cancelled: ") + QString::number(id));
    } else if (_activeRuns.contains(id)) {
        _cancelledBeforeStart.insert(id);
        AppLogger::info(QStringLiteral("Download cancelled: ") + QString::number(id));
    }
    co_return;
}
