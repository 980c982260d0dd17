// The result of a download attempt of YtDlpDownloadRunner: the cancelled or failed state, or the
// finished file with its side files (the YouTube.js subtitle pass and embedding included) in the
// completed state.
#include "services/downloader/yt_dlp_download_runner.h"

#include "platform/file_move.h"
#include "platform/folder_listing.h"
#include "services/database/database_service.h"
#include "services/downloader/child_environment.h"
#include "services/downloader/collected_process.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/download_process_follower.h"
#include "services/downloader/download_tool_readiness.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/run_artifacts.h"
#include "services/downloader/subtitle_download_arguments.h"
#include "services/downloader/subtitle_embedding.h"
#include "shared/log/app_logger.h"
#include "shared/log/log_sanitizer.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/same_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace {

// Fifteen minutes, handed to runCollected as the limit for the subtitle pass as a whole.
constexpr std::chrono::seconds kSubtitlePassLimit{900};

// False for an absent path, and also for a path that names a folder, so a caller needs no separate
// check for either.
bool isFile(const std::optional<QString>& path) {
    return path && QFileInfo(*path).isFile();
}

// The name without its last extension.
QString stemOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 doesn't count, so a name such as ".part" stays whole instead of becoming
    // an empty stem. Just the last extension goes: "clip.mp4" gives "clip", while "clip.f137.mp4"
    // gives "clip.f137" and so doesn't match it.
    return dot > 0 ? fileName.left(dot) : fileName;
}

// The newest file in the run's own folder that the run made under the name yt-dlp gave its
// result: one that was not there before the run, named `named` or with its stem and another
// extension (a post-processor that changed the container). Its unfinished pieces (".part",
// ".f137.mp4") carry other stems.
std::optional<QString> madeUnderTheName(const QString& runFolder, const FilesInPlace& before, const QString& named) {
    const QString name = QFileInfo(named).fileName();
    const QString stem = stemOf(name);
    std::optional<QFileInfo> newest;
    for (const QFileInfo& entry : FolderListing::entriesIn(runFolder)) {
        // Files noted before the run are passed over even when their name fits, so a leftover of
        // an earlier attempt isn't taken for this run's result.
        if (!entry.isFile() || before.holds(entry.filePath()) ||
            (entry.fileName() != name && stemOf(entry.fileName()) != stem)) {
            continue;
        }
        // The comparison is strict, so of two files with the same modification time the one listed
        // first is kept.
        if (!newest || entry.lastModified() > newest->lastModified()) {
            newest = entry;
        }
    }
    return newest ? std::optional(newest->filePath()) : std::nullopt;
}

}  // namespace

// Ends the run in one of three ways: a cancelled run reports its state and returns normally, a
// failed one reports its state and then throws, and a successful one goes on to recordCompleted.
// The cancelled case is tested first because a stopped process may also leave a non-zero exit
// code, which would otherwise be recorded as a failure.
QCoro::Task<> YtDlpDownloadRunner::recordResult(const RunContext& run, ProcessOutcome outcome, UpdateCallback onUpdate,
                                                DownloadProcessFollower& follower) {
    const StandardErrorTail& tail = follower.errorTail();
    if (outcome.cancelled) {
        DownloadItem::Changes cancelled;
        cancelled.status = DownloadStatus::cancelled;
        cancelled.errorMessage = QStringLiteral("Download cancelled by user");
        const DownloadItem cancelledItem = follower.current().copyWith(cancelled);
        follower.setCurrent(report(cancelledItem, onUpdate));
        co_return;
    }
    if (outcome.exitCode != 0) {
        // With no error lines kept, the exit code is the one thing left to tell, for example
        // "yt-dlp exited with code 1".
        const QString text = tail.lines().isEmpty()
                                 ? QStringLiteral("yt-dlp exited with code ") + QString::number(outcome.exitCode)
                                 : tail.text();
        DownloadItem::Changes failed;
        failed.status = DownloadStatus::failed;
        failed.errorMessage = DownloadErrorMapper::fromText(text).displayText();
        const DownloadItem failedItem = follower.current().copyWith(failed);
        follower.setCurrent(report(failedItem, onUpdate));
        AppLogger::error(QStringLiteral("Download failed: ") + run.item.title());
        // The exception carries the unmapped tool text, while the item above got the display text
        // made from it. The failed state is reported before the throw, since nothing after it runs
        // here.
        throw YtDlpDownloadFailure(text);
    }
    co_await recordCompleted(run, madeFile(run, follower), onUpdate, follower);
}

