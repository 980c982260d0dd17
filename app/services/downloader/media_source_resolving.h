#pragma once

#include "shared/models/resolved_media_source.h"

#include <QString>

#include <qcoro/qcorotask.h>

// Turns a pasted link into what yt-dlp should be given for it (and, for a streaming-service
// link, the catalog tracks behind it). The probe and the download run resolve every link here.
class MediaSourceResolving {
public:
    virtual ~MediaSourceResolving() = default;
    virtual QCoro::Task<ResolvedMediaSource> resolve(QString link) = 0;
};
