/*
 * Shows the rows of DownloadListModel that pass the current filter, in the chosen order. _shown
 * holds the source row numbers in display order, and _shownRowBySource is its inverse, rebuilt on
 * demand once _shownRowsStale is set. Source signals, filter setters, order changes and the day
 * change each edit _shown and tell views in the smallest fitting form: single rows, runs, a move,
 * a layout change or a reset. Every edit of _shown has to set the stale flag before the closing
 * end call, as views may map indexes during it.
 */
#include "state/download_list_proxy_model.h"

#include "state/download_list_model.h"

#include <algorithm>

namespace {

// The fields the search reads, and those all filters and the search read.
constexpr DownloadFields kSearchedFields = DownloadFields(DownloadField::title) | DownloadField::url |
                                           DownloadField::formatLabel | DownloadField::quality |
                                           DownloadField::fileExtension;
// Has to name each field the filter or the search reads. With one left out, sourceDataChanged()
// would not test a row again when that field changes, and the row would stay wrongly shown or
// hidden.
constexpr DownloadFields kFilteredFields = kSearchedFields | DownloadField::status | DownloadField::createdAt |
                                           DownloadField::downloadType | DownloadField::coverPath |
                                           DownloadField::subtitlePaths | DownloadField::filePath;

// Beyond this many runs of rows that leave or join, a new filter is told as one reset: a view
// rebuilds its few visible rows once instead of following thousands of small changes.
constexpr int kMaxChangeRuns = 32;

// Counts the unbroken stretches of `rows` whose mark equals `wanted`. With rows 4, 7, 2, 9 and
// hits on 4, 7 and 9 there are two: 4-7 and 9.
int runsOf(const std::vector<int>& rows, const std::vector<char>& marked, char wanted) {
    int runs = 0;
    bool inRun = false;
    for (const int row : rows) {
        const bool hit = marked[static_cast<std::size_t>(row)] == wanted;
        runs += hit && !inRun ? 1 : 0;
        inRun = hit;
    }
    return runs;
}

}  // namespace

// The clock is moved into _now, so _dayChange is built from _now and not from the emptied
// parameter.
DownloadListProxyModel::DownloadListProxyModel(DownloadListModel& source, DownloadSortNotifier& order,
                                               DayChangeTimer::Clock now, QObject* parent)
    : QAbstractProxyModel(parent),
      _source(source),
      _order(order),
      _now(std::move(now)),
      _dayChange(_now),
      _sortBy(order.state()) {
    QAbstractProxyModel::setSourceModel(&source);
    rebuild();
    connect(&source, &QAbstractItemModel::rowsInserted, this, &DownloadListProxyModel::sourceRowsInserted);
    // A removal is followed in two steps: rows are hidden while the source still has them, and the
    // remaining numbers are shifted once they are gone.
    connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &DownloadListProxyModel::sourceRowsAboutToBeRemoved);
    connect(&source, &QAbstractItemModel::rowsRemoved, this, &DownloadListProxyModel::sourceRowsRemoved);
    connect(&source, &QAbstractItemModel::dataChanged, this, &DownloadListProxyModel::sourceDataChanged);
    // Opens the reset that sourceReset() closes, so views drop their indexes before the source
    // changes its rows.
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, &DownloadListProxyModel::beginResetModel);
    connect(&source, &QAbstractItemModel::modelReset, this, &DownloadListProxyModel::sourceReset);
    connect(&order, &DownloadSortNotifier::changed, this, &DownloadListProxyModel::sortAgain);
    connect(&_dayChange, &DayChangeTimer::dayChanged, this, &DownloadListProxyModel::turnDay);
}

void DownloadListProxyModel::setStatusFilter(StatusFilter filter) {
    if (filter == _filter.status) {
        return;
    }
    _filter.status = filter;
    // The rows are settled before the signal goes out, so a handler that reads the model sees the
    // new choice at work.
    filterAgain();
    emit statusFilterChanged();
}

void DownloadListProxyModel::setDateFilter(DownloadLibrary::DateFilter filter) {
    if (filter != _filter.date) {
        _filter.date = filter;
        filterAgain();
        emit filtersChanged();
    }
}