// Settles which file the run made. The captured path is accepted as it stands if it lies in the
// run's own folder and exists; otherwise its file name is used to search that folder. When this
// finds nothing either, the method throws, so a returned path was seen to be a file.
QString YtDlpDownloadRunner::madeFile(const RunContext& run, const DownloadProcessFollower& follower) {
    const std::optional<QString> captured = follower.capturedPath();
    // Compares the parent folder of the captured path, so a file in a subfolder of the run's
    // folder doesn't count as being in it.
    const bool inRunFolder = captured && SameFile::of(QFileInfo(*captured).path(), run.folders.temp);
    if (inRunFolder && isFile(captured)) {
        return *captured;
    }
    if (!captured) {
        AppLogger::warning(QStringLiteral("No file path captured from yt-dlp, searching directory..."));
    } else if (!inRunFolder) {
        AppLogger::warning(QStringLiteral("The captured path is outside the run's folder: ") + *captured);
    } else {
        AppLogger::warning(QStringLiteral("File not found at captured path: ") + *captured);
    }
    // Without a captured path there is no name to match, so the search is skipped and the failure
    // below follows. For a path outside the run's folder just the file name matters: "clip.webm"
    // captured elsewhere still finds "clip.mkv" made in the run's folder.
    if (captured) {
        if (const std::optional<QString> found = madeUnderTheName(run.folders.temp, run.inRunFolder, *captured)) {
            AppLogger::info(QStringLiteral("Found downloaded file by search: ") + *found);
            return *found;
        }
    }
    const StandardErrorTail& tail = follower.errorTail();
    throw YtDlpDownloadFailure(tail.lines().isEmpty() ? QStringLiteral("yt-dlp did not produce a media file")
                                                      : tail.text());
}

// Moves the made file into the home folder under its own name and returns the new path. A name
// already taken is accepted in one case: the file there is the one this item has on record.
QCoro::Task<QString> YtDlpDownloadRunner::placeAmongDownloads(const RunContext& run, QString made) {
    const QString target = QDir(run.folders.home(run.audioOnly)).filePath(QFileInfo(made).fileName());
    // The move itself tells whether the name was free. A check beforehand would leave a gap in
    // which another file could appear.
    if (FileMove::withoutReplacing(made, target) == FileMove::Outcome::moved) {
        co_return target;
    }
    const std::optional<QString> recorded = run.item.filePath();
    if (!recorded || !SameFile::of(*recorded, target)) {
        // This call ends in an exception on each of its paths, so the removal below is reached
        // just for the download's own recorded file.
        co_await refuseFileInPlace(run, target);
    }
    // The download's own file of an earlier run: this run's new file takes its place.
    if (!QFile::remove(target) || FileMove::withoutReplacing(made, target) != FileMove::Outcome::moved) {
        throw FileSystemError(QStringLiteral("Could not replace the earlier file of this download at ") + target);
    }
    co_return target;
}

// Always throws; the database lookup decides which message fits. The query goes by file name
// alone, so each hit is compared by full path: a "clip.mp4" recorded in another folder is no
// conflict.
QCoro::Task<> YtDlpDownloadRunner::refuseFileInPlace(const RunContext& run, QString file) {
    const QList<QPair<qint64, QString>> named = co_await database().downloadFilesNamed(QFileInfo(file).fileName());
    for (const auto& [owner, path] : named) {
        // The run's own item is left out, as it can't be the other download that the message
        // speaks of.
        if (owner != run.item.id() && SameFile::of(path, file)) {
            AppLogger::error(
                QStringLiteral("The file of download %1 is where this run's would go: %2").arg(owner).arg(file));
            throw PlainException(QStringLiteral("The file belongs to another download"));
        }
    }
    AppLogger::error(QStringLiteral("A file this download did not make is where its file would go: ") + file);
    throw PlainException(QStringLiteral("A file of this name is already in the download folder"));
}

