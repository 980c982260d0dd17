#pragma once

#include "shared/models/download_item.h"
#include "shared/models/yt_dlp_settings.h"

#include <functional>

#include <qcoro/qcorotask.h>

// What the download queue needs of the engine: tool start-up, one run per turn and stopping
// a run. The engine reports every new state of the item through the callback, synchronously.
class DownloadRunner {
public:
    using UpdateCallback = std::function<void(const DownloadItem&)>;

    virtual ~DownloadRunner() = default;

    virtual QCoro::Task<> initialize() = 0;
    // Completes when the run has ended; fails with the run's error.
    virtual QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings) = 0;
    // Stops the run of that id; a run that has not started yet will not start.
    virtual QCoro::Task<> cancelDownload(qint64 id) = 0;
};
