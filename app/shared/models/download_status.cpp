/*
 * Maps a status to its name or prefixed text, and a stored index back to a status.
 */
#include "shared/models/download_status.h"

#include "shared/models/model_errors.h"

QString downloadStatusName(DownloadStatus status) {
    switch (status) {
    case DownloadStatus::pending: return QStringLiteral("pending");
    case DownloadStatus::processing: return QStringLiteral("processing");
    case DownloadStatus::downloading: return QStringLiteral("downloading");
    case DownloadStatus::completed: return QStringLiteral("completed");
    case DownloadStatus::failed: return QStringLiteral("failed");
    case DownloadStatus::cancelled: return QStringLiteral("cancelled");
    }
    // Reached only by a value cast from outside the enumeration; downloadStatusText then gives its
    // prefix alone.
    return {};
}

QString downloadStatusText(DownloadStatus status) {
    return QStringLiteral("DownloadStatus.") + downloadStatusName(status);
}

DownloadStatus downloadStatusFromIndex(qint64 index) {
    // Tested while still signed, since the cast below would turn -1 into a huge index. Index 5
    // gives cancelled, 6 throws.
    if (index < 0 || index >= static_cast<qint64>(kAllDownloadStatuses.size())) {
        throw ModelErrors::RangeError("Download status index out of range: " + std::to_string(index));
    }
    return kAllDownloadStatuses[static_cast<size_t>(index)];
}
