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
    // Whether the tools are already where `initialize` would put them, so that nothing is
    // installed and their check may finish while the interface is in use.
    virtual bool toolsInPlace() const { return false; }
    // Completes when the run has ended; fails with the run's error.
    virtual QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings settings) = 0;
    // Stops the run of that id; a run that has not started yet will not start. What the run has
    // written so far stays for a later retry to go on from.
    virtual QCoro::Task<> cancelDownload(qint64 id) = 0;
    // The user's cancel: stops the run as cancelDownload does, and its unfinished files go once
    // its processes have ended.
    virtual QCoro::Task<> cancelDownloadDiscardingPartialFiles(qint64 id) { co_await cancelDownload(id); }
    // Completes once the run of that id (if one is under way) has ended, its processes gone.
    virtual QCoro::Task<> waitUntilRunEnded(qint64 /*id*/) { co_return; }
};
