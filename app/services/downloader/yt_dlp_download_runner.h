#pragma once

#include "services/downloader/download_run_arguments.h"
#include "services/downloader/download_runner.h"
#include "services/downloader/files_in_place.h"
#include "shared/models/resolved_media_source.h"
#include "shared/utils/run_signal.h"

#include <QDateTime>
#include <QHash>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class ChildProcessTree;
class CookieStorageService;
class DatabaseService;
class DownloadPathService;
class DownloadProcessFollower;
class DownloadToolReadiness;
class FFmpegManager;
class MediaProbe;
class MediaSourceResolving;
class WindowsSystemProxyService;
class YoutubeJsFallback;

// The collaborators of the download run.
struct YtDlpDownloadRunnerDependencies {
    DownloadToolReadiness& tools;
    // Matches Spotify sources, sharing its matches with the link inspection.
    MediaProbe& probe;
    FFmpegManager& ffmpeg;
    DatabaseService& database;
    CookieStorageService& cookies;
    WindowsSystemProxyService& proxy;
    MediaSourceResolving& resolver;
    YoutubeJsFallback& youtubeJs;
    DownloadPathService& downloadFolders;
};

// Runs one yt-dlp download per queued item: the route for the item (yt-dlp, or the YouTube.js
// route chosen or as the fallback), one yt-dlp child per attempt with its command line built by
// DownloadRunArguments and its output read by DownloadProcessFollower, and cancellation. It
// reports progress and the result through the queue's callback; the queue alone writes them.
class YtDlpDownloadRunner : public DownloadRunner {
public:
    using Dependencies = YtDlpDownloadRunnerDependencies;

    explicit YtDlpDownloadRunner(Dependencies dependencies);
    ~YtDlpDownloadRunner() override;

    QCoro::Task<> initialize() override;
    bool toolsInPlace() const override;
    QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings) override;
    QCoro::Task<> cancelDownload(qint64 id) override;
    QCoro::Task<> cancelDownloadDiscardingPartialFiles(qint64 id) override;
    QCoro::Task<> waitUntilRunEnded(qint64 id) override;

private:
    friend class YtDlpDownloadRunnerInspector;  // tests run the YouTube.js subtitle pass alone

    // One download attempt as the process runner and the result recorder see it.
    struct RunContext {
        DownloadItem item;  // as it was passed in
        YtDlpSettings settings;
        DownloadRunFolders folders;
        bool audioOnly = false;
        std::optional<QString> ffmpegPath;
        std::optional<QProcessEnvironment> environment;
        std::optional<QString> youtubeJsSubtitleInfoPath;
        QDateTime startTime;  // taken just before yt-dlp starts
        // The entries of the run's own folder (folders.temp) just before yt-dlp starts.
        FilesInPlace inRunFolder;
    };
    struct ProcessOutcome {
        bool cancelled = false;
        int exitCode = 0;  // -1 for a crash
    };

    QCoro::Task<> startDownloadRoutes(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings);
    QCoro::Task<> startDownloadAttempt(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings,
                                       std::optional<QString> youtubeJsSubtitleInfoPath);
    // `afterYtDlpFailure`: the route retries a failed yt-dlp run (its failure then names both),
    // rather than following the user's choice of YouTube.js.
    QCoro::Task<> startYoutubeJsDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings,
                                         ResolvedMediaSource source, bool afterYtDlpFailure);
    QCoro::Task<DownloadRunFolders> prepareFolders(const YtDlpSettings& settings);
    QCoro::Task<ProcessOutcome> runYtDlp(qint64 id, QStringList args, std::optional<QProcessEnvironment> environment,
                                         UpdateCallback onUpdate, DownloadProcessFollower& follower);
    // The attempt's outcome recorded (yt_dlp_download_runner_result.cpp): the cancelled or failed
    // state, or the finished file with its side files in the completed state.
    QCoro::Task<> recordResult(const RunContext& run, ProcessOutcome outcome, UpdateCallback onUpdate,
                               DownloadProcessFollower& follower);
    QCoro::Task<> recordCompleted(const RunContext& run, QString made, UpdateCallback onUpdate,
                                  DownloadProcessFollower& follower);
    // A run owns the file it made, and it makes its file in its own folder: yt-dlp's home is the
    // run folder, as yt-dlp takes a file it finds where its result would go for its result and
    // rewrites it. The file there is the one yt-dlp printed, or else, by a search, one that was
    // not in the folder before the run and is named as yt-dlp named its result; otherwise the
    // run fails with yt-dlp's reason.
    static QString madeFile(const RunContext& run, const DownloadProcessFollower& follower);
    // Moves the finished file from the run folder among the downloads (Video or Audio) under its
    // name, never over a file that is there: only the download's own file of an earlier run,
    // as its record names it, is replaced. Any other file of that name (the user's, another
    // download's, or one a download stored by an earlier program left without naming it) stays
    // as it is, and the run fails saying so. Gives where the file lies now.
    QCoro::Task<QString> placeAmongDownloads(const RunContext& run, QString made);
    // Fails the run for the file in the way of its own, naming whose it is when another download
    // of the list names it.
    QCoro::Task<> refuseFileInPlace(const RunContext& run, QString file);
    QCoro::Task<bool> downloadYoutubeJsSubtitles(std::optional<QProcessEnvironment> environment,
                                                 std::optional<QString> ffmpegPath, QString infoPath,
                                                 YtDlpSettings settings, QString subtitleFolder, QString tempFolder);
    // Hands a new state of the item to the queue, which writes it; gives it back.
    static DownloadItem report(DownloadItem item, const UpdateCallback& onUpdate);

    DownloadToolReadiness& tools() const { return _dependencies.tools; }
    MediaProbe& probe() const { return _dependencies.probe; }
    FFmpegManager& ffmpeg() const { return _dependencies.ffmpeg; }
    DatabaseService& database() const { return _dependencies.database; }
    CookieStorageService& cookies() const { return _dependencies.cookies; }
    WindowsSystemProxyService& proxy() const { return _dependencies.proxy; }
    MediaSourceResolving& resolver() const { return _dependencies.resolver; }
    YoutubeJsFallback& youtubeJs() const { return _dependencies.youtubeJs; }

    Dependencies _dependencies;
    // The yt-dlp process tree of each run that has one.
    QHash<qint64, ChildProcessTree*> _processes;
    QSet<qint64> _killedIds;
    // Ids with a run under way (from startDownload to its end), and those of them cancelled
    // before their process was registered: such a run does not start its process, or stops it
    // as soon as it has started.
    QSet<qint64> _activeRuns;
    QSet<qint64> _cancelledBeforeStart;
    // Runs under way whose unfinished files go when their cancel has ended them.
    QSet<qint64> _discardPartialFiles;
    // Fired each time a run has ended.
    RunSignal _runEnded;
};
