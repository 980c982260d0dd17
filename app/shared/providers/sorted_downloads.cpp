/*
 * Caches the sorted list and rebuilds it whole on a signal from either source; both are held by
 * reference and must outlive this object.
 */
#include "shared/providers/sorted_downloads.h"

#include "shared/providers/download_sort.h"
#include "shared/providers/downloads_notifier.h"

SortedDownloads::SortedDownloads(DownloadsNotifier& downloads, DownloadSortNotifier& order, QObject* parent)
    : QObject(parent), _downloads(downloads), _order(order) {
    connect(&downloads, &DownloadsNotifier::changed, this, &SortedDownloads::recompute);
    connect(&order, &DownloadSortNotifier::changed, this, &SortedDownloads::recompute);
    // The list may have been loaded before the connections were made, so the first value cannot
    // wait for a signal.
    recompute();
}

void SortedDownloads::recompute() {
    _value = _downloads.loadState() == DownloadsNotifier::LoadState::loaded
                 ? DownloadsNotifier::getSortedDownloads(_downloads.items(), _order.state())
                 : QList<DownloadItem>();
    emit changed();
}