void DownloadListProxyModel::setMediaFilter(DownloadLibrary::MediaFilter filter) {
    if (filter != _filter.media) {
        _filter.media = filter;
        filterAgain();
        emit filtersChanged();
    }
}

void DownloadListProxyModel::setArtifactFilter(DownloadLibrary::ArtifactFilter filter) {
    if (filter != _filter.artifact) {
        _filter.artifact = filter;
        filterAgain();
        emit filtersChanged();
    }
}

void DownloadListProxyModel::setSearchText(const QString& text) {
    if (text == _searchText) {
        return;
    }
    _searchText = text;
    std::string needle = DownloadSearchKey::needleOf(text);
    // Different texts can give the same needle, such as one with a space added at the end. Then no
    // row is tested, but the changed text is still announced.
    if (needle != _filter.needle) {
        // A keystroke that adds to the text can only hide rows: the shown ones are all to test.
        const bool narrowing = needle.find(_filter.needle) != std::string::npos;
        _filter.needle = std::move(needle);
        // Going from "cat" to "cats" narrows, as whatever holds the longer needle holds the
        // shorter one; going back does not, and all source rows are tested. An empty old needle is
        // found in any new one.
        filterAgain(narrowing);
    }
    emit searchTextChanged();
}

void DownloadListProxyModel::turnDay() {
    // "Today" (filter and heading) now means another day.
    if (_filter.date != DownloadLibrary::DateFilter::all) {
        filterAgain();
    }
    // Sent without a date filter too, because the headings depend on the day.
    emit dayChanged();
}

const DownloadItem& DownloadListProxyModel::itemAt(int row) const {
    return _source.itemAt(_shown.at(static_cast<std::size_t>(row)));
}

const DownloadItem::Summary& DownloadListProxyModel::summaryAt(int row) const {
    return _source.summaryAt(_shown.at(static_cast<std::size_t>(row)));
}

QModelIndex DownloadListProxyModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || column != 0 || row < 0 || row >= count()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex DownloadListProxyModel::parent(const QModelIndex&) const {
    return {};
}

int DownloadListProxyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int DownloadListProxyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

bool DownloadListProxyModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QModelIndex DownloadListProxyModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() >= count()) {
        return {};
    }
    return _source.index(_shown[static_cast<std::size_t>(proxyIndex.row())]);
}

// A source row that the filter hides has no counterpart and gives an invalid index.
QModelIndex DownloadListProxyModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != &_source) {
        return {};
    }
    const int row = shownRowOf(sourceIndex.row());
    return row < 0 ? QModelIndex() : createIndex(row, 0);
}

bool DownloadListProxyModel::accepts(int sourceRow) const {
    return _filter.matches(_source.itemAt(sourceRow));
}

DownloadSortKey DownloadListProxyModel::keyOf(int sourceRow) const {
    // Keys are read from the rows as they are now: they cost no copy, and a row's item and its
    // key never disagree.
    return downloadSortKey(_source.itemAt(sourceRow), _source.summaryAt(sourceRow), _sortBy);
}

bool DownloadListProxyModel::comesBefore(int sourceRow, int otherSourceRow) const {
    return keyedBefore(keyOf(sourceRow), sourceRow, keyOf(otherSourceRow), otherSourceRow);
}

// Asks in both directions to tell a tie from "after", then lets the source row decide. Two equal
// keys at source rows 3 and 8 keep that order in either sort direction. No two rows compare as
// equal, so each has exactly one place, which the binary searches and the sort rely on.
bool DownloadListProxyModel::keyedBefore(const DownloadSortKey& key, int sourceRow, const DownloadSortKey& other,
                                         int otherSourceRow) const {
    if (downloadSortKeyBefore(key, other, _sortBy)) {
        return true;
    }
    if (downloadSortKeyBefore(other, key, _sortBy)) {
        return false;
    }
    return sourceRow < otherSourceRow;  // rows are never reordered in the list, so ties stay put
}

