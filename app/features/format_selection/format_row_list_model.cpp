/*
 * Serves a fixed list of formats as rows and reads the chosen and used-before flags from a shared
 * FormatChoice on each data call. The model stores no selection of its own, so whoever changes the
 * choice must call selectionChanged for a view to read the flag again. The choice is held by
 * reference and must outlive the model.
 */
#include "features/format_selection/format_row_list_model.h"

#include "features/format_selection/format_grouping.h"
#include "shared/models/format_labels.h"

FormatRowListModel::FormatRowListModel(const FormatChoice& choice, FormatChoice::Set set, QList<VideoFormat> formats,
                                       QObject* parent)
    : QAbstractListModel(parent), _choice(choice), _set(set), _formats(std::move(formats)) {}

int FormatRowListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a row, and a flat list has to answer 0 there.
    return parent.isValid() ? 0 : static_cast<int>(_formats.size());
}

QVariant FormatRowListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _formats.size()) {
        return {};
    }
    const VideoFormat& format = _formats.at(index.row());
    switch (role) {
    case formatIdRole: return format.formatId();
    case titleRole: return FormatLabels::codecVariantLabel(format);
    case detailsRole: return FormatGrouping::rowDetails(format);
    case chipsRole: return FormatGrouping::rowChips(format);
    case languageBadgeRole: return format.languageBadge().value_or(QString());
    case selectedRole: return _choice.isSelected(_set, format.formatId());
    case usedBeforeRole: return _choice.wasFormatUsed(format.formatId());
    default: return {};
    }
}

QHash<int, QByteArray> FormatRowListModel::roleNames() const {
    return {{formatIdRole, "formatId"},
            {titleRole, "title"},
            {detailsRole, "details"},
            {chipsRole, "chips"},
            {languageBadgeRole, "languageBadge"},
            {selectedRole, "selected"},
            {usedBeforeRole, "usedBefore"}};
}

int FormatRowListModel::selectedCount() const {
    return static_cast<int>(std::count_if(_formats.begin(), _formats.end(), [this](const VideoFormat& format) {
        return _choice.isSelected(_set, format.formatId());
    }));
}

void FormatRowListModel::selectionChanged() {
    // With no rows the last index would be row -1. With 3 rows the range runs from 0 to 2, and
    // naming the role tells the view that the other roles still hold.
    if (!_formats.isEmpty()) {
        emit dataChanged(index(0), index(static_cast<int>(_formats.size()) - 1), {selectedRole});
    }
}
