#pragma once

#include "services/downloader/media_probing.h"
#include "services/downloader/youtube_js_fallback.h"
#include "shared/models/resolved_media_source.h"
#include "shared/models/video_format.h"
#include "shared/utils/stop_request.h"

#include <QHash>
#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class CookieStorageService;
class DownloadToolReadiness;
class MediaSourceResolving;
class WindowsSystemProxyService;

// The collaborators of the link probe.
struct MediaProbeDependencies {
    DownloadToolReadiness& tools;
    CookieStorageService& cookies;
    WindowsSystemProxyService& proxy;
    MediaSourceResolving& resolver;
    YoutubeJsFallback& youtubeJs;
};

// Reads a link into its information and formats: resolves it, then runs yt-dlp
// "--dump-single-json" (or, for YouTube, the YouTube.js resolver when chosen or as the fallback),
// remembering the last answer and every Spotify match for the next call.
class MediaProbe : public MediaProbing {
public:
    using Dependencies = MediaProbeDependencies;

    // A Spotify source matched to a YouTube recording.
    struct ResolvedSourceProbe {
        QString matchedUrl;
        QList<VideoFormat> formats;
        Json data;
    };

    explicit MediaProbe(Dependencies dependencies);

    QCoro::Task<bool> ensureYtDlpReady(ProgressCallback onProgress, StatusCallback onStatus,
                                       QString updateChannel) override;
    QCoro::Task<bool> ensureFFmpegReady(ProgressCallback onProgress, StatusCallback onStatus) override;
    QCoro::Task<Json> extractVideoInfo(QString link, bool preferYoutubeJs, YtDlpSettings settings) override;
    QCoro::Task<QList<VideoFormat>> getAvailableFormats(QString link, bool preferYoutubeJs,
                                                        YtDlpSettings settings) override;
    std::optional<YtDlpOptionGap> takeOptionGapNotice() override;
    // Ends the yt-dlp runs of every link probe under way (which then fail with CancelledError);
    // probes started later run as usual.
    void cancelProbes() override;

    // The first search candidate of the Spotify source that yt-dlp finds formats for, kept for
    // later calls. `stop` ends its yt-dlp runs when it is asked to (none: nothing does).
    QCoro::Task<ResolvedSourceProbe> probeSpotifySource(ResolvedMediaSource source, YtDlpSettings settings,
                                                        std::shared_ptr<StopRequest> stop = nullptr);

private:
    QCoro::Task<Json> extractDesktopData(QString link, YtDlpSettings settings, std::shared_ptr<StopRequest> stop);
    QCoro::Task<YoutubeJsMediaInfo> resolveYoutubeJsFallback(ResolvedMediaSource source, YtDlpSettings settings,
                                                             std::exception_ptr primaryError);

    DownloadToolReadiness& tools() const { return _dependencies.tools; }
    CookieStorageService& cookies() const { return _dependencies.cookies; }
    WindowsSystemProxyService& proxy() const { return _dependencies.proxy; }
    MediaSourceResolving& resolver() const { return _dependencies.resolver; }
    YoutubeJsFallback& youtubeJs() const { return _dependencies.youtubeJs; }

    Dependencies _dependencies;
    // What the probes under way answer to; replaced by a fresh one at each cancelProbes.
    std::shared_ptr<StopRequest> _probeStop = std::make_shared<StopRequest>();
    std::optional<QString> _lastProbeKey;
    std::optional<Json> _lastProbe;
    QHash<QString, ResolvedSourceProbe> _spotifyProbes;
};
