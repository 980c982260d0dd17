#pragma once

#include "shared/models/download_item.h"
#include "shared/models/yt_dlp_settings.h"

#include <QList>

// The option set a retry runs with. What the download's record keeps of its first run comes
// back: the format, the kind of output, whether it had a cover and subtitles, and the name of its
// file. Everything else follows today's settings, as no run stores its whole option set.
namespace RetrySettings {

// `list` is the download list the item belongs to: a download queued as another copy of a link
// and format gets its "(copy N)" name again from the finished downloads of both queued before it,
// the ones the format chooser counted when the user chose to download another copy.
YtDlpSettings forDownload(const YtDlpSettings& current, const DownloadItem& item, const QList<DownloadItem>& list);

}  // namespace RetrySettings