QCoro::Task<> YtDlpDownloadRunner::recordCompleted(const RunContext& run, QString made, UpdateCallback onUpdate,
                                                   DownloadProcessFollower& follower) {
    const YtDlpSettings& settings = run.settings;
    const DownloadRunFolders& folders = run.folders;
    if (run.youtubeJsSubtitleInfoPath && settings.downloadSubtitlesEnabled()) {
        // The returned bool is ignored on purpose of flow: a failed subtitle pass leaves the
        // download itself to complete without those subtitles.
        co_await downloadYoutubeJsSubtitles(run.environment, run.ffmpegPath, *run.youtubeJsSubtitleInfoPath, settings,
                                            folders.subtitle, folders.temp);
    }
    // Everything that may fail or take long is done while the file is still in the run's own
    // folder: once it lies among the downloads, only its record follows.
    const QStringList artifactFolders{folders.video, folders.audio, folders.subtitle, folders.cover};
    RunArtifacts artifacts = discoverArtifacts(artifactFolders, made, run.startTime);
    // Embedding needs a video and at least one subtitle file, so audio-only runs and runs without
    // subtitles skip it.
    if (run.youtubeJsSubtitleInfoPath && settings.embedSubtitles() && !run.audioOnly &&
        !artifacts.subtitlePaths.isEmpty()) {
        co_await embedSubtitlesWithFfmpeg(true, run.environment, run.ffmpegPath, artifacts.subtitlePaths, made);
        // Looked up again so that the paths recorded below reflect the folders as they are after
        // embedding, not before it.
        artifacts = discoverArtifacts(artifactFolders, made, run.startTime);
    }
    // Read after embedding, which may change the size, and before the move, after which nothing
    // lies at this path any more.
    const qint64 fileSize = QFileInfo(made).size();
    const QString result = co_await placeAmongDownloads(run, made);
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
    // An item that failed or was in some phase earlier would otherwise keep that text in its
    // completed state.
    completed.clearErrorMessage = true;
    completed.clearCurrentPhase = true;
    const DownloadItem completedItem = follower.current().copyWith(completed);
    follower.setCurrent(report(completedItem, onUpdate));
    AppLogger::info(QStringLiteral("Download completed successfully: ") + run.item.title());
}

// Runs yt-dlp a second time for subtitles alone and returns true just for exit code 0. Standard
// exceptions from the run are logged and turned into false. The parameters are taken by value, so
// the coroutine keeps its own copies while it is suspended.
QCoro::Task<bool> YtDlpDownloadRunner::downloadYoutubeJsSubtitles(std::optional<QProcessEnvironment> environment,
                                                                  std::optional<QString> ffmpegPath, QString infoPath,
                                                                  YtDlpSettings settings, QString subtitleFolder,
                                                                  QString tempFolder) {
    if (!tools().ytDlpPath() || tools().ytDlpPath()->isEmpty()) {
        co_return false;
    }
    // Subtitles are switched on in a copy of the settings, made where the arguments are built; the
    // settings passed in stay as they were.
    YtDlpSettings::Changes withSubtitles;
    withSubtitles.downloadSubtitlesEnabled = true;
    // The saved metadata file stands in for a fresh extraction, and no media is fetched. Ignoring
    // configuration files keeps a user's own yt-dlp options from altering this pass.
    QStringList args{QStringLiteral("--ignore-config"),
                     QStringLiteral("--load-info-json"),
                     infoPath,
                     QStringLiteral("--skip-download"),
                     QStringLiteral("--newline"),
                     QStringLiteral("--no-color"),
                     QStringLiteral("-P"),
                     QStringLiteral("temp:") + QDir::toNativeSeparators(tempFolder),
                     QStringLiteral("-o"),
                     settings.outputTemplate()};
    args << buildSubtitleDownloadArguments(true, settings.copyWith(withSubtitles),
                                           QDir::toNativeSeparators(subtitleFolder));
    if (ffmpegPath) {
        args << QStringLiteral("--ffmpeg-location") << QDir::toNativeSeparators(ffmpegFolderOf(*ffmpegPath));
    }
    AppLogger::info(QStringLiteral("Downloading YouTube.js subtitles from fallback metadata"));
    AppLogger::debug(QStringLiteral("yt-dlp subtitle args: ") + LogSanitizer::commandArgs(args));
    try {
        const CollectedOutput output =
            co_await runCollected(*tools().ytDlpPath(), args, environment, kSubtitlePassLimit);
        // Both streams are joined and traced before the exit code is looked at, so the output of a
        // failed pass reaches the log too.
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
        AppLogger::warning(QStringLiteral("YouTube.js subtitle pass exited with code ") +
                           QString::number(output.exitCode));
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("YouTube.js subtitle pass failed"), AppLogger::describe(error));
    }
    co_return false;
}
