#include "services/downloader/download_output_template.h"

namespace DownloadOutputTemplate {

QString afterEarlierDownloads(int earlierDownloads) {
    // yt-dlp cuts a name longer than its limit (180) from the end, which would take the id and
    // the format with it; a title of at most 120 characters leaves them room.
    QString result = QStringLiteral("%(title).120s [%(id)s] [%(format_id)s]");
    if (earlierDownloads >= 1) {
        result += QStringLiteral(" (copy %1)").arg(earlierDownloads + 1);
    }
    return result + QStringLiteral(".%(ext)s");
}

}  // namespace DownloadOutputTemplate
