#pragma once

#include "shared/models/download_item.h"

#include <QList>
#include <QObject>

class DownloadSortNotifier;
class DownloadsNotifier;

// The download list in the library's chosen order: empty while the list is loading or failed to
// load, worked out again whenever the list or the order changes.
class SortedDownloads : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    SortedDownloads(DownloadsNotifier& downloads, DownloadSortNotifier& order, QObject* parent = nullptr);

    const QList<DownloadItem>& value() const { return _value; }
    int count() const { return static_cast<int>(_value.size()); }

signals:
    void changed();

private:
    void recompute();

    DownloadsNotifier& _downloads;
    DownloadSortNotifier& _order;
    QList<DownloadItem> _value;
};
