#pragma once

#include "services/downloader/shared_tool_preparation.h"
#include "services/downloader/yt_dlp_option_gap.h"
#include "shared/utils/checked_file_version.h"
#include "shared/utils/shared_run.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class FFmpegManager;
class YtDlpManager;

// The download engine's tools made ready: finds yt-dlp and FFmpeg at start-up, prepares them on
// demand, finds the JavaScript runtime yt-dlp is given, and fits each yt-dlp command line to the
// version in use, keeping what it left out for the notice. The link probe and the download run
// share one.
class DownloadToolReadiness {
public:
    using ProgressCallback = SharedToolPreparation::Progress;
    using StatusCallback = SharedToolPreparation::Status;

    // The JavaScript runtimes tried for yt-dlp, in order.
    static QStringList defaultJsRuntimeNames();

    DownloadToolReadiness(YtDlpManager& ytDlp, FFmpegManager& ffmpeg,
                          QStringList jsRuntimeNames = defaultJsRuntimeNames());

    // Callers that arrive while the tools are being found share that search; once it has ended,
    // later callers return at once (each preparation finds the tools again itself).
    QCoro::Task<> initialize();
    // The managed yt-dlp exists and FFmpeg needs no install.
    bool toolsInPlace() const;
    // Callers that arrive while a tool is being prepared share that preparation.
    QCoro::Task<bool> ensureYtDlpReady(ProgressCallback onProgress, StatusCallback onStatus, QString updateChannel);
    QCoro::Task<bool> ensureFFmpegReady(ProgressCallback onProgress, StatusCallback onStatus);
    const std::optional<QString>& ytDlpPath() const { return _ytDlpPath; }

    // The yt-dlp arguments naming the first JavaScript runtime that answers (none: no runtime);
    // found once.
    QCoro::Task<QStringList> detectJsRuntime();
    // Reads the version of the yt-dlp in use again when it is not known or the file has changed
    // since it was read, so that fitForYtDlp decides on the program that will run.
    QCoro::Task<> readYtDlpVersionIfStale();
    // `args` without the options the yt-dlp in use is too old for; each such option is logged
    // once and kept for the notice.
    QStringList fitForYtDlp(const QStringList& args);
    // The options left out since the last call, told once for each yt-dlp version; none when
    // nothing new was left out.
    std::optional<YtDlpOptionGap> takeOptionGapNotice();

private:
    QCoro::Task<bool> prepareTools();
    QCoro::Task<bool> prepareYtDlp(ProgressCallback onProgress, StatusCallback onStatus, QString updateChannel);

    YtDlpManager& _ytDlp;
    FFmpegManager& _ffmpeg;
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
};
