#pragma once

#include "shared/models/video_format.h"
#include "shared/models/yt_dlp_settings.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

#include <qcoro/qcorotask.h>

// The result of one YouTube.js resolution: the video-information map for the screens, the
// stream formats, and a yt-dlp information document for the subtitle pass.
struct YoutubeJsMediaInfo {
    nlohmann::ordered_json videoInfo = nlohmann::ordered_json::object();
    QList<VideoFormat> formats;
    nlohmann::ordered_json infoJson = nlohmann::ordered_json::object();
};

// What the probe and the download run ask of the YouTube.js resolver. Failures of `resolve`
// and `writeInfoJson` arrive as YoutubeJsFallbackException.
class YoutubeJsFallback {
public:
    virtual ~YoutubeJsFallback() = default;

    // Whether the YouTube.js script is there to resolve with; a user's explicit choice of the
    // method is refused with notAvailableMessage when it is not.
    virtual bool isAvailable() const = 0;
    // Whether a video id can be read from the link.
    virtual bool canHandle(const QString& link) const = 0;
    // A result for the link's video at most 5 minutes old.
    virtual std::optional<YoutubeJsMediaInfo> cachedFor(const QString& link) = 0;
    virtual QCoro::Task<YoutubeJsMediaInfo> resolve(QString link, YtDlpSettings settings, bool forceRefresh) = 0;
    // Writes the information document to a new temporary file and gives its path.
    virtual QCoro::Task<QString> writeInfoJson(YoutubeJsMediaInfo media) = 0;
    // Deletes a file written by writeInfoJson; never fails.
    virtual QCoro::Task<> deleteInfoJson(std::optional<QString> file) = 0;

    static QString notAvailableMessage();
};
