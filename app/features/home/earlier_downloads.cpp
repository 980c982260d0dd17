/*
 * Counts the earlier downloads of one link for each format selector. Finished and unfinished
 * history entries go into separate lists, because the folder's counts are compared with the
 * finished ones alone before the unfinished ones are added. The inputs are taken by value, as the
 * coroutine may suspend; the folder service is only pointed to and must live until the end.
 */
#include "features/home/earlier_downloads.h"

#include <QFileInfo>

namespace {

bool outputStillThere(const DownloadItem& item) {
    // A public URI is enough without a look at the disk; otherwise the path must name an existing
    // regular file.
    return !item.publicUris().isEmpty() || (item.filePath() && QFileInfo(*item.filePath()).isFile());
}

bool isUnderWay(DownloadStatus status) {
    return status == DownloadStatus::pending || status == DownloadStatus::processing ||
           status == DownloadStatus::downloading;
}

// Adds an unknown selector with 0 and returns its counter. The reference holds only until the next
// append to the list.
int& countOf(EarlierDownloads::Counts& counts, const QString& selector) {
    for (auto& [known, value] : counts) {
        if (known == selector) {
            return value;
        }
    }
    counts.append({selector, 0});
    return counts.last().second;
}

}  // namespace

namespace EarlierDownloads {

QCoro::Task<Counts> count(FormatChooserInput input, QList<DownloadItem> history, QString downloadFolder,
                          DownloadPathService* folders) {
    Counts counts;
    Counts underWay;
    for (const DownloadItem& item : std::as_const(history)) {
        if (item.url() != input.link || !item.formatId() || item.formatId()->isEmpty()) {
            continue;
        }
        if (item.status() == DownloadStatus::completed && outputStillThere(item)) {
            ++countOf(counts, *item.formatId());
        } else if (isUnderWay(item.status())) {
            ++countOf(underWay, *item.formatId());
        }
    }
    if (input.videoId && !input.videoId->isEmpty()) {
        if (downloadFolder.isEmpty()) {
            downloadFolder = co_await folders->getDefaultDownloadPath();
        }
        const DownloadPathService::SelectorCounts found =
            co_await folders->findExistingFormatSelectors(downloadFolder, *input.videoId);
        for (const auto& [selector, number] : found) {
            int& counted = countOf(counts, selector);
            // With 2 in the history and 1 in the folder the count stays 2; one more under way then
            // makes it 3.
            counted = std::max(counted, number);
        }
    }
    // A download queued or under way has no file in the folder yet: it comes on top of both.
    for (const auto& [selector, number] : std::as_const(underWay)) {
        countOf(counts, selector) += number;
    }
    co_return counts;
}

}  // namespace EarlierDownloads
