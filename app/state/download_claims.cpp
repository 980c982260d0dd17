/*
 * Finds the downloads that still name files now belonging to another download and returns copies
 * of them without those paths. It gathers the owner's paths, picks candidates by main file name,
 * then strips each path that SameFile::of matches. The input list is left as it is, and untouched
 * items are not returned.
 */
#include "state/download_claims.h"

#include "shared/utils/same_file.h"

#include <QFileInfo>

#include <algorithm>

namespace DownloadClaims {

QList<DownloadItem> releasedBy(const DownloadItem& owner, const QList<DownloadItem>& items) {
    const std::optional<QString> main = owner.filePath();
    // An empty name must not go on: every path ends with an empty text, so the cheap test below
    // would skip nothing.
    if (!main || main->isEmpty()) {
        return {};
    }
    const QString mainName = QFileInfo(*main).fileName();
    QStringList owned{*main};
    if (owner.coverPath()) {
        owned << *owner.coverPath();
    }
    owned << owner.subtitlePaths() << owner.relatedFilePaths();
    const auto ownedByOwner = [&owned](const QString& path) {
        return std::any_of(owned.cbegin(), owned.cend(),
                           [&path](const QString& file) { return SameFile::of(path, file); });
    };
    QList<DownloadItem> released;
    for (const DownloadItem& other : items) {
        // Side files are named after the main file: only a download whose main file has the same
        // name can name them. A long history is walked by that name alone.
        const std::optional<QString> path = other.filePath();
        // endsWith is only a cheap first test: "my clip.mp4" ends with "clip.mp4" but is another
        // name, which the QFileInfo comparison then rejects.
        if (other.id() == owner.id() || !path || !path->endsWith(mainName) || QFileInfo(*path).fileName() != mainName) {
            continue;
        }
        DownloadItem::Fields fields = other.fields();
        bool changed = false;
        if (ownedByOwner(*fields.filePath)) {
            fields.filePath.reset();
            changed = true;
        }
        if (fields.coverPath && ownedByOwner(*fields.coverPath)) {
            fields.coverPath.reset();
            changed = true;
        }
        // The right side of |= runs even when changed is already true, so both lists are pruned.
        changed |= fields.subtitlePaths.removeIf(ownedByOwner) > 0;
        changed |= fields.relatedFilePaths.removeIf(ownedByOwner) > 0;
        if (changed) {
            released << DownloadItem(fields);
        }
    }
    return released;
}

}  // namespace DownloadClaims
