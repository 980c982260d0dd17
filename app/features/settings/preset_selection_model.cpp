/*
 * Serves a flat list of presets with a tick on each row. The ticks are held as a list of ids
 * beside the presets, not inside them, and _selectAll records whether everything is chosen. Each
 * change updates the ids first and then tells the views and the selection's listeners.
 */
#include "features/settings/preset_selection_model.h"

#include <QVariantMap>

PresetSelectionModel::PresetSelectionModel(QObject* parent) : QAbstractListModel(parent) {}

int PresetSelectionModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_presets.size());
}

QVariant PresetSelectionModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    switch (role) {
    case NameRole:
    case Qt::DisplayRole: return _presets.at(index.row()).toMap().value(QStringLiteral("name"));
    case CheckedRole: return _selected.contains(idAt(index.row()));
    default: return {};
    }
}

QHash<int, QByteArray> PresetSelectionModel::roleNames() const {
    return {{NameRole, "name"}, {CheckedRole, "chosen"}};
}

// A row out of range gives an empty id instead of failing.
QString PresetSelectionModel::idAt(int row) const {
    return _presets.value(row).toMap().value(QStringLiteral("id")).toString();
}

void PresetSelectionModel::setPresets(const QVariantList& presets) {
    beginResetModel();
    _presets = presets;
    // The old ticks refer to the previous presets, so they go within the same reset.
    _selected.clear();
    _selectAll = false;
    endResetModel();
    emit presetsChanged();
    emit selectionChanged();
}

void PresetSelectionModel::setSelectAll(bool on) {
    _selectAll = on;
    // Switching off also drops ticks set one by one.
    _selected.clear();
    if (on) {
        for (int row = 0; row < rowCount(); ++row) {
            // An id is held once even if rows share it: a, b, a selects a and b.
            if (!_selected.contains(idAt(row))) {
                _selected << idAt(row);
            }
        }
    }
    tellAllRowsChanged();
    emit selectionChanged();
}

void PresetSelectionModel::setChecked(int row, bool checked) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const QString id = idAt(row);
    if (checked && !_selected.contains(id)) {
        _selected << id;
    } else if (!checked) {
        _selected.removeAll(id);
    }
    // With three presets, ticking the last makes 3 equal 3 and turns this on; unticking one turns
    // it off.
    _selectAll = _selected.size() == _presets.size();
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {CheckedRole});
    emit selectionChanged();
}

void PresetSelectionModel::tellAllRowsChanged() {
    // An empty list has no first or last row to name in the signal.
    if (rowCount() > 0) {
        emit dataChanged(index(0), index(rowCount() - 1), {CheckedRole});
    }
}
