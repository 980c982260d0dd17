/*
 * Lays the proxy's shown items out as heading and card rows and keeps that flat list in step with
 * the proxy. Nothing is computed until a view first reads the rows; before that, change signals
 * are ignored. Afterwards a structural change builds a complete new list, which is compared with
 * the old one to tell views the difference, while a change to an item's data goes through a
 * reverse map to the row that draws it. Rows hold only positions and ids, so cards are built from
 * the proxy at each read. The selection is held by reference: it must outlive this model, and
 * refreshCards must be called after it changes.
 */
#include "features/downloads/download_library_rows.h"

#include "features/downloads/download_card_facts.h"
#include "state/download_list_proxy_model.h"

#include <QDateTime>

#include <algorithm>
#include <array>

using DownloadLibrary::DateGroup;

namespace {

qint64 midnight(QDate day, const QTimeZone& zone) {
    // A day whose midnight is skipped by a clock change starts at its first valid moment.
    return QDateTime(day, QTime(0, 0), zone).toMSecsSinceEpoch();
}

// Newest group first; layOut walks it backwards when the oldest come first. Its size also sizes
// the counters there.
constexpr std::array kGroupOrder{DateGroup::today, DateGroup::yesterday, DateGroup::earlierThisWeek,
                                 DateGroup::thisMonth, DateGroup::older};

}  // namespace

// Days are stepped on the calendar, not by 24 hours, because a day with a clock change is shorter
// or longer. Six days back plus today makes a week of seven days.
DateGroupBounds::DateGroupBounds(QDate today, const QTimeZone& zone)
    : _today(midnight(today, zone)),
      _yesterday(midnight(today.addDays(-1), zone)),
      _weekStart(midnight(today.addDays(-6), zone)),
      _monthStart(midnight(QDate(today.year(), today.month(), 1), zone)) {}

// The limits are tried from the newest down and the first match wins. Early in a month the week
// reaches past the month's start: on 8 March it begins on 2 March, but on 3 March in February, and
// "this month" then matches nothing. A time in the future counts as today.
DateGroup DateGroupBounds::groupOf(qint64 createdAtMs) const {
    if (createdAtMs >= _today) {
        return DateGroup::today;
    }
    if (createdAtMs >= _yesterday) {
        return DateGroup::yesterday;
    }
    if (createdAtMs >= _weekStart) {
        return DateGroup::earlierThisWeek;
    }
    return createdAtMs >= _monthStart ? DateGroup::thisMonth : DateGroup::older;
}

DownloadLibraryRows::DownloadLibraryRows(DownloadListProxyModel& shown, const QSet<qint64>& selected,
                                         const bool& selecting, QObject* parent)
    : QAbstractListModel(parent), _shown(shown), _selected(selected), _selecting(selecting) {
    // These signals arrive after the proxy has changed, so the new layout reads its new state. Any
    // of them can shift items between rows and groups, so each leads to a full comparison.
    const auto follow = [this] { this->follow(); };
    connect(&shown, &QAbstractItemModel::rowsInserted, this, follow);
    connect(&shown, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(&shown, &QAbstractItemModel::rowsMoved, this, follow);
    connect(&shown, &QAbstractItemModel::modelReset, this, follow);
    connect(&shown, &QAbstractItemModel::layoutChanged, this, follow);
    connect(&shown, &QAbstractItemModel::dataChanged, this, &DownloadLibraryRows::shownDataChanged);
    // "Today" becomes "Yesterday" at midnight while the library stays open.
    connect(&shown, &DownloadListProxyModel::dayChanged, this, follow);
}

int DownloadLibraryRows::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent has no rows. The first call with the root
    // lays the list out.
    return parent.isValid() ? 0 : static_cast<int>(rows().size());
}

QHash<int, QByteArray> DownloadLibraryRows::roleNames() const {
    return {{KindRole, "kind"},
            {GroupLabelRole, "groupLabel"},
            {GroupCountRole, "groupCount"},
            {FirstRole, "first"},
            {SecondRole, "second"}};
}

