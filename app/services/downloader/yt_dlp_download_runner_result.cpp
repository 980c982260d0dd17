// The result of a download attempt of YtDlpDownloadRunner: the cancelled or failed state, or the
// finished file with its side files (the YouTube.js subtitle pass and embedding included) in the
// completed state.
#include "services/downloader/yt_dlp_download_runner.h"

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
#include "shared/utils/same_file.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace {

constexpr std::chrono::seconds kSubtitlePassLimit{900};

// The newest file in `folder` written since `startTime` minus 5 seconds.
std::optional<QString> newestFileSince(const QString& folder, const QDateTime& startTime) {
    const QDir dir(folder);
    if (!dir.exists()) {
        return std::nullopt;
    }
    const QDateTime limit = startTime.addSecs(-5);
    std::optional<QFileInfo> newest;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        if (entry.lastModified() >= limit && (!newest || entry.lastModified() > newest->lastModified())) {
            newest = entry;
        }
    }
    return newest ? std::optional(newest->filePath()) : std::nullopt;
}

bool isFile(const std::optional<QString>& path) {
    return path && QFileInfo(*path).isFile();
}

}  // namespace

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
        const QString text = tail.lines().isEmpty()
                                 ? QStringLiteral("yt-dlp exited with code ") + QString::number(outcome.exitCode)
                                 : tail.text();
        DownloadItem::Changes failed;
        failed.status = DownloadStatus::failed;
        failed.errorMessage = DownloadErrorMapper::fromText(text).displayText();
        const DownloadItem failedItem = follower.current().copyWith(failed);
        follower.setCurrent(report(failedItem, onUpdate));
        AppLogger::error(QStringLiteral("Download failed: ") + run.item.title());
        throw YtDlpDownloadFailure(text);
    }
    std::optional<QString> result = follower.capturedPath();
    if (!isFile(result)) {
        AppLogger::warning(result ? QStringLiteral("File not found at captured path: ") + *result
                                  : QStringLiteral("No file path captured from yt-dlp, searching directory..."));
        if (const std::optional<QString> found = newestFileSince(run.folders.home(run.audioOnly), run.startTime)) {
            result = found;
            AppLogger::info(QStringLiteral("Found downloaded file by search: ") + *found);
        }
    }
    if (!isFile(result)) {
        throw YtDlpDownloadFailure(tail.lines().isEmpty() ? QStringLiteral("yt-dlp did not produce a media file")
                                                          : tail.text());
    }
    co_await refuseAnotherDownloadsFile(run, *result);
    co_await recordCompleted(run, *result, onUpdate, follower);
}

QCoro::Task<> YtDlpDownloadRunner::refuseAnotherDownloadsFile(const RunContext& run, QString file) {
    if (!run.foundInHome.holds(file)) {
        co_return;  // made by this run
    }
    const QList<QPair<qint64, QString>> named = co_await database().downloadFilesNamed(QFileInfo(file).fileName());
    for (const auto& [owner, path] : named) {
        if (owner != run.item.id() && SameFile::of(path, file)) {
            AppLogger::error(
                QStringLiteral("yt-dlp reported the file of download %1 as the result: %2").arg(owner).arg(file));
            throw PlainException(QStringLiteral("The file belongs to another download"));
        }
    }
}

QCoro::Task<> YtDlpDownloadRunner::recordCompleted(const RunContext& run, QString result, UpdateCallback onUpdate,
                                                   DownloadProcessFollower& follower) {
    const YtDlpSettings& settings = run.settings;
    const DownloadRunFolders& folders = run.folders;
    qint64 fileSize = QFileInfo(result).size();
    if (run.youtubeJsSubtitleInfoPath && settings.downloadSubtitlesEnabled()) {
        co_await downloadYoutubeJsSubtitles(run.environment, run.ffmpegPath, *run.youtubeJsSubtitleInfoPath, settings,
                                            folders.subtitle, folders.temp);
    }
    const QStringList artifactFolders{folders.video, folders.audio, folders.subtitle, folders.cover};
    RunArtifacts artifacts = discoverArtifacts(artifactFolders, result, run.startTime);
    if (run.youtubeJsSubtitleInfoPath && settings.embedSubtitles() && !run.audioOnly &&
        !artifacts.subtitlePaths.isEmpty()) {
        co_await embedSubtitlesWithFfmpeg(true, run.environment, run.ffmpegPath, artifacts.subtitlePaths, result);
        artifacts = discoverArtifacts(artifactFolders, result, run.startTime);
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
    const DownloadItem completedItem = follower.current().copyWith(completed);
    follower.setCurrent(report(completedItem, onUpdate));
    AppLogger::info(QStringLiteral("Download completed successfully: ") + run.item.title());
}

QCoro::Task<bool> YtDlpDownloadRunner::downloadYoutubeJsSubtitles(std::optional<QProcessEnvironment> environment,
                                                                  std::optional<QString> ffmpegPath, QString infoPath,
                                                                  YtDlpSettings settings, QString subtitleFolder,
                                                                  QString tempFolder) {
    if (!tools().ytDlpPath() || tools().ytDlpPath()->isEmpty()) {
        co_return false;
    }
    YtDlpSettings::Changes withSubtitles;
    withSubtitles.downloadSubtitlesEnabled = true;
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
