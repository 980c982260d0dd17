#pragma once

#include "services/downloader/download_run_arguments.h"
#include "services/downloader/download_runner.h"
#include "services/downloader/media_probing.h"
#include "services/downloader/shared_tool_preparation.h"
#include "services/downloader/youtube_js_fallback.h"
#include "shared/models/resolved_media_source.h"
#include "shared/models/video_format.h"
#include "shared/utils/checked_file_version.h"
#include "shared/utils/run_signal.h"
#include "shared/utils/shared_run.h"
#include "shared/utils/stop_request.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class ChildProcessTree;
class CookieStorageService;
class DownloadPathService;
class DownloadProcessFollower;
class DatabaseService;
class FFmpegManager;
class MediaSourceResolving;
class WindowsSystemProxyService;
class YtDlpManager;
struct RunArtifacts;

// The collaborators of the download engine.
struct DownloadServiceDependencies {
    YtDlpManager& ytDlp;
    FFmpegManager& ffmpeg;
    DatabaseService& database;
    CookieStorageService& cookies;
    WindowsSystemProxyService& proxy;
    MediaSourceResolving& resolver;
    YoutubeJsFallback& youtubeJs;
    DownloadPathService& downloadFolders;
};

// The process-wide download engine: finds and readies the tools, probes links into their
// information and formats, and runs one yt-dlp download per queued item, reporting progress and
// the result through the queue's callback and the database.
class DownloadService : public DownloadRunner, public MediaProbing {
public:
    using ProgressCallback = MediaProbing::ProgressCallback;
    using StatusCallback = MediaProbing::StatusCallback;
    using Json = MediaProbing::Json;

    using Dependencies = DownloadServiceDependencies;

    // The JavaScript runtimes tried for yt-dlp, in order.
    static QStringList defaultJsRuntimeNames();

    explicit DownloadService(Dependencies dependencies, QStringList jsRuntimeNames = defaultJsRuntimeNames());
    ~DownloadService() override;

    // --- tools
    // Callers that arrive while the tools are being found share that search; once it has ended,
    // later callers return at once (each preparation finds the tools again itself).
    QCoro::Task<> initialize() override;
    // The managed yt-dlp exists and FFmpeg needs no install.
    bool toolsInPlace() const override;
    // Callers that arrive while a tool is being prepared share that preparation.
    QCoro::Task<bool> ensureYtDlpReady(ProgressCallback onProgress, StatusCallback onStatus,
                                       QString updateChannel) override;
    QCoro::Task<bool> ensureFFmpegReady(ProgressCallback onProgress, StatusCallback onStatus) override;
    const std::optional<QString>& ytDlpPath() const { return _ytDlpPath; }

    // --- probe
    QCoro::Task<Json> extractVideoInfo(QString link, bool preferYoutubeJs, YtDlpSettings settings) override;
    QCoro::Task<QList<VideoFormat>> getAvailableFormats(QString link, bool preferYoutubeJs,
                                                        YtDlpSettings settings) override;
    QCoro::Task<ResolvedMediaSource> resolveMediaSource(QString link);
    std::optional<YtDlpOptionGap> takeOptionGapNotice() override;
    // Ends the yt-dlp runs of every link probe under way (which then fail with CancelledError);
    // probes started later run as usual.
    void cancelProbes() override;

    // --- download run
    QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings) override;
    QCoro::Task<> cancelDownload(qint64 id) override;
    QCoro::Task<> cancelDownloadDiscardingPartialFiles(qint64 id) override;
    QCoro::Task<> waitUntilRunEnded(qint64 id) override;