QVariant DownloadLibraryRows::cardAt(int shownRow) const {
    // This also answers for the empty right half of a row, whose shown row is -1.
    if (shownRow < 0 || shownRow >= _shown.count()) {
        return {};  // a stale row, asked for before this list has followed the proxy
    }
    const DownloadItem& item = _shown.itemAt(shownRow);
    // An item without an id cannot be in the selection, so it is drawn as not selected.
    return DownloadCardFacts::card(item, _selecting, item.id() && _selected.contains(*item.id()));
}

QVariant DownloadLibraryRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = rows()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case KindRole: return row.heading() ? QStringLiteral("heading") : QStringLiteral("cards");
    case GroupLabelRole: return DownloadLibrary::dateGroupLabel(row.group);
    case GroupCountRole: return row.count;
    case FirstRole: return row.heading() ? QVariant() : cardAt(row.firstShown);
    case SecondRole: return row.heading() ? QVariant() : cardAt(row.secondShown);
    default: return {};
    }
}

void DownloadLibraryRows::setColumns(int columns) {
    columns = std::clamp(columns, 1, 2);
    if (columns != _columns) {
        _columns = columns;
        // Pairs are formed anew for the new column count. If nobody has read the rows yet this
        // does nothing, and the first read uses the new count.
        follow();
        emit columnsChanged();
    }
}

void DownloadLibraryRows::refreshCards(const QSet<qint64>& ids) {
    if (!_laidOut) {
        return;  // nothing drawn yet
    }
    for (std::size_t at = 0; at < _rows.size(); ++at) {
        const Row& row = _rows[at];
        // An id in either half redraws the whole row, as both cards are announced together.
        if (!row.heading() && (ids.isEmpty() || ids.contains(row.first) || ids.contains(row.second))) {
            const QModelIndex changed = index(static_cast<int>(at));
            emit dataChanged(changed, changed, {FirstRole, SecondRole});
        }
    }
}

std::vector<DownloadLibraryRows::Row> DownloadLibraryRows::layOut() const {
    const auto shownCount = static_cast<std::size_t>(_shown.count());
    const DateGroupBounds bounds(_shown.today(), QTimeZone::systemTimeZone());
    // Each summary is read once, for its group and its id, into two flat lists.
    std::vector<DateGroup> groups(shownCount);
    std::vector<qint64> ids(shownCount);  // an unstored item stands by its shown row
    std::array<int, kGroupOrder.size()> counts{};
    for (std::size_t shownRow = 0; shownRow < shownCount; ++shownRow) {
        const DownloadItem::Summary& summary = _shown.summaryAt(static_cast<int>(shownRow));
        groups[shownRow] = bounds.groupOf(summary.createdAtMs);
        ids[shownRow] = summary.hasId ? summary.id : -2 - static_cast<qint64>(shownRow);
        // The group's enum value is the index, so the values must stay within 0 to 4, matching the
        // five entries of kGroupOrder.
        ++counts[static_cast<std::size_t>(groups[shownRow])];
    }
    const bool oldestFirst = _shown.sortBy() == DownloadSortBy::dateOldest;
    std::vector<Row> rows;
    // Room for a heading and one half-filled row per group, so the list does not grow while it is
    // filled: 100 items in two columns reserve 50 + 10 rows.
    rows.reserve(shownCount / static_cast<std::size_t>(_columns) + 2 * kGroupOrder.size());
    for (std::size_t step = 0; step < kGroupOrder.size(); ++step) {
        const DateGroup group = kGroupOrder[oldestFirst ? kGroupOrder.size() - 1 - step : step];
        const int count = counts[static_cast<std::size_t>(group)];
        if (count == 0) {
            continue;
        }
        rows.push_back({.group = group, .count = count});
        bool open = false;  // the last row has room for a second card
        // One pass for each group that has items keeps the proxy's order inside it. With two
        // columns, three items of today and one of yesterday give a heading, a pair, a single
        // card, a heading and a single card.
        for (std::size_t shownRow = 0; shownRow < shownCount; ++shownRow) {
            if (groups[shownRow] != group) {
                continue;
            }
            const int at = static_cast<int>(shownRow);
            if (open) {
                rows.back().second = ids[shownRow];
                rows.back().secondShown = at;
                open = false;
            } else {
                rows.push_back({.group = group, .firstShown = at, .first = ids[shownRow]});
                open = _columns == 2;
            }
        }
    }
    return rows;
}

