#pragma once

#include "shared/models/download_item.h"
#include "shared/utils/day_change_timer.h"
#include "state/download_library_filter.h"
#include "state/download_sort.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractProxyModel>
#include <QString>

#include <vector>

class DownloadListModel;

// The download list as the library shows it: in the chosen order (DownloadSortNotifier, ties
// in the list's own order) and only the items that pass the library's filters and the search.
//
// It keeps an index of the shown rows rather than a list of its own, and follows the list row by
// row: a progress line is one changed row; a change of a sort key moves its row, a change of a
// filtered field inserts or removes it; a new download is one inserted row. A new order is one
// layout change; a new filter removes and inserts the rows that leave or join, in runs.
class DownloadListProxyModel : public QAbstractProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library's view of the downloads comes from the application's providers.")
    Q_PROPERTY(
        DownloadLibrary::StatusFilter statusFilter READ statusFilter WRITE setStatusFilter NOTIFY statusFilterChanged)
    Q_PROPERTY(DownloadLibrary::DateFilter dateFilter READ dateFilter WRITE setDateFilter NOTIFY filtersChanged)
    Q_PROPERTY(DownloadLibrary::MediaFilter mediaFilter READ mediaFilter WRITE setMediaFilter NOTIFY filtersChanged)
    Q_PROPERTY(DownloadLibrary::ArtifactFilter artifactFilter READ artifactFilter WRITE setArtifactFilter NOTIFY
                   filtersChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // QML: `DownloadLibrary.StatusFilter.attention`.
    using StatusFilter = DownloadLibrary::StatusFilter;

    // The date filters and the library's date headings count from `now`; when its day turns, the
    // date filter is applied again and `dayChanged` tells the headings.
    DownloadListProxyModel(DownloadListModel& source, DownloadSortNotifier& order,
                           DayChangeTimer::Clock now = &QDateTime::currentDateTime, QObject* parent = nullptr);

    StatusFilter statusFilter() const { return _filter.status; }
    void setStatusFilter(StatusFilter filter);
    DownloadLibrary::DateFilter dateFilter() const { return _filter.date; }
    void setDateFilter(DownloadLibrary::DateFilter filter);
    DownloadLibrary::MediaFilter mediaFilter() const { return _filter.media; }
    void setMediaFilter(DownloadLibrary::MediaFilter filter);
    DownloadLibrary::ArtifactFilter artifactFilter() const { return _filter.artifact; }
    void setArtifactFilter(DownloadLibrary::ArtifactFilter filter);
    // Shown are the items whose title, link, format label, quality or file type holds the text,
    // trimmed, with letter case ignored (both sides lower-cased); an empty text shows all. A text
    // that extends the previous one tests only the rows still shown.
    QString searchText() const { return _searchText; }
    void setSearchText(const QString& text);

    // The local day the date headings count from.
    QDate today() const { return _dayChange.today(); }
    int count() const { return static_cast<int>(_shown.size()); }
    DownloadSortBy sortBy() const { return _sortBy; }
    // The item of a shown row, 0 <= row < count, and its summary.
    const DownloadItem& itemAt(int row) const;
    const DownloadItem::Summary& summaryAt(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

signals:
    void dayChanged();
    void statusFilterChanged();
    void filtersChanged();
    void searchTextChanged();
    void countChanged();

private:
    bool accepts(int sourceRow) const;
    DownloadSortKey keyOf(int sourceRow) const;
    bool comesBefore(int sourceRow, int otherSourceRow) const;
    bool keyedBefore(const DownloadSortKey& key, int sourceRow, const DownloadSortKey& other, int otherSourceRow) const;
    // The shown row of a source row, or -1 when it is hidden.
    int shownRowOf(int sourceRow) const;
    void showRow(int sourceRow);
    void hideRow(int row);
    // Moves a shown row whose sort key changed to its place; gives the row it ends up in.
    int placeRow(int row);
    // Shown rows and their order worked out from scratch, without telling anyone.
    void rebuild();
    // Puts source rows in the current order.
    void sortRows(std::vector<int>& sourceRows) const;
    bool inOrder(const std::vector<int>& sourceRows) const;
    void sortAgain();
    // Tests the rows again. `narrowing`: the new choices can only hide rows (the search text
    // grew), so only the shown rows are tested.
    void filterAgain(bool narrowing = false);
    void tellCountFrom(int before);
    void turnDay();

    void sourceRowsInserted(const QModelIndex& parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void sourceReset();

    DownloadListModel& _source;
    DownloadSortNotifier& _order;
    DayChangeTimer::Clock _now;
    DayChangeTimer _dayChange;
    DownloadSortBy _sortBy;
    DownloadLibrary::Filter _filter;
    QString _searchText;
    std::vector<int> _shown;  // the source row of every shown row, in order
    // The shown row of every source row (-1: hidden), worked out again on first use after the
    // shown rows changed.
    mutable std::vector<int> _shownRowBySource;
    mutable bool _shownRowsStale = true;
};
