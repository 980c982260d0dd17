#include "shared/providers/download_sort.h"

#include <algorithm>

QString downloadSortByText(DownloadSortBy order) {
    static const char* names[] = {"dateNewest", "dateOldest", "titleAZ", "titleZA", "sizeSmallest", "sizeLargest"};
    return QStringLiteral("DownloadSortBy.") + QLatin1String(names[static_cast<int>(order)]);
}

QList<DownloadItem> sortDownloads(const QList<DownloadItem>& items, DownloadSortBy order) {
    QList<DownloadItem> sorted = items;
    const auto size = [](const DownloadItem& item) { return item.fileSize().value_or(0); };
    switch (order) {
    case DownloadSortBy::dateNewest:
    case DownloadSortBy::dateOldest: {
        const bool newest = order == DownloadSortBy::dateNewest;
        std::stable_sort(sorted.begin(), sorted.end(), [newest](const DownloadItem& a, const DownloadItem& b) {
            return newest ? a.createdAt() > b.createdAt() : a.createdAt() < b.createdAt();
        });
        break;
    }
    case DownloadSortBy::titleAZ:
    case DownloadSortBy::titleZA: {
        // Lower-case each title once, not once per comparison.
        QList<std::pair<QString, DownloadItem>> keyed;
        keyed.reserve(sorted.size());
        for (const DownloadItem& item : std::as_const(sorted)) {
            keyed.append({item.title().toLower(), item});
        }
        const bool ascending = order == DownloadSortBy::titleAZ;
        std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
            const int compared = QString::compare(a.first, b.first, Qt::CaseSensitive);
            return ascending ? compared < 0 : compared > 0;
        });
        sorted.clear();
        for (auto& entry : keyed) {
            sorted.append(std::move(entry.second));
        }
        break;
    }
    case DownloadSortBy::sizeSmallest:
    case DownloadSortBy::sizeLargest: {
        const bool smallest = order == DownloadSortBy::sizeSmallest;
        std::stable_sort(sorted.begin(), sorted.end(), [smallest, size](const DownloadItem& a, const DownloadItem& b) {
            return smallest ? size(a) < size(b) : size(a) > size(b);
        });
        break;
    }
    }
    return sorted;
}

DownloadSortNotifier::DownloadSortNotifier(QObject* parent) : QObject(parent) {}

void DownloadSortNotifier::setState(DownloadSortBy order) {
    if (order == _state) {
        return;
    }
    _state = order;
    emit changed();
}

void DownloadSortNotifier::setSortByIndex(int index) {
    if (index >= static_cast<int>(DownloadSortBy::dateNewest) && index <= static_cast<int>(DownloadSortBy::sizeLargest)) {
        setState(static_cast<DownloadSortBy>(index));
    }
}
