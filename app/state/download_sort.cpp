/*
 * Orders downloads for the library and holds the order chosen for it. An order turns each item
 * into a small key, a number or a title, and only the keys are compared, so whole items stay put
 * during the sort. The key, the comparison and the set of key fields each branch on the order and
 * must agree with one another.
 */
#include "state/download_sort.h"

#include <algorithm>

// The names stand in the enumeration's own sequence, because the value is the index: titleAZ is 2
// and gives "DownloadSortBy.titleAZ". The order must be one of the six.
QString downloadSortByText(DownloadSortBy order) {
    static const char* names[] = {"dateNewest", "dateOldest", "titleAZ", "titleZA", "sizeSmallest", "sizeLargest"};
    return QStringLiteral("DownloadSortBy.") + QLatin1String(names[static_cast<int>(order)]);
}

namespace {

bool sortsByTitle(DownloadSortBy order) {
    return order == DownloadSortBy::titleAZ || order == DownloadSortBy::titleZA;
}

// Relies on dateNewest staying first and sizeLargest last: 0 to 5 pass, -1 and 6 do not.
bool isKnownOrder(DownloadSortBy order) {
    return static_cast<int>(order) >= static_cast<int>(DownloadSortBy::dateNewest) &&
           static_cast<int>(order) <= static_cast<int>(DownloadSortBy::sizeLargest);
}

}  // namespace

DownloadSortKey downloadSortKey(const DownloadItem& item, DownloadSortBy order) {
    return downloadSortKey(item, item.summary(), order);
}

DownloadSortKey downloadSortKey(const DownloadItem& item, const DownloadItem::Summary& summary, DownloadSortBy order) {
    switch (order) {
    case DownloadSortBy::dateNewest:
    case DownloadSortBy::dateOldest: return {summary.createdAtMs, {}};
    case DownloadSortBy::titleAZ:
    case DownloadSortBy::titleZA: return {0, item.searchKey().title()};
    case DownloadSortBy::sizeSmallest:
    case DownloadSortBy::sizeLargest: break;
    }
    return {summary.fileSize, {}};
}

// Strict in both directions, as the sort requires: equal keys give false. Descending orders turn
// the comparison round instead of reversing a sorted result.
bool downloadSortKeyBefore(const DownloadSortKey& a, const DownloadSortKey& b, DownloadSortBy order) {
    switch (order) {
    case DownloadSortBy::dateOldest:
    case DownloadSortBy::sizeSmallest: return a.number < b.number;
    case DownloadSortBy::dateNewest:
    case DownloadSortBy::sizeLargest: return a.number > b.number;
    case DownloadSortBy::titleAZ: return DownloadSearchKey::compareInUtf16Order(a.text, b.text) < 0;
    case DownloadSortBy::titleZA: return DownloadSearchKey::compareInUtf16Order(a.text, b.text) > 0;
    }
    return false;
}

DownloadFields downloadSortFields(DownloadSortBy order) {
    if (sortsByTitle(order)) {
        return DownloadField::title;
    }
    if (order == DownloadSortBy::dateNewest || order == DownloadSortBy::dateOldest) {
        return DownloadField::createdAt;
    }
    return DownloadField::fileSize;
}

QList<DownloadItem> sortDownloads(const QList<DownloadItem>& items, DownloadSortBy order) {
    // Each key is worked out once, and the result is built in one pass: items are large values,
    // so they are not moved around while sorting.
    std::vector<std::pair<DownloadSortKey, qsizetype>> keyed;
    keyed.reserve(static_cast<std::size_t>(items.size()));
    for (qsizetype index = 0; index < items.size(); ++index) {
        keyed.emplace_back(downloadSortKey(items.at(index), order), index);
    }
    // With sizes 30, 10, 20 and sizeSmallest, the pairs (30,0), (10,1), (20,2) become (10,1),
    // (20,2), (30,0), so items 1, 2, 0 are copied out. Title keys point into `items`, which must
    // stay unchanged until then.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [order](const auto& a, const auto& b) { return downloadSortKeyBefore(a.first, b.first, order); });
    QList<DownloadItem> sorted;
    sorted.reserve(items.size());
    for (const auto& entry : keyed) {
        sorted.append(items.at(entry.second));
    }
    return sorted;
}

DownloadSortNotifier::DownloadSortNotifier(QObject* parent) : QObject(parent) {}

void DownloadSortNotifier::setState(DownloadSortBy order) {
    if (order == _state || !isKnownOrder(order)) {
        return;
    }
    _state = order;
    emit changed();
}
