#pragma once

#include "shared/models/download_fields.h"
#include "shared/models/download_item.h"

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>

#include <string_view>

// The namespace carries the enumeration's meta-object, so that QML names an order:
// `DownloadSortBy.DownloadSortBy.titleAZ`.
namespace DownloadSortByEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(DownloadSortBy)

// The orders the downloads library offers.
enum class DownloadSortBy { dateNewest, dateOldest, titleAZ, titleZA, sizeSmallest, sizeLargest };
Q_ENUM_NS(DownloadSortBy)

}  // namespace DownloadSortByEnum

using DownloadSortBy = DownloadSortByEnum::DownloadSortBy;

// "DownloadSortBy." followed by the value's name.
QString downloadSortByText(DownloadSortBy order);

// What an item is ordered by: its creation time or its size (a missing size counts as 0) in
// `number`, or its lower-cased title in `text`, read from the item's search key without a copy:
// a key is good only while its item lives.
struct DownloadSortKey {
    qint64 number = 0;
    std::string_view text;
};

DownloadSortKey downloadSortKey(const DownloadItem& item, DownloadSortBy order);
// The same key, with the numbers read from the item's summary: only an order by title reads
// the item itself.
DownloadSortKey downloadSortKey(const DownloadItem& item, const DownloadItem::Summary& summary, DownloadSortBy order);
// Whether a key comes strictly before another in the order. Titles are compared code unit by
// code unit, with no locale rules.
bool downloadSortKeyBefore(const DownloadSortKey& a, const DownloadSortKey& b, DownloadSortBy order);
// The fields the key of an order is made of.
DownloadFields downloadSortFields(DownloadSortBy order);

// A sorted copy: by creation time, by lower-cased title or by size. Equal keys keep no
// guaranteed order.
QList<DownloadItem> sortDownloads(const QList<DownloadItem>& items, DownloadSortBy order);

// The library's chosen order; starts at newest first in every run and is not stored.
class DownloadSortNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The one order of the run comes from the application's providers.")
    Q_PROPERTY(DownloadSortByEnum::DownloadSortBy sortBy READ state WRITE setState NOTIFY changed)

public:
    explicit DownloadSortNotifier(QObject* parent = nullptr);

    DownloadSortBy state() const { return _state; }
    // A value outside the enumeration (QML can hand over any number) is ignored.
    void setState(DownloadSortBy order);

signals:
    void changed();

private:
    DownloadSortBy _state = DownloadSortBy::dateNewest;
};
