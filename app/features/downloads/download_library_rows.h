#pragma once

#include "state/download_library_filter.h"
#include "state/download_sort.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <vector>

class DownloadListProxyModel;

// Where the library's date headings begin, as local midnights of one day: an item's heading
// is found by comparing its time with four instants instead of working out its calendar day.
class DateGroupBounds {
public:
    DateGroupBounds(QDate today, const QTimeZone& zone);
    DownloadLibrary::DateGroup groupOf(qint64 createdAtMs) const;

private:
    qint64 _today;
    qint64 _yesterday;
    qint64 _weekStart;
    qint64 _monthStart;
};

// The library's list as the view draws it, flattened: a heading row for each date group that
// holds shown items (with its item count), then the group's cards, one or two to a row. Items
// keep the shown order inside their group; groups go from "Today" to "Older", reversed when the
// oldest come first.
//
// It follows the shown rows of the library's proxy: a changed item changes the one row that
// draws it; rows that come, go or move are told as the fewest inserts, removes and changes
// that turn the old flat list into the new one.
class DownloadLibraryRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the library's view model.")
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, GroupLabelRole, GroupCountRole, FirstRole, SecondRole };
    Q_ENUM(Role)

    // `selected` tells whether an id is selected; `selecting` whether selection mode is on.
    DownloadLibraryRows(DownloadListProxyModel& shown, const QSet<qint64>& selected, const bool& selecting,
                        QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int columns() const { return _columns; }
    void setColumns(int columns);

    // The cards of these ids (all cards for an empty set) are drawn again: their selection or
    // the selection mode changed.
    void refreshCards(const QSet<qint64>& ids = {});
signals:
    void columnsChanged();

private:
    // Kept small: a long history is laid out in tens of thousands of them.
    struct Row {
        DownloadLibrary::DateGroup group = DownloadLibrary::DateGroup::today;
        int count = 0;  // a heading's items, never none; none for a row of cards
        // Cards: their shown rows in the proxy and the items' ids (an unstored item stands by
        // its shown row); -1 for an empty right half.
        int firstShown = -1;
        int secondShown = -1;
        qint64 first = -1;
        qint64 second = -1;
        bool heading() const { return count > 0; }
        bool sameAs(const Row& other) const {
            return group == other.group && count == other.count && first == other.first && second == other.second;
        }
    };

    std::vector<Row> layOut() const;
    // The rows, laid out when first read: a page sets its column count before its list reads
    // them, and a history of 100,000 downloads is then laid out once instead of twice.
    const std::vector<Row>& rows() const;
    void follow();
    void indexRows() const;
    void shownDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    QVariant cardAt(int shownRow) const;

    DownloadListProxyModel& _shown;
    const QSet<qint64>& _selected;
    const bool& _selecting;
    int _columns = 1;
    mutable bool _laidOut = false;
    mutable std::vector<Row> _rows;
    mutable std::vector<int> _rowOfShown;  // the flat row that draws each shown row
};
