#pragma once

#include "shared/models/download_item.h"

#include <QString>

// What a download the program ended before it finished says, whether the program stopped it
// on its way out or found it unfinished at the next start.
inline const QString& appClosedText() {
    static const QString text = QStringLiteral("The app closed before this download finished. Tap Retry to continue.");
    return text;
}

// A download the program ended before it finished, as a quit leaves it and the next start finds
// it: failed with that text, its phase cleared, its progress and everything else kept for a
// Retry to go on from.
inline DownloadItem appClosedCopy(const DownloadItem& item) {
    DownloadItem::Changes changes;
    changes.status = DownloadStatus::failed;
    changes.errorMessage = appClosedText();
    changes.clearCurrentPhase = true;
    return item.copyWith(changes);
}