const std::vector<DownloadLibraryRows::Row>& DownloadLibraryRows::rows() const {
    if (!_laidOut) {
        _rows = layOut();
        // indexRows reads _rows directly; going through rows() would recurse, because the flag is
        // not set yet.
        indexRows();
        _laidOut = true;
    }
    return _rows;
}

void DownloadLibraryRows::follow() {
    if (!_laidOut) {
        return;  // nobody has read the rows yet: they are laid out afresh when first read
    }
    std::vector<Row> next = layOut();
    // The rows both lists begin and end with stay; the middle is changed in place as far as
    // both reach, and what is left over is inserted or removed at its end.
    std::size_t head = 0;
    // Shown positions are left out of the comparison, so an item that only moved down in the proxy
    // still matches. In one column, a new item N before A and B turns heading 2, A, B into heading
    // 3, N, A, B: head is 0, tail is 2, one row is inserted at 1 and row 0 is reported as changed.
    while (head < _rows.size() && head < next.size() && _rows[head].sameAs(next[head])) {
        _rows[head] = next[head];  // the same item, maybe at another shown row
        ++head;
    }
    std::size_t tail = 0;
    // The limits subtract the head, so no row is counted in both the head and the tail.
    while (tail < _rows.size() - head && tail < next.size() - head &&
           _rows[_rows.size() - 1 - tail].sameAs(next[next.size() - 1 - tail])) {
        ++tail;
    }
    const std::size_t oldMiddle = _rows.size() - head - tail;
    const std::size_t newMiddle = next.size() - head - tail;
    const std::size_t common = std::min(oldMiddle, newMiddle);
    if (newMiddle < oldMiddle) {
        beginRemoveRows({}, static_cast<int>(head + common), static_cast<int>(head + oldMiddle - 1));
        // The list is replaced between the begin and end calls, because views expect the row count
        // to change exactly there.
        _rows = std::move(next);
        endRemoveRows();
    } else if (newMiddle > oldMiddle) {
        beginInsertRows({}, static_cast<int>(head + common), static_cast<int>(head + newMiddle - 1));
        _rows = std::move(next);
        endInsertRows();
    } else {
        // The length is the same, but the assignment still matters: it brings the new shown
        // positions of the rows in the tail.
        _rows = std::move(next);
    }
    // With no common middle the last index would lie before the first.
    if (common > 0) {
        emit dataChanged(index(static_cast<int>(head)), index(static_cast<int>(head + common - 1)));
    }
    indexRows();
}

void DownloadLibraryRows::indexRows() const {
    // -1 stands for a shown row that no flat row draws.
    _rowOfShown.assign(static_cast<std::size_t>(_shown.count()), -1);
    for (std::size_t at = 0; at < _rows.size(); ++at) {
        for (const int shownRow : {_rows[at].firstShown, _rows[at].secondShown}) {
            if (!_rows[at].heading() && shownRow >= 0) {
                _rowOfShown[static_cast<std::size_t>(shownRow)] = static_cast<int>(at);
            }
        }
    }
}

void DownloadLibraryRows::shownDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (!_laidOut) {
        return;
    }
    for (int shownRow = topLeft.row(); shownRow <= bottomRight.row(); ++shownRow) {
        // The map may be older than the proxy's rows, so a row past its end is skipped.
        if (shownRow < static_cast<int>(_rowOfShown.size()) && _rowOfShown[static_cast<std::size_t>(shownRow)] >= 0) {
            const QModelIndex changed = index(_rowOfShown[static_cast<std::size_t>(shownRow)]);
            emit dataChanged(changed, changed, {FirstRole, SecondRole});
        }
    }
}
