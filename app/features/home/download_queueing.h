#pragma once

#include "shared/models/download_item.h"
#include "shared/models/format_selection_result.h"
#include "shared/models/yt_dlp_settings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One link to download with the title and cover stored with it.
struct DownloadTarget {
    QString sourceUrl;
    QString title;
    std::optional<QString> thumbnail;

    bool operator==(const DownloadTarget&) const = default;
};

// How a format choice becomes queued downloads: the links (the inspected one, or each track of a
// catalog), the item and the per-download copy of the yt-dlp settings for each link and job, and
// the generic selectors that catalog tracks use (their chosen ids belong to the one video that
// was probed).
namespace DownloadQueueing {

using Json = nlohmann::ordered_json;

// The catalog's tracks when there are any (each falling back to the link's own values), else
// the link itself.
QList<DownloadTarget> targets(const QList<Json>& catalogTracks, const QString& link, const QString& title,
                              const std::optional<QString>& thumbnail);
// The selector of `job` for a catalog track.
QString portableBatchSelector(const FormatDownloadJob& job);
QString portableAudioSelector(const VideoFormat& format);

DownloadItem itemFor(const DownloadTarget& target, const FormatDownloadJob& job, const QString& selector,
                     const QDateTime& createdAt);
YtDlpSettings settingsFor(const YtDlpSettings& current, const FormatDownloadJob& job,
                          const FormatSelectionResult& result, const QString& selector);
// "1 download added." / "3 downloads added."
QString addedMessage(int count);

}  // namespace DownloadQueueing
