#pragma once

#include "shared/models/download_item.h"

#include <QList>

// Which downloads of the list still name files that another download's run has just saved.
namespace DownloadClaims {

// The downloads of `items` other than `owner` that name one of the files `owner` names (its main
// file, cover, subtitles and side files), each without those files. `owner`'s run has just
// finished them, and it places its main file only where no file was, or over its own: a file
// another one names there is a file of its own that went, and the new one is `owner`'s alone.
QList<DownloadItem> releasedBy(const DownloadItem& owner, const QList<DownloadItem>& items);

}  // namespace DownloadClaims
