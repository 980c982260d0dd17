#include "features/home/earlier_downloads.h"

#include <QFileInfo>

namespace {

bool outputStillThere(const DownloadItem& item) {
    return !item.publicUris().isEmpty() || (item.filePath() && QFileInfo(*item.filePath()).isFile());
}

void countSelector(EarlierDownloads::Counts& counts, const QString& selector, int count, bool keepLarger) {
    for (auto& [known, value] : counts) {
        if (known == selector) {
            value = keepLarger ? std::max(value, count) : value + count;
            return;
        }
    }
    counts.append({selector, count});
}

}  // namespace

namespace EarlierDownloads {

QCoro::Task<Counts> count(FormatChooserInput input, QList<DownloadItem> history, QString downloadFolder,
                          DownloadPathService* folders) {
    Counts counts;
    for (const DownloadItem& item : std::as_const(history)) {
        if (item.status() == DownloadStatus::completed && item.url() == input.link && item.formatId() &&
            !item.formatId()->isEmpty() && outputStillThere(item)) {
            countSelector(counts, *item.formatId(), 1, false);
        }
    }
    if (input.videoId && !input.videoId->isEmpty()) {
        if (downloadFolder.isEmpty()) {
            downloadFolder = co_await folders->getDefaultDownloadPath();
        }
        const DownloadPathService::SelectorCounts found =
            co_await folders->findExistingFormatSelectors(downloadFolder, *input.videoId);
        for (const auto& [selector, number] : found) {
            countSelector(counts, selector, number, true);
        }
    }
    co_return counts;
}

}  // namespace EarlierDownloads
