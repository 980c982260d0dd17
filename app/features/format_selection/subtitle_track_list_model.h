#pragma once

#include "features/format_selection/format_choice.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// Subtitle track cards of the format chooser: the original tracks or the others, in the page's
// order, with their title, details line, icon and whether they are chosen.
class SubtitleTrackListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the format chooser")
public:
    enum Role { trackIdRole = Qt::UserRole + 1, titleRole, detailsRole, trackIconNameRole, selectedRole };

    SubtitleTrackListModel(const FormatChoice& choice, bool originals, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "EN • Original • VTT": the code in capitals, the kind, the extension.
    static QString detailsOf(const SubtitleTrack& track);
    void selectionChanged();

private:
    const FormatChoice& _choice;
    QList<SubtitleTrack> _tracks;
};
