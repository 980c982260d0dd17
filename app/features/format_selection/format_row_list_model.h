#pragma once

#include "features/format_selection/format_choice.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The format rows of one bucket card: each format's title, details, chips and whether it is
// chosen or was downloaded before. Only the chosen state changes.
class FormatRowListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the format chooser")
public:
    enum Role {
        formatIdRole = Qt::UserRole + 1,
        titleRole,
        detailsRole,
        chipsRole,
        languageBadgeRole,
        selectedRole,
        usedBeforeRole
    };

    FormatRowListModel(const FormatChoice& choice, FormatChoice::Set set, QList<VideoFormat> formats,
                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int selectedCount() const;
    // Tells the view that the chosen state of its rows may have changed.
    void selectionChanged();

private:
    const FormatChoice& _choice;
    FormatChoice::Set _set;
    QList<VideoFormat> _formats;
};