// Returns -1 for a hidden row. With _shown = {5, 2, 9} the rebuilt table has 0 at 5, 1 at 2, 2 at
// 9 and -1 elsewhere. Rebuilding only when asked lets several edits in a row cost one pass.
int DownloadListProxyModel::shownRowOf(int sourceRow) const {
    if (_shownRowsStale) {
        _shownRowBySource.assign(static_cast<std::size_t>(_source.count()), -1);
        for (std::size_t row = 0; row < _shown.size(); ++row) {
            _shownRowBySource[static_cast<std::size_t>(_shown[row])] = static_cast<int>(row);
        }
        _shownRowsStale = false;
    }
    return _shownRowBySource[static_cast<std::size_t>(sourceRow)];
}

// Expects _shown to be in order and not to hold `sourceRow` yet; the binary search finds the first
// shown row that does not come before it.
void DownloadListProxyModel::showRow(int sourceRow) {
    const auto place = std::lower_bound(_shown.begin(), _shown.end(), sourceRow,
                                        [this](int shown, int row) { return comesBefore(shown, row); });
    const int row = static_cast<int>(place - _shown.begin());
    beginInsertRows({}, row, row);
    _shown.insert(place, sourceRow);
    _shownRowsStale = true;
    endInsertRows();
}

// Takes a row of this model, not a source row; callers map it with shownRowOf() first.
void DownloadListProxyModel::hideRow(int row) {
    beginRemoveRows({}, row, row);
    _shown.erase(_shown.begin() + row);
    _shownRowsStale = true;
    endRemoveRows();
}

// Moves one shown row whose key changed and returns where it ended up. It looks among the rows
// above first, and below only if none of those has to come after it. The 1 is subtracted because
// the row leaves a gap: in {A, B, C, D} with B now last, the search ends at 4 and the target is 3.
int DownloadListProxyModel::placeRow(int row) {
    // The other rows are still in order: the row's place is where its new key sorts among them.
    const int sourceRow = _shown[static_cast<std::size_t>(row)];
    const auto before = [this](int shown, int moving) { return comesBefore(shown, moving); };
    const auto at = _shown.begin() + row;
    const auto above = std::lower_bound(_shown.begin(), at, sourceRow, before);
    const int target =
        above != at ? static_cast<int>(above - _shown.begin())
                    : static_cast<int>(std::lower_bound(at + 1, _shown.end(), sourceRow, before) - _shown.begin()) - 1;
    if (target == row) {
        return row;
    }
    // Qt counts the destination before the row is taken out, so a move down names the row after
    // the target: 4 for target 3. Staying in place is not a valid move for beginMoveRows, hence
    // the early return above.
    beginMoveRows({}, row, row, {}, target > row ? target + 1 : target);
    if (target > row) {
        std::rotate(at, at + 1, _shown.begin() + target + 1);
    } else {
        std::rotate(_shown.begin() + target, at, at + 1);
    }
    _shownRowsStale = true;
    endMoveRows();
    return target;
}

// Tells nobody, so it may run only before views are attached, as in the constructor, or inside a
// model reset.
void DownloadListProxyModel::rebuild() {
    const int rows = _source.count();
    _filter.now = _now();
    _shown.clear();
    for (int row = 0; row < rows; ++row) {
        if (accepts(row)) {
            _shown.push_back(row);
        }
    }
    sortRows(_shown);
    _shownRowsStale = true;
}

// Sorts only if a single pass over the keys finds a pair out of order.
void DownloadListProxyModel::sortRows(std::vector<int>& sourceRows) const {
    if (!inOrder(sourceRows)) {
        std::sort(sourceRows.begin(), sourceRows.end(), [this](int a, int b) { return comesBefore(a, b); });
    }
}

