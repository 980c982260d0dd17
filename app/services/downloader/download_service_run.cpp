// The download run of DownloadService: one yt-dlp child per queued item, its progress and result
// markers, the finished file and its side files, and the YouTube.js download route.
#include "services/downloader/download_service.h"

#include "services/database/database_service.h"
#include "services/download_path/download_path_service.h"
#include "services/downloader/child_environment.h"
#include "services/downloader/collected_process.h"
#include "platform/tool_process.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/format_selector_rules.h"
#include "services/downloader/link_safety.h"
#include "services/downloader/run_artifacts.h"
#include "services/downloader/subtitle_download_arguments.h"
#include "services/downloader/subtitle_embedding.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/yt_dlp_output_parser.h"
#include "services/logger/app_logger.h"
#include "services/logger/log_sanitizer.h"
#include "services/network/windows_system_proxy_service.h"
#include "services/cookies/cookie_storage_service.h"

#include <QDir>
#include <QFileInfo>

#include <qcoro/qcoroprocess.h>

#include <chrono>

namespace {

// Fifteen minutes for the separate subtitle pass; the media download itself is awaited without a
// limit.
constexpr std::chrono::seconds kSubtitlePassLimit{900};

bool isAudioOnly(const YtDlpSettings& settings) {
    return settings.downloadType().value_or(QStringLiteral("combined")) == QLatin1String("audio") ||
           settings.extractAudio();
}

// The newest file in `folder` written since `startTime` minus 5 seconds.
std::optional<QString> newestFileSince(const QString& folder, const QDateTime& startTime) {
    const QDir dir(folder);
    if (!dir.exists()) {
        return std::nullopt;
    }
    // With a start at 12:00:10 the limit is 12:00:05: a file stamped 12:00:05 still counts, one
    // stamped 12:00:04 does not.
    const QDateTime limit = startTime.addSecs(-5);
    std::optional<QFileInfo> newest;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        // The strict comparison keeps the first of two files with equal times, in whatever order
        // the unsorted listing gives them.
        if (entry.lastModified() >= limit && (!newest || entry.lastModified() > newest->lastModified())) {
            newest = entry;
        }
    }
    return newest ? std::optional(newest->filePath()) : std::nullopt;
}

// The run's own state, shared with the output handlers.
struct RunState {
    // The item as last reported. Progress lines replace it with an updated copy, and the closing
    // status is built on it.
    DownloadItem current;
    // Overwritten by each later path line, so it holds the last one seen. It is a candidate until
    // the run has checked that a file is there.
    std::optional<QString> capturedPath;
    StandardErrorTail tail;
    OutputLineBuffer output;
    OutputLineBuffer errors;
    std::optional<QString> cookieFile;

    // The temporary cookie file's path never reaches a log or a failure text.
    QString redacted(QString line) const {
        // The empty check matters: replacing an empty text would insert the marker all through the
        // line.
        if (cookieFile && !cookieFile->isEmpty()) {
            line.replace(*cookieFile, QStringLiteral("<redacted>"));
            // A tool may print the path with either kind of separator, so the native spelling is
            // hidden as well.
            line.replace(QDir::toNativeSeparators(*cookieFile), QStringLiteral("<redacted>"));
        }
        return line;
    }
};

// The redacted text goes to the log, while the parser gets the original line. `onUpdate` runs
// synchronously inside this call, so a slow callback holds up the reading of further output.
void handleOutputLine(RunState& state, const QString& line, const DownloadRunner::UpdateCallback& onUpdate) {
    AppLogger::toolOutput(QStringLiteral("yt-dlp"), state.redacted(line), LogLevel::trace);
    if (const std::optional<double> progress = YtDlpOutputParser::progress(line)) {
        DownloadItem::Changes changes;
        changes.progress = *progress;
        state.current = state.current.copyWith(changes);
        onUpdate(state.current);
    }
    // Within one line the final path takes precedence over a destination. Across lines the latest
    // wins: the destination announced at the start of a transfer is replaced when the marker line
    // printed after the move arrives.
    if (const std::optional<QString> path = YtDlpOutputParser::finalPath(line)) {
        state.capturedPath = *path;
        AppLogger::debug(QStringLiteral("Final file path: ") + *path);
    } else if (const std::optional<QString> destination = YtDlpOutputParser::destination(line)) {
        state.capturedPath = *destination;
        AppLogger::debug(QStringLiteral("Download destination: ") + *destination);
    }
}

