#pragma once

#include "services/downloader/yt_dlp_option_gap.h"
#include "shared/models/video_format.h"
#include "shared/models/yt_dlp_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// What the link inspection needs of the engine: the two tools made ready (with progress and
// status texts) and a link read into its information and its formats.
class MediaProbing {
public:
    using ProgressCallback = std::function<void(double percent)>;
    using StatusCallback = std::function<void(const QString& text)>;
    using Json = nlohmann::ordered_json;

    virtual ~MediaProbing() = default;

    virtual QCoro::Task<bool> ensureYtDlpReady(ProgressCallback onProgress, StatusCallback onStatus,
                                               QString updateChannel) = 0;
    virtual QCoro::Task<bool> ensureFFmpegReady(ProgressCallback onProgress, StatusCallback onStatus) = 0;
    virtual QCoro::Task<Json> extractVideoInfo(QString link, bool preferYoutubeJs, YtDlpSettings settings) = 0;
    virtual QCoro::Task<QList<VideoFormat>> getAvailableFormats(QString link, bool preferYoutubeJs,
                                                                YtDlpSettings settings) = 0;
    // The options left out since the last call, told once for each yt-dlp version; none when
    // nothing new was left out.
    virtual std::optional<YtDlpOptionGap> takeOptionGapNotice() { return std::nullopt; }
    // Ends the link probes under way: the inspection was cancelled, and a tool that never ends
    // would otherwise run on.
    virtual void cancelProbes() = 0;
};