bool DownloadListProxyModel::inOrder(const std::vector<int>& sourceRows) const {
    // The list is newest first, so in the first order rows taken in list order are in order. Each
    // key is read once to find that out: with a long history, reading a key by title costs more
    // than comparing it.
    if (sourceRows.empty()) {
        return true;
    }
    DownloadSortKey previous = keyOf(sourceRows.front());
    for (std::size_t at = 1; at < sourceRows.size(); ++at) {
        const DownloadSortKey key = keyOf(sourceRows[at]);
        if (keyedBefore(key, sourceRows[at], previous, sourceRows[at - 1])) {
            return false;
        }
        previous = key;
    }
    return true;
}

// Reorders the same set of rows as a layout change, so that selections and other persistent
// indexes stay with their items.
void DownloadListProxyModel::sortAgain() {
    if (_order.state() == _sortBy) {
        return;
    }
    // Must come before the persistent indexes are collected, as listeners may create some in
    // answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> sourceRows;
    sourceRows.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        // Remembered as source rows, since these do not change while the display order does.
        sourceRows.push_back(_shown[static_cast<std::size_t>(index.row())]);
    }
    // Switched only now, so that until here _sortBy describes the order _shown is really in.
    _sortBy = _order.state();
    sortRows(_shown);
    _shownRowsStale = true;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype at = 0; at < before.size(); ++at) {
        // Never -1 here: sorting hides nothing, so each remembered source row is still shown.
        after.append(index(shownRowOf(sourceRows[static_cast<std::size_t>(at)]), before[at].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Works out the wanted rows first, then turns _shown into them, by a reset or by removing and
// inserting runs. With `narrowing`, only shown rows are tested, so it may be set only when no
// hidden row can come back.
void DownloadListProxyModel::filterAgain(bool narrowing) {
    const int countBefore = count();
    _filter.now = _now();
    std::vector<int> wanted;
    if (narrowing) {
        for (const int sourceRow : _shown) {
            if (accepts(sourceRow)) {
                wanted.push_back(sourceRow);  // already in order
            }
        }
    } else {
        for (int row = 0; row < _source.count(); ++row) {
            if (accepts(row)) {
                wanted.push_back(row);
            }
        }
        sortRows(wanted);
    }
    // Both tables are indexed by source row, so asking whether a row stays or was there takes no
    // search.
    std::vector<char> accepted(static_cast<std::size_t>(_source.count()), 0);
    for (const int row : wanted) {
        accepted[static_cast<std::size_t>(row)] = 1;
    }
    std::vector<char> wasShown(static_cast<std::size_t>(_source.count()), 0);
    for (const int row : _shown) {
        wasShown[static_cast<std::size_t>(row)] = 1;
    }
    // Leaving and joining runs count together: 20 and 12 are still told one by one, 20 and 13
    // become a reset.
    if (runsOf(_shown, accepted, 0) + runsOf(wanted, wasShown, 0) > kMaxChangeRuns) {
        beginResetModel();
        _shown = std::move(wanted);
        _shownRowsStale = true;
        endResetModel();
        tellCountFrom(countBefore);
        return;
    }
    // Rows that leave, bottom up in runs, so the rows above keep their numbers.
    for (int last = count() - 1; last >= 0; --last) {
        if (accepted[static_cast<std::size_t>(_shown[static_cast<std::size_t>(last)])]) {
            continue;
        }
        int first = last;
        while (first > 0 && !accepted[static_cast<std::size_t>(_shown[static_cast<std::size_t>(first - 1)])]) {
            --first;
        }
        beginRemoveRows({}, first, last);
        _shown.erase(_shown.begin() + first, _shown.begin() + last + 1);
        _shownRowsStale = true;
        endRemoveRows();
        // The loop's own step then moves on to the row above this run, which is one that stays or
        // the end.
        last = first;
    }
    // The rows that stay are in order within the new set; the ones that join go in between, in runs.
    std::size_t at = 0;
    // Up to `at`, both lists are equal. With {2, 7} shown and {2, 4, 5, 7} wanted, 2 matches, then
    // the search for 7 ends at 3, so 4 and 5 go in as rows 1 to 2 and 7 matches next. Past the
    // last staying row the search is for -1, which no source row has, so all the rest joins as one
    // run.
    while (at < wanted.size()) {
        const int staying = at < _shown.size() ? _shown[at] : -1;
        if (wanted[at] == staying) {
            ++at;
            continue;
        }
        const std::size_t end = static_cast<std::size_t>(
            std::find(wanted.begin() + static_cast<std::ptrdiff_t>(at), wanted.end(), staying) - wanted.begin());
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(end) - 1);
        _shown.insert(_shown.begin() + static_cast<std::ptrdiff_t>(at),
                      wanted.begin() + static_cast<std::ptrdiff_t>(at),
                      wanted.begin() + static_cast<std::ptrdiff_t>(end));
        _shownRowsStale = true;
        endInsertRows();
        at = end;
    }
    tellCountFrom(countBefore);
}

// Called last in each operation, so many row changes lead to one countChanged, and none if the
// count ends where it began.
void DownloadListProxyModel::tellCountFrom(int before) {
    if (count() != before) {
        emit countChanged();
    }
}

// An insert at source row 0 turns shown numbers {0, 3} into {1, 4}; then the new row 0 is tested
// and placed by its key. Without the shift first, comparisons would read the wrong items.
void DownloadListProxyModel::sourceRowsInserted(const QModelIndex&, int first, int last) {
    const int countBefore = count();
    const int added = last - first + 1;
    // Renumber first: the shown rows keep their items.
    for (int& sourceRow : _shown) {
        if (sourceRow >= first) {
            sourceRow += added;
        }
    }
    _shownRowsStale = true;
    for (int row = first; row <= last; ++row) {
        if (accepts(row)) {
            showRow(row);
        }
    }
    tellCountFrom(countBefore);
}

// Runs while the source still holds the rows, so their numbers are valid. Afterwards _shown has no
// number between `first` and `last`, which sourceRowsRemoved() counts on.
void DownloadListProxyModel::sourceRowsAboutToBeRemoved(const QModelIndex&, int first, int last) {
    const int countBefore = count();
    for (int sourceRow = last; sourceRow >= first; --sourceRow) {
        if (const int row = shownRowOf(sourceRow); row >= 0) {
            hideRow(row);
        }
    }
    tellCountFrom(countBefore);
}

// Only numbers beyond the removed range are left to shift: removing rows 2 to 3 turns {1, 5} into
// {1, 3}. The count was already announced when the rows were hidden.
void DownloadListProxyModel::sourceRowsRemoved(const QModelIndex&, int first, int last) {
    const int removed = last - first + 1;
    for (int& sourceRow : _shown) {
        if (sourceRow > last) {
            sourceRow -= removed;
        }
    }
    _shownRowsStale = true;
}

// Uses the changed roles to do no more than needed: the filter runs only if a field it reads
// changed, and a row is placed again only if its sort key could differ. Other changes are just
// passed on.
void DownloadListProxyModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                               const QList<int>& roles) {
    const DownloadFields fields = DownloadListModel::fieldsOf(roles);
    const bool keyChanged = fields & downloadSortFields(_sortBy);
    const bool filterChanged = fields & kFilteredFields;
    const int countBefore = count();
    for (int sourceRow = topLeft.row(); sourceRow <= bottomRight.row(); ++sourceRow) {
        // Looked up anew for each source row, because showing, hiding or moving the one before may
        // have shifted it.
        int row = shownRowOf(sourceRow);
        const bool show = filterChanged ? accepts(sourceRow) : row >= 0;
        if (row < 0) {
            if (show) {
                // No dataChanged follows, as views read an inserted row in full.
                showRow(sourceRow);
            }
            continue;
        }
        if (!show) {
            hideRow(row);
            continue;
        }
        if (keyChanged) {
            // Placed before dataChanged is sent, so the signal names the row's new position.
            row = placeRow(row);
        }
        const QModelIndex changed = index(row, 0);
        emit dataChanged(changed, changed, roles);
    }
    tellCountFrom(countBefore);
}

// _shown still holds the old rows until rebuild(), so the count taken here is the one from before
// the reset.
void DownloadListProxyModel::sourceReset() {
    const int countBefore = count();
    rebuild();
    endResetModel();
    tellCountFrom(countBefore);
}