void handleErrorLine(RunState& state, const QString& line) {
    const QString clean = state.redacted(line);
    AppLogger::toolOutput(QStringLiteral("yt-dlp stderr"), clean, LogLevel::warning);
    // The tail keeps the redacted line because it later becomes the failure text, which is shown
    // to the user and stored with the item.
    state.tail.append(clean);
}

// Puts `extra` in front of the last occurrence of `link`, in its own order. For `[a, L]` and `[x,
// y]`, `at` is 1: x goes to 1, y to 2, giving `[a, x, y, L]`. `link` must be in `args`; the search
// runs from the end because the caller has just appended it there.
void insertBeforeLast(QStringList& args, const QString& link, const QStringList& extra) {
    const qsizetype at = args.lastIndexOf(link);
    for (qsizetype index = 0; index < extra.size(); ++index) {
        args.insert(at + index, extra.at(index));
    }
}

}  // namespace

QCoro::Task<> DownloadService::startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings) {
    const std::optional<qint64> id = item.id();
    if (id) {
        // While the id is listed here, cancelDownload can remember a cancel that comes before any
        // process exists.
        _activeRuns.insert(*id);
    }
    // The failure is held back so that the bookkeeping below is cleared on success and on failure
    // alike, then passed on unchanged.
    std::exception_ptr failure;
    try {
        co_await _startDownloadRoutes(item, onUpdate, settings);
    } catch (...) {
        failure = std::current_exception();
    }
    if (id) {
        _activeRuns.remove(*id);
        // A mark left behind would stop the next run of the same id before it started.
        _cancelledBeforeStart.remove(*id);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Chooses between yt-dlp alone and the YouTube.js route. An item that asks for YouTube.js goes
// there directly if the source allows it; otherwise yt-dlp is tried first and YouTube.js serves as
// the retry for failures the error mapper calls retryable.
QCoro::Task<> DownloadService::_startDownloadRoutes(DownloadItem item, UpdateCallback onUpdate,
                                                    YtDlpSettings settings) {
    const ResolvedMediaSource source = co_await resolveMediaSource(item.url());
    const bool fallbackPossible = _canUseYoutubeJsFallback(source);
    if (item.sourceEngine() == QStringLiteral("youtubejs")) {
        // This check may throw. If it does not and the source has no fallback, the item goes on to
        // the ordinary yt-dlp attempt below.
        _refuseUnavailableYoutubeJs(source);
        if (fallbackPossible) {
            co_await _startYoutubeJsDownload(item, onUpdate, settings, source, false);
            co_return;
        }
    }
    // The exception is carried out of the handler because C++ does not allow `co_await` inside a
    // catch block, and the retry has to await.
    std::exception_ptr failure;
    try {
        co_await _startDownloadAttempt(item, onUpdate, settings, std::nullopt);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // An attempt that recorded a cancel returned normally above, so it does not reach this retry
    // decision.
    if (!fallbackPossible || !DownloadErrorMapper::isRetryableWithYoutubeJs(failure)) {
        std::rethrow_exception(failure);
    }
    AppLogger::warning(QStringLiteral("Primary yt-dlp YouTube download failed; retrying with YouTube.js media information"),
                       AppLogger::describe(failure));
    co_await _startYoutubeJsDownload(item, onUpdate, settings, source, true);
}

// Resolves the media through YouTube.js, translates the chosen quality into a selector yt-dlp
// understands, and then runs an ordinary attempt with that selector. The download itself is thus
// still done by yt-dlp.
QCoro::Task<> DownloadService::_startYoutubeJsDownload(DownloadItem item, UpdateCallback onUpdate,
                                                       YtDlpSettings settings, ResolvedMediaSource source,
                                                       bool afterYtDlpFailure) {
    std::optional<QString> infoFile;
    std::exception_ptr failure;
    try {
        const YoutubeJsMediaInfo media = co_await youtubeJs().resolve(source.effectiveUrl(), settings, true);
        const QString selector =
            FormatSelectorRules::youtubeJsPortableSelector(media, settings.selectedFormatId(), settings.downloadType());
        AppLogger::info(QStringLiteral("YouTube.js mapped the selected quality to yt-dlp selector: ") + selector);
        // The information file is written for the subtitle pass alone. Its path also tells the
        // attempt to leave subtitles out of the main command line; without it the attempt builds
        // the usual subtitle arguments.
        if (settings.downloadSubtitlesEnabled()) {
            infoFile = co_await youtubeJs().writeInfoJson(media);
        }
        // Only the format selector differs from the user's settings, and the change is made on a
        // copy.
        YtDlpSettings::Changes changes;
        changes.selectedFormatId = selector;
        const YtDlpSettings mapped = settings.copyWith(changes);
        co_await _startDownloadAttempt(item, onUpdate, mapped, infoFile);
    } catch (const YoutubeFallbackExhaustedException&) {
        // Caught ahead of the general handler so that an exception which already reports both
        // failures is not wrapped a second time.
        failure = std::current_exception();
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("YouTube.js download fallback failed"), AppLogger::describe(error));
        // Only a retry after yt-dlp failed may say so; the user's own choice fails as itself.
        failure = afterYtDlpFailure
                      ? std::make_exception_ptr(YoutubeFallbackExhaustedException(std::current_exception()))
                      : std::current_exception();
    }
    // Stands outside the handlers because it awaits, and comes before the rethrow so that the
    // information file also goes after a failed attempt. `infoFile` is empty when none was
    // written.
    co_await youtubeJs().deleteInfoJson(infoFile);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Takes the folder from the settings, or the default one when that is empty, and makes sure the
// base and the five folders below it exist before yt-dlp is started. Throws when no base is known
// or a folder cannot be created.
QCoro::Task<DownloadService::RunFolders> DownloadService::_prepareFolders(const YtDlpSettings& settings) {
    QString base = settings.downloadPath();
    if (base.isEmpty()) {
        base = co_await DownloadPathService::instance().getDefaultDownloadPath();
        if (base.isEmpty()) {
            throw PlainException(QStringLiteral("No download folder is available"));
        }
    }
    const auto ensure = [](const QString& folder, const QString& logText) {
        // `mkpath` would also succeed for an existing folder; the early return keeps the log to
        // folders that were really created.
        if (QDir(folder).exists()) {
            return;
        }
        if (!QDir().mkpath(folder)) {
            throw PlainException(QStringLiteral("Could not create the folder ") + folder);
        }
        AppLogger::info(logText + folder);
    };
    ensure(base, QStringLiteral("Created base download directory: "));
    const QDir root(base);
    RunFolders folders{base,
                       root.filePath(QStringLiteral("temp")),
                       root.filePath(QStringLiteral("Video")),
                       root.filePath(QStringLiteral("Audio")),
                       root.filePath(QStringLiteral("Subtitle")),
                       root.filePath(QStringLiteral("Cover"))};
    for (const QString& folder : {folders.temp, folders.video, folders.audio, folders.subtitle, folders.cover}) {
        ensure(folder, QStringLiteral("Created directory: "));
    }
    co_return folders;
}

// Stores the item first and reports it afterwards, so a database error leaves the callback
// uncalled. The item is returned for the caller to keep as its current state.
QCoro::Task<DownloadItem> DownloadService::_writeStatus(DownloadItem item, const UpdateCallback& onUpdate) {
    co_await database().updateDownload(item);
    onUpdate(item);
    co_return item;
}

// Carries one attempt from link to recorded result: it checks the preconditions, builds the
// command line, runs the process and stores a completed, cancelled or failed state. A cancel ends
// it normally, a failure is rethrown. What throws before the try block reaches the caller without
// a status being written here.
QCoro::Task<> DownloadService::_startDownloadAttempt(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings,
                                                     std::optional<QString> youtubeJsSubtitleInfoPath) {
    const ResolvedMediaSource source = co_await resolveMediaSource(item.url());
    QString link = source.effectiveUrl();
    if (source.provider() == MediaProvider::spotify) {
        const ResolvedSourceProbe matched = co_await _probeSpotifySource(source, settings);
        // yt-dlp is given the matched address in place of the Spotify link. The link check, the
        // cookie choice and the proxy lookup further down all work on this final link, so the
        // replacement has to come first.
        link = matched.matchedUrl;
    }
    if (!_ytDlpPath) {
        throw PlainException(QStringLiteral("yt-dlp is not available"));
    }
    if (!item.id()) {
        throw PlainException(QStringLiteral("Download item must have an ID"));
    }
    requireDownloadableLink(link);
    const qint64 id = *item.id();
    const RunFolders folders = co_await _prepareFolders(settings);
    const bool audioOnly = isAudioOnly(settings);

    QStringList args = settings.toYtDlpArgs();
    if (FormatSelectorRules::requestsMultipleAudio(audioOnly, settings.selectedFormatId())) {
        args << QStringLiteral("--audio-multistreams");
    }
    if (FormatSelectorRules::mergesStreams(audioOnly, settings.selectedFormatId())) {
        args << QStringLiteral("--no-keep-video") << QStringLiteral("--no-keep-fragments");
    }
    // These markers are the other half of what handleOutputLine parses, so a change here needs the
    // same change in YtDlpOutputParser. `download:` and `after_move:` tell yt-dlp when to print
    // and are not part of the line: progress arrives as `KOVRA_PROGRESS:` followed by the
    // percentage. `--progress` is needed because `--print` makes yt-dlp quiet.
    args << QStringLiteral("--windows-filenames") << QStringLiteral("--trim-filenames") << QStringLiteral("180")
         << QStringLiteral("--newline") << QStringLiteral("--progress") << QStringLiteral("--progress-template")
         << QStringLiteral("download:KOVRA_PROGRESS:%(progress._percent_str)s") << QStringLiteral("--print")
         << QStringLiteral("after_move:KOVRA_FILE:%(filepath)j") << QStringLiteral("-P")
         << QStringLiteral("temp:") + QDir::toNativeSeparators(folders.temp);
    const std::optional<QString> ffmpegPath = ffmpeg().getFFmpegPath();
    const QString ffmpegFolder = ffmpegPath ? QDir::toNativeSeparators(ffmpegFolderOf(*ffmpegPath)) : QString();
    if (ffmpegPath) {
        args << QStringLiteral("--ffmpeg-location") << ffmpegFolder;
        AppLogger::info(QStringLiteral("Using FFmpeg location: ") + ffmpegFolder);
    }

    // Shared ownership, because the output handlers connected below keep their own reference to
    // the state.
    auto state = std::make_shared<RunState>(RunState{item, std::nullopt, {}, {}, {}, std::nullopt});
    // Declared outside the try block so that the cleanup after a failure can still stop a running
    // child.
    std::unique_ptr<QProcess> process;
    std::exception_ptr failure;
    try {
        // Created inside the try block, so that any later failure still reaches the release at the
        // end.
        state->cookieFile = co_await cookies().materializeSelectedCookieForUrl(link);
        // Must name the same folder as `home` in the result check, which is searched when no
        // usable path was captured.
        args << QStringLiteral("-P")
             << QStringLiteral("home:") + QDir::toNativeSeparators(audioOnly ? folders.audio : folders.video)
             << QStringLiteral("-o") << settings.outputTemplate();
        if (!youtubeJsSubtitleInfoPath) {
            args << buildSubtitleDownloadArguments(audioOnly, settings, QDir::toNativeSeparators(folders.subtitle),
                                                   item.fileExtension());
        }
        if (settings.downloadThumbnailEnabled()) {
            args << QStringLiteral("--write-thumbnail") << QStringLiteral("--convert-thumbnails") << QStringLiteral("jpg")
                 << QStringLiteral("-P") << QStringLiteral("thumbnail:") + QDir::toNativeSeparators(folders.cover);
        }
        args << link;
        QStringList extra;
        // The finished list is examined, so a runtime option from the user's settings keeps
        // detection from running at all. The proxy is treated the same way below.
        if (!args.contains(QStringLiteral("--js-runtimes")) && !args.contains(QStringLiteral("--no-js-runtimes"))) {
            const QStringList runtime = co_await _detectJsRuntime();
            extra << runtime;
        }
        if (ffmpegPath) {
            extra << QStringLiteral("--ffmpeg-location") << ffmpegFolder;
        }
        if (state->cookieFile) {
            extra << QStringLiteral("--cookies") << *state->cookieFile;
        }
        if (!args.contains(QStringLiteral("--proxy"))) {
            const QStringList proxyArgs = co_await proxy().ytDlpArgsFor(link);
            extra << proxyArgs;
        }
        // The link was appended before these options were known; inserting in front of it keeps it
        // last.
        insertBeforeLast(args, link, extra);

        AppLogger::info(QStringLiteral("Starting download for: ") + item.title());
        AppLogger::info(QStringLiteral("Base output directory: ") + folders.base);
        AppLogger::debug(QStringLiteral("yt-dlp args: ") + state->redacted(LogSanitizer::commandArgs(args)));
        const std::optional<QProcessEnvironment> environment = childEnvironmentFor(ffmpegPath);
        if (environment) {
            AppLogger::info(QStringLiteral("Added FFmpeg directory to PATH: ") + ffmpegFolder);
        }

        // Taken before the process starts, because the file search and the artifact discovery use
        // it to tell this run's files from older ones.
        const QDateTime startTime = QDateTime::currentDateTime();
        // A cancel may have come during the awaits above, when there was no process to kill. No
        // process is created then, and the killed mark leads to the cancelled branch below.
        if (_cancelledBeforeStart.contains(id)) {
            _killedIds.insert(id);
        } else {
            process = std::make_unique<QProcess>();
            process->setProgram(*_ytDlpPath);
            process->setArguments(args);
            // With the null device as its input yt-dlp reads end of file at once, so a prompt
            // cannot leave the run waiting for an answer.
            process->setStandardInputFile(QProcess::nullDevice());
            if (environment) {
                process->setProcessEnvironment(*environment);
            }
            if (!co_await ToolProcess::start(*process)) {
                throw PlainException(QStringLiteral("yt-dlp could not be started: ") + process->errorString());
            }
            // Registered before the second cancel check, since cancelDownload finds the process
            // through this table. A cancel that comes while `start` is awaited is merely noted in
            // `_cancelledBeforeStart`; the check then replays it, which kills the child and sets
            // the killed mark.
            _processes.insert(id, process.get());
            if (_cancelledBeforeStart.contains(id)) {
                co_await cancelDownload(id);
            }
        }

        if (process) {
            DownloadItem::Changes downloading;
            downloading.status = DownloadStatus::downloading;
            downloading.progress = 0;
            const DownloadItem downloadingItem = item.copyWith(downloading);
            state->current = co_await _writeStatus(downloadingItem, onUpdate);

            // The raw pointer stays valid because the process is also the connection's context
            // object: the connection ends when the process is destroyed.
            const auto readOutput = [state, onUpdate, raw = process.get()] {
                for (const QString& line : state->output.take(raw->readAllStandardOutput())) {
                    handleOutputLine(*state, line, onUpdate);
                }
            };
            const auto readErrors = [state, raw = process.get()] {
                for (const QString& line : state->errors.take(raw->readAllStandardError())) {
                    handleErrorLine(*state, line);
                }
            };
            QObject::connect(process.get(), &QProcess::readyReadStandardOutput, process.get(), readOutput);
            QObject::connect(process.get(), &QProcess::readyReadStandardError, process.get(), readErrors);
            // The child was already running while the status was being written, and signals sent
            // before the connections were made are gone. Reading once by hand picks up what has
            // been buffered since.
            readOutput();
            readErrors();
            co_await ToolProcess::waitForEnd(*process, std::nullopt);
            // Output may still be buffered when the process ends. It is read first, and then
            // `finish` hands over a last line that had no line break; the other way round that
            // line would be cut short.
            readOutput();
            readErrors();
            for (const QString& line : state->output.finish()) {
                handleOutputLine(*state, line, onUpdate);
            }
            for (const QString& line : state->errors.finish()) {
                handleErrorLine(*state, line);
            }
        }
        // From here on a cancel no longer finds the process, so it cannot kill one that has
        // already ended.
        _processes.remove(id);

        // `remove` tests and clears the mark in one step. It is asked before the exit code because
        // a killed process looks like a crash and would be recorded as a failure. The else branch
        // may use `process`: the path that creates none has set this mark.
        if (_killedIds.remove(id)) {
            DownloadItem::Changes cancelled;
            cancelled.status = DownloadStatus::cancelled;
            cancelled.errorMessage = QStringLiteral("Download cancelled by user");
            // Built on the current state, so the progress reached before the cancel is kept.
            const DownloadItem cancelledItem = state->current.copyWith(cancelled);
            co_await _writeStatus(cancelledItem, onUpdate);
        } else {
            // Qt's exit code means nothing after a crash, so -1 stands in for it and takes the
            // failure path.
            const int exitCode = process->exitStatus() == QProcess::CrashExit ? -1 : process->exitCode();
            if (exitCode != 0) {
                // With nothing on standard error the text is, for exit code 1, `yt-dlp exited with
                // code 1`; otherwise the last error lines are used.
                const QString text = state->tail.lines().isEmpty()
                                         ? QStringLiteral("yt-dlp exited with code ") + QString::number(exitCode)
                                         : state->tail.text();
                DownloadItem::Changes failed;
                failed.status = DownloadStatus::failed;
                failed.errorMessage = DownloadErrorMapper::fromText(text).displayText();
                const DownloadItem failedItem = state->current.copyWith(failed);
                state->current = co_await _writeStatus(failedItem, onUpdate);
                AppLogger::error(QStringLiteral("Download failed: ") + item.title());
                // The exception carries the unmapped text, from which the caller decides whether
                // YouTube.js is worth a retry.
                throw YtDlpDownloadFailure(text);
            }

            const QString home = audioOnly ? folders.audio : folders.video;
            // An exit code of 0 does not prove that the file is where the last line said. A
            // missing path, or one without a file, leads to a search of the media folder for the
            // newest file of this run.
            if (!state->capturedPath || !QFileInfo(*state->capturedPath).isFile()) {
                AppLogger::warning(state->capturedPath
                                       ? QStringLiteral("File not found at captured path: ") + *state->capturedPath
                                       : QStringLiteral("No file path captured from yt-dlp, searching directory..."));
                if (const std::optional<QString> found = newestFileSince(home, startTime)) {
                    state->capturedPath = found;
                    AppLogger::info(QStringLiteral("Found downloaded file by search: ") + *found);
                }
            }
            // Tested again because the search may have found nothing; without a media file the run
            // fails despite its exit code.
            if (!state->capturedPath || !QFileInfo(*state->capturedPath).isFile()) {
                throw YtDlpDownloadFailure(state->tail.lines().isEmpty()
                                               ? QStringLiteral("yt-dlp did not produce a media file")
                                               : state->tail.text());
            }
            const QString result = *state->capturedPath;
            qint64 fileSize = QFileInfo(result).size();
            if (youtubeJsSubtitleInfoPath && settings.downloadSubtitlesEnabled()) {
                // The answer is ignored on purpose of the flow: the media is already there, so a
                // failed subtitle pass leaves the download completed.
                co_await _downloadYoutubeJsSubtitles(environment, ffmpegPath, *youtubeJsSubtitleInfoPath, settings,
                                                     folders.subtitle, folders.temp);
            }
            const QStringList artifactFolders{folders.video, folders.audio, folders.subtitle, folders.cover};
            // Has to follow the subtitle pass, so that the files it wrote are among those found.
            RunArtifacts artifacts = discoverArtifacts(artifactFolders, result, startTime);
            // Embedding is done here just for subtitles from the separate pass, and for a video
            // run that found at least one.
            if (youtubeJsSubtitleInfoPath && settings.embedSubtitles() && !audioOnly &&
                !artifacts.subtitlePaths.isEmpty()) {
                co_await embedSubtitlesWithFfmpeg(true, environment, ffmpegPath, artifacts.subtitlePaths, result);
                // Embedding can change the files on disk, so the artifacts and the size are read
                // again. If the result is not there at that moment, the earlier size stays.
                artifacts = discoverArtifacts(artifactFolders, result, startTime);
                if (QFileInfo::exists(result)) {
                    fileSize = QFileInfo(result).size();
                }
            }
            DownloadItem::Changes completed;
            completed.status = DownloadStatus::completed;
            completed.progress = 100;
            completed.filePath = result;
            completed.fileSize = fileSize;
            completed.fileExtension = QFileInfo(result).suffix();
            completed.completedAt = QDateTime::currentDateTime();
            completed.coverPath = artifacts.coverPath;
            completed.subtitlePaths = artifacts.subtitlePaths;
            completed.relatedFilePaths = artifacts.relatedFilePaths;
            completed.clearErrorMessage = true;
            completed.clearCurrentPhase = true;
            const DownloadItem completedItem = state->current.copyWith(completed);
            state->current = co_await _writeStatus(completedItem, onUpdate);
            AppLogger::info(QStringLiteral("Download completed successfully: ") + item.title());
        }
    } catch (...) {
        // Kept for the cleanup below, which awaits and therefore cannot run inside the handler.
        failure = std::current_exception();
    }
    if (failure) {
        // Both entries go first, so that neither a later cancel nor the next run of this id meets
        // leftovers of this one.
        _processes.remove(id);
        _killedIds.remove(id);
        // An exception can leave the child running, for instance when writing the status fails. It
        // is killed and given up to five seconds to end before the cookie file is released.
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            co_await ToolProcess::waitForEnd(*process, std::chrono::seconds(5));
        }
        // An error while storing the failed status is logged and goes no further, so the caller
        // receives the original failure.
        try {
            DownloadItem::Changes failed;
            failed.status = DownloadStatus::failed;
            failed.errorMessage = DownloadErrorMapper::from(failure).displayText();
            const DownloadItem failedItem = item.copyWith(failed);
            co_await _writeStatus(failedItem, onUpdate);
        } catch (const std::exception& error) {
            AppLogger::error(QStringLiteral("Failed to persist a download progress update"), AppLogger::describe(error));
        }
        AppLogger::error(QStringLiteral("Download error for ") + item.title(), AppLogger::describe(failure));
    }
    // Completed, cancelled and failed runs all pass here, after the child has been waited for,
    // since yt-dlp may use the cookie file for as long as it runs.
    co_await cookies().releaseMaterializedCookie(state->cookieFile);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Does not wait for the run to end: it kills or marks, and the attempt writes the cancelled status
// once it notices. `take` also removes the entry, so a second cancel finds no process to kill. An
// id with neither a process nor an active run is ignored.
QCoro::Task<> DownloadService::cancelDownload(qint64 id) {
    if (QProcess* process = _processes.take(id)) {
        _killedIds.insert(id);
        process->kill();
        AppLogger::info(QStringLiteral("Download cancelled: ") + QString::number(id));
    } else if (_activeRuns.contains(id)) {
        _cancelledBeforeStart.insert(id);
        AppLogger::info(QStringLiteral("Download cancelled: ") + QString::number(id));
    }
    co_return;
}

QCoro::Task<bool> DownloadService::_downloadYoutubeJsSubtitles(std::optional<QProcessEnvironment> environment,
                                                               std::optional<QString> ffmpegPath, QString infoPath,
                                                               YtDlpSettings settings, QString subtitleFolder,
                                                               QString tempFolder) {
    if (!_ytDlpPath || _ytDlpPath->isEmpty()) {
        co_return false;
    }
    YtDlpSettings::Changes withSubtitles;
    withSubtitles.downloadSubtitlesEnabled = true;
    // `--load-info-json` takes the media information from the file instead of extracting it from a
    // link, which is why no link is passed, and `--skip-download` leaves the media alone.
    QStringList args{QStringLiteral("--ignore-config"), QStringLiteral("--load-info-json"), infoPath,
                     QStringLiteral("--skip-download"), QStringLiteral("--newline"), QStringLiteral("--no-color"),
                     QStringLiteral("-P"), QStringLiteral("temp:") + QDir::toNativeSeparators(tempFolder),
                     QStringLiteral("-o"), settings.outputTemplate()};
    // Passed as audio-only whatever the run's kind is; embedding into a video is left to the
    // caller, which does it with ffmpeg afterwards.
    args << buildSubtitleDownloadArguments(true, settings.copyWith(withSubtitles), QDir::toNativeSeparators(subtitleFolder));
    if (ffmpegPath) {
        args << QStringLiteral("--ffmpeg-location") << QDir::toNativeSeparators(ffmpegFolderOf(*ffmpegPath));
    }
    AppLogger::info(QStringLiteral("Downloading YouTube.js subtitles from fallback metadata"));
    AppLogger::debug(QStringLiteral("yt-dlp subtitle args: ") + LogSanitizer::commandArgs(args));
    try {
        const CollectedOutput output = co_await runCollected(*_ytDlpPath, args, environment, kSubtitlePassLimit);
        // The line break between the two streams keeps the last output line from running into the
        // first error line.
        const QString text = (output.standardOutput + QLatin1Char('\n') + output.standardError).trimmed();
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty()) {
                AppLogger::toolOutput(QStringLiteral("yt-dlp subtitles"), trimmed, LogLevel::trace);
            }
        }
        if (output.exitCode == 0) {
            co_return true;
        }
        AppLogger::warning(QStringLiteral("YouTube.js subtitle pass exited with code ") + QString::number(output.exitCode));
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("YouTube.js subtitle pass failed"), AppLogger::describe(error));
    }
    co_return false;
}
