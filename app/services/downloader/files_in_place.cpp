/*
 * Lists a folder once and keeps the entries as path keys, so later lookups answer from that
 * moment, not from the folder's present state.
 */
#include "services/downloader/files_in_place.h"

#include "platform/folder_listing.h"
#include "shared/utils/path_key.h"

FilesInPlace FilesInPlace::in(const QString& folder) {
    FilesInPlace found;
    for (const QFileInfo& entry : FolderListing::entriesIn(folder)) {
        found._keys.insert(PathKey::of(entry.filePath()));
    }
    return found;
}

bool FilesInPlace::holds(const QString& path) const {
    return _keys.contains(PathKey::of(path));
}
