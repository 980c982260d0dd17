#pragma once

#include "features/format_selection/format_choice.h"
#include "features/format_selection/format_grouping.h"
#include "features/format_selection/format_row_list_model.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <optional>

// The bucket cards of one format tab: each bucket's badge, title, counts, whether it is open,
// and its format rows. The open state is kept per bucket while the page lives, so switching
// tabs or scrolling keeps it.
class FormatBucketListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the format chooser")
    Q_PROPERTY(bool audioGrouping READ audioGrouping CONSTANT)
public:
    enum Role {
        bucketIdRole = Qt::UserRole + 1,
        labelRole,
        descriptionRole,
        formatCountRole,
        selectedCountRole,
        expandedRole,
        rowsRole
    };

    FormatBucketListModel(const FormatChoice& choice, FormatChoice::Set set, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool audioGrouping() const { return _set == FormatChoice::Set::audio; }
    const QList<FormatBucket>& buckets() const { return _buckets; }
    Q_INVOKABLE void setExpanded(int row, bool expanded);
    // Tells the cards and their rows that the chosen formats may have changed.
    void selectionChanged();

private:
    FormatChoice::Set _set;
    QList<FormatBucket> _buckets;
    QList<FormatRowListModel*> _rows;
    QList<std::optional<bool>> _expanded;
};
