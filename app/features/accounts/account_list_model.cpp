/*
 * Mirrors the cookie state as a flat list and tells views exactly which rows changed. `setState`
 * builds the wanted rows, then edits `_rows` towards them in three kinds of steps: remove, insert
 * or move, and update. `data` reads only `_rows`, so each edit sits between its begin and end call
 * to keep views in step.
 */
#include "features/accounts/account_list_model.h"

#include <algorithm>

AccountListModel::AccountListModel(QObject* parent) : QAbstractListModel(parent) {}

int AccountListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant AccountListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row& row = _rows.at(index.row());
    switch (role) {
    case accountIdRole: return row.id;
    case Qt::DisplayRole:
    case nameRole: return row.name;
    case refreshedRole: return row.refreshed;
    case activeRole: return row.active;
    default: return {};
    }
}

QHash<int, QByteArray> AccountListModel::roleNames() const {
    return {{accountIdRole, "accountId"}, {nameRole, "name"}, {refreshedRole, "refreshed"}, {activeRole, "active"}};
}

QString AccountListModel::refreshedDate(const QDateTime& time) {
    // Converted to local time before the date is cut off: 23:30 UTC on the 4th is the 5th at
    // UTC+2.
    return time.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Rows are matched by id, which has to be unique in the state. From A, B, C to C, A: B is removed,
// then C moves from 1 to 0, and A already stands in its place.
void AccountListModel::setState(const CookieState& state) {
    QList<Row> next;
    for (const CookieItem& cookie : state.cookies()) {
        // With no selected account the comparison is false for every row.
        next.append(Row{cookie.id(), cookie.name(), refreshedDate(cookie.updatedAt()),
                        state.selectedCookieId() == cookie.id()});
    }
    // Rows that went away, from the bottom so the indexes stay right.
    for (qsizetype row = _rows.size() - 1; row >= 0; --row) {
        const QString id = _rows.at(row).id;
        if (std::none_of(next.cbegin(), next.cend(), [&id](const Row& candidate) { return candidate.id == id; })) {
            beginRemoveRows({}, int(row), int(row));
            _rows.removeAt(row);
            endRemoveRows();
        }
    }
    // Kept rows move to their new place, new ones come in there, and each row is told once.
    for (qsizetype row = 0; row < next.size(); ++row) {
        const QString& id = next.at(row).id;
        if (row >= _rows.size() || _rows.at(row).id != id) {
            // Rows before this one already match `next`, so the search starts here.
            const auto later = std::find_if(_rows.cbegin() + row, _rows.cend(),
                                            [&id](const Row& candidate) { return candidate.id == id; });
            if (later == _rows.cend()) {
                beginInsertRows({}, int(row), int(row));
                _rows.insert(row, next.at(row));
                endInsertRows();
                // The inserted row already equals its target, so it needs no `dataChanged`.
                continue;
            }
            const int from = int(later - _rows.cbegin());
            // The row is always moved upwards, since `from` lies beyond `row`; the destination
            // index therefore needs no correction for the row taken out.
            beginMoveRows({}, from, from, {}, int(row));
            _rows.move(from, row);
            endMoveRows();
        }
        if (!(_rows.at(row) == next.at(row))) {
            _rows[row] = next.at(row);
            emit dataChanged(index(int(row)), index(int(row)));
        }
    }
}
