#pragma once

#include "shared/models/download_item.h"

#include <QList>
#include <QObject>
#include <QString>

// The orders the downloads library offers.
enum class DownloadSortBy { dateNewest, dateOldest, titleAZ, titleZA, sizeSmallest, sizeLargest };

// "DownloadSortBy." followed by the value's name.
QString downloadSortByText(DownloadSortBy order);

// A sorted copy: by creation time, by lower-cased title (code unit by code unit, no locale
// rules) or by size (a missing size counts as 0). Equal keys keep no guaranteed order.
QList<DownloadItem> sortDownloads(const QList<DownloadItem>& items, DownloadSortBy order);

// The library's chosen order; starts at newest first in every run and is not stored.
class DownloadSortNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sortBy READ sortByIndex WRITE setSortByIndex NOTIFY changed)

public:
    explicit DownloadSortNotifier(QObject* parent = nullptr);

    DownloadSortBy state() const { return _state; }
    void setState(DownloadSortBy order);

    int sortByIndex() const { return static_cast<int>(_state); }
    void setSortByIndex(int index);

signals:
    void changed();

private:
    DownloadSortBy _state = DownloadSortBy::dateNewest;
};
