#pragma once

#include "shared/models/download_item.h"
#include "shared/models/yt_dlp_settings.h"

#include <QList>

// The option set a retry runs with. What the download's record keeps of its first run comes
// back: the format, the kind of output, whether it had a cover and subtitles, and the name of its
// file. Everything else follows today's settings, as no run stores its whole option set.
namespace RetrySettings {

// `list` is the download list the item belongs to. A download keeps the output template it was
// queued with; one stored before templates were kept gets its "(copy N)" name from the finished
// downloads of its link and format stored before it.
YtDlpSettings forDownload(const YtDlpSettings& current, const DownloadItem& item, const QList<DownloadItem>& list);

}  // namespace RetrySettings
