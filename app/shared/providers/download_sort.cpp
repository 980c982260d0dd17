/*
 * Sorts a copy of the download list and holds the order chosen at the moment. sortDownloads picks
 * a key and a strict comparison for the order; one shared template sorts pairs of key and index,
 * then copies the items out in that sequence. The notifier ignores a repeated order and an index
 * outside the enum, so its signal stands for a real change.
 */
#include "shared/providers/download_sort.h"

#include <algorithm>

QString downloadSortByText(DownloadSortBy order) {
    // Indexed by the enum's value, so it must keep the enum's order: sizeSmallest is 4 and gives
    // "DownloadSortBy.sizeSmallest".
    static const char* names[] = {"dateNewest", "dateOldest", "titleAZ", "titleZA", "sizeSmallest", "sizeLargest"};
    return QStringLiteral("DownloadSortBy.") + QLatin1String(names[static_cast<int>(order)]);
}

namespace {

// Sorts by a key worked out once per item, then builds the result in one pass: items are large
// values, so they are not moved around while sorting.
template <typename Key, typename KeyOf, typename Before>
QList<DownloadItem> sortedBy(const QList<DownloadItem>& items, KeyOf keyOf, Before before) {
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(static_cast<std::size_t>(items.size()));
    for (qsizetype index = 0; index < items.size(); ++index) {
        keyed.emplace_back(keyOf(items.at(index)), index);
    }
    // Only the keys are compared, and the stable sort leaves items with equal keys in their input
    // order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
    QList<DownloadItem> sorted;
    sorted.reserve(items.size());
    for (const auto& entry : keyed) {
        sorted.append(items.at(entry.second));
    }
    return sorted;
}

}  // namespace

QList<DownloadItem> sortDownloads(const QList<DownloadItem>& items, DownloadSortBy order) {
    const auto created = [](const DownloadItem& item) { return item.createdAt().toMSecsSinceEpoch(); };
    const auto size = [](const DownloadItem& item) { return item.fileSize().value_or(0); };
    const auto title = [](const DownloadItem& item) { return item.title().toLower(); };
    const auto titleBefore = [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; };
    // Strictly greater, not the negation of titleBefore: equal titles must compare false both
    // ways, as std::stable_sort requires.
    const auto titleAfter = [](const QString& a, const QString& b) { return QString::compare(a, b) > 0; };
    switch (order) {
    case DownloadSortBy::dateNewest:
        return sortedBy<qint64>(items, created, std::greater<>());
    case DownloadSortBy::dateOldest:
        return sortedBy<qint64>(items, created, std::less<>());
    case DownloadSortBy::titleAZ:
        return sortedBy<QString>(items, title, titleBefore);
    case DownloadSortBy::titleZA:
        return sortedBy<QString>(items, title, titleAfter);
    case DownloadSortBy::sizeSmallest:
        return sortedBy<qint64>(items, size, std::less<>());
    case DownloadSortBy::sizeLargest:
        return sortedBy<qint64>(items, size, std::greater<>());
    }
    // Reached only by a value outside the enum; the list then comes back as it was.
    return items;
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
    // Relies on these two being the first and last enumerators; -1 or 6 changes nothing and emits
    // nothing.
    if (index >= static_cast<int>(DownloadSortBy::dateNewest) && index <= static_cast<int>(DownloadSortBy::sizeLargest)) {
        setState(static_cast<DownloadSortBy>(index));
    }
}