private:
    friend class DownloadServiceInspector;  // tests look at the runtime detection

    struct ResolvedSourceProbe {
        QString matchedUrl;
        QList<VideoFormat> formats;
        Json data;
    };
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
    };
    struct ProcessOutcome {
        bool cancelled = false;
        int exitCode = 0;  // -1 for a crash
    };

    QCoro::Task<bool> prepareTools();
    QCoro::Task<bool> prepareYtDlp(ProgressCallback onProgress, StatusCallback onStatus, QString updateChannel);
    QCoro::Task<QStringList> detectJsRuntime();
    // Reads the version of the yt-dlp in use again when it is not known or the file has changed
    // since it was read, so that fitForYtDlp decides on the program that will run.
    QCoro::Task<> readYtDlpVersionIfStale();
    // `args` without the options the yt-dlp in use is too old for; each such option is logged
    // once and kept for the notice.
    QStringList fitForYtDlp(const QStringList& args);
    bool canUseYoutubeJsFallback(const ResolvedMediaSource& source) const;
    void refuseUnavailableYoutubeJs(const ResolvedMediaSource& source) const;
    // `stop` ends the probe's yt-dlp runs when it is asked to (none: nothing does).
    QCoro::Task<ResolvedSourceProbe> probeSpotifySource(ResolvedMediaSource source, YtDlpSettings settings,
                                                         std::shared_ptr<StopRequest> stop = nullptr);
    QCoro::Task<Json> extractDesktopData(QString link, YtDlpSettings settings, std::shared_ptr<StopRequest> stop);
    QCoro::Task<YoutubeJsMediaInfo> resolveYoutubeJsFallback(ResolvedMediaSource source, YtDlpSettings settings,
                                                              std::exception_ptr primaryError);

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
    QCoro::Task<> recordResult(const RunContext& run, ProcessOutcome outcome, UpdateCallback onUpdate,
                                DownloadProcessFollower& follower);
    QCoro::Task<> recordCompleted(const RunContext& run, QString result, UpdateCallback onUpdate,
                                   DownloadProcessFollower& follower);
    QCoro::Task<bool> downloadYoutubeJsSubtitles(std::optional<QProcessEnvironment> environment,
                                                  std::optional<QString> ffmpegPath, QString infoPath,
                                                  YtDlpSettings settings, QString subtitleFolder, QString tempFolder);
    QCoro::Task<DownloadItem> writeStatus(DownloadItem item, const UpdateCallback& onUpdate);

    YtDlpManager& ytDlp() const { return _dependencies.ytDlp; }
    FFmpegManager& ffmpeg() const { return _dependencies.ffmpeg; }
    DatabaseService& database() const { return _dependencies.database; }
    CookieStorageService& cookies() const { return _dependencies.cookies; }
    WindowsSystemProxyService& proxy() const { return _dependencies.proxy; }
    MediaSourceResolving& resolver() const { return _dependencies.resolver; }
    YoutubeJsFallback& youtubeJs() const { return _dependencies.youtubeJs; }

    Dependencies _dependencies;
    QStringList _jsRuntimeNames;
    SharedRun<bool> _initialization;  // the search for the tools (its answer carries nothing)
    bool _toolsSearched = false;
    SharedToolPreparation _ytDlpPreparation;
    SharedToolPreparation _ffmpegPreparation;
    std::optional<QString> _ytDlpPath;
    // The version `_ytDlpPath` printed when it was found or checked.
    std::optional<QString> _ytDlpVersion;
    // The last executable found healthy: the next preparation need not run it again.
    CheckedFileVersion _checkedYtDlp;
    std::optional<QStringList> _jsRuntimeArgs;
    // "version option" of each option left out and logged.
    QSet<QString> _loggedLeftOut;
    std::optional<YtDlpOptionGap> _pendingGap;
    QSet<QString> _announcedGapVersions;
    // What the probes under way answer to; replaced by a fresh one at each cancelProbes.
    std::shared_ptr<StopRequest> _probeStop = std::make_shared<StopRequest>();
    std::optional<QString> _lastProbeKey;
    std::optional<Json> _lastProbe;
    QHash<QString, ResolvedSourceProbe> _spotifyProbes;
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
