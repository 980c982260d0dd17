/*
 * Copies the original or the other subtitle tracks of a request at construction and serves them as
 * rows. The rows stay fixed afterwards; the chosen flag is looked up by track id in the shared
 * FormatChoice, which must outlive the model. After a change of the choice, selectionChanged has
 * to be called for views to notice.
 */
#include "features/format_selection/subtitle_track_list_model.h"

#include <QStringList>

SubtitleTrackListModel::SubtitleTrackListModel(const FormatChoice& choice, bool originals, QObject* parent)
    : QAbstractListModel(parent), _choice(choice) {
    for (const SubtitleTrack& track : choice.request().subtitleTracks) {
        // Two models built with opposite flags split the request's tracks between them, with no
        // track in both or in neither.
        if (track.isOriginal() == originals) {
            _tracks << track;
        }
    }
}

int SubtitleTrackListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_tracks.size());
}

QString SubtitleTrackListModel::detailsOf(const SubtitleTrack& track) {
    QStringList parts{track.languageCode().toUpper()};
    if (track.isOriginal()) {
        parts << QStringLiteral("Original");
    }
    // This part is present for original tracks too: an original, published "en" track with
    // extension "vtt" gives "EN • Original • Published • VTT". A missing or empty extension drops
    // the last part.
    parts << (track.isAutomatic() ? QStringLiteral("Automatic") : QStringLiteral("Published"));
    if (track.ext() && !track.ext()->isEmpty()) {
        parts << track.ext()->toUpper();
    }
    return parts.join(QStringLiteral(" • "));
}

QVariant SubtitleTrackListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= _tracks.size()) {
        return {};
    }
    const SubtitleTrack& track = _tracks.at(index.row());
    switch (role) {
    case trackIdRole: return track.id();
    case titleRole: return track.displayName();
    case detailsRole: return detailsOf(track);
    case trackIconNameRole:
        // Being original wins over being automatic, so an automatic original track shows
        // "verified".
        return track.isOriginal()    ? QStringLiteral("verified")
               : track.isAutomatic() ? QStringLiteral("auto_awesome")
                                     : QStringLiteral("translate");
    case selectedRole: return _choice.selectedSubtitleIds().contains(track.id());
    default: return {};
    }
}

QHash<int, QByteArray> SubtitleTrackListModel::roleNames() const {
    return {{trackIdRole, "trackId"},
            {titleRole, "title"},
            {detailsRole, "details"},
            {trackIconNameRole, "trackIconName"},
            {selectedRole, "selected"}};
}

void SubtitleTrackListModel::selectionChanged() {
    // An empty list has no last row to name, so nothing is emitted.
    if (!_tracks.isEmpty()) {
        emit dataChanged(index(0), index(static_cast<int>(_tracks.size()) - 1), {selectedRole});
    }
}
