/*
 * Presents the buckets built from one set of a format choice as a flat list of cards for the
 * interface. Grouping happens once, in the constructor, so the number and order of cards stay
 * fixed afterwards. Later changes are only to open states and selection counts, which go out as
 * dataChanged for the roles concerned.
 */
#include "features/format_selection/format_bucket_list_model.h"

FormatBucketListModel::FormatBucketListModel(const FormatChoice& choice, FormatChoice::Set set, QObject* parent)
    : QAbstractListModel(parent), _set(set) {
    const QList<VideoFormat>& formats = choice.formatsOf(set);
    _buckets = set == FormatChoice::Set::audio ? FormatGrouping::groupAudioFormats(formats)
                                               : FormatGrouping::groupVideoFormats(formats);
    // Buckets, row models and open states run in parallel: row i means the same card in all three
    // lists. This model is the parent of the row models, so they are deleted with it.
    for (const FormatBucket& bucket : std::as_const(_buckets)) {
        _rows << new FormatRowListModel(choice, set, bucket.formats, this);
        _expanded << std::nullopt;
    }
}

int FormatBucketListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_buckets.size());
}

QVariant FormatBucketListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _buckets.size()) {
        return {};
    }
    const FormatBucket& bucket = _buckets.at(index.row());
    FormatRowListModel* rows = _rows.at(index.row());
    switch (role) {
    case bucketIdRole: return bucket.id;
    case labelRole: return bucket.label;
    case descriptionRole: return bucket.description;
    case formatCountRole: return static_cast<int>(bucket.formats.size());
    case selectedCountRole: return rows->selectedCount();
    case expandedRole:
        // Until the user opens or closes it, a card is open when it is the first or holds a
        // chosen format.
        return _expanded.at(index.row()).value_or(bucket.initiallyExpanded || rows->selectedCount() > 0);
    // Passed as a plain QObject pointer, the type QML takes for an object held in a variant.
    case rowsRole: return QVariant::fromValue(static_cast<QObject*>(rows));
    default: return {};
    }
}

QHash<int, QByteArray> FormatBucketListModel::roleNames() const {
    return {{bucketIdRole, "bucketId"},
            {labelRole, "label"},
            {descriptionRole, "description"},
            {formatCountRole, "formatCount"},
            {selectedCountRole, "selectedCount"},
            {expandedRole, "expanded"},
            {rowsRole, "rows"}};
}

void FormatBucketListModel::setExpanded(int row, bool expanded) {
    if (row < 0 || row >= _buckets.size()) {
        return;
    }
    _expanded[row] = expanded;
    emit dataChanged(index(row), index(row), {expandedRole});
}

void FormatBucketListModel::selectionChanged() {
    for (int row = 0; row < _buckets.size(); ++row) {
        // This tests whether a state is stored, not its value: a card the user closed holds false
        // and stays closed, even with a chosen format inside.
        if (!_expanded.at(row) && _rows.at(row)->selectedCount() > 0) {
            _expanded[row] = true;  // a card with a chosen format stays open from now on
        }
        _rows.at(row)->selectionChanged();
    }
    if (!_buckets.isEmpty()) {
        emit dataChanged(index(0), index(static_cast<int>(_buckets.size()) - 1), {selectedCountRole, expandedRole});
    }
}
