#include "features/downloads/retry_settings.h"

#include "services/downloader/download_output_template.h"

namespace {

// The finished downloads of the item's link and format that were stored before it; ids grow in
// the order downloads are stored.
int earlierDownloads(const DownloadItem& item, const QList<DownloadItem>& list) {
    const DownloadItem::Summary own = item.summary();
    int count = 0;
    for (const DownloadItem& other : list) {
        const DownloadItem::Summary summary = other.summary();
        // The summary's fields first: they are read without decoding the record's texts.
        if (summary.status == DownloadStatus::completed && summary.hasId && own.hasId && summary.id < own.id &&
            other.formatId() == item.formatId() && other.url() == item.url()) {
            ++count;
        }
    }
    return count;
}

}  // namespace

namespace RetrySettings {

YtDlpSettings forDownload(const YtDlpSettings& current, const DownloadItem& item, const QList<DownloadItem>& list) {
    const QString type = item.downloadType().value_or(QStringLiteral("combined"));
    YtDlpSettings::Changes changes;
    changes.selectedFormatId = item.formatId();
    changes.downloadType = type;
    changes.extractAudio = type == u"audio" ? current.extractAudio() : false;
    changes.downloadThumbnailEnabled = item.coverPath().has_value();
    changes.downloadSubtitlesEnabled = !item.subtitlePaths().isEmpty();
    // The name its file was given when it was queued; a download stored before names were kept
    // counts the finished downloads of its link and format stored before it.
    const std::optional<QString> queuedWith = item.outputTemplate();
    changes.outputTemplate =
        queuedWith ? *queuedWith : DownloadOutputTemplate::afterEarlierDownloads(earlierDownloads(item, list));
    return current.copyWith(changes);
}

}  // namespace RetrySettings
