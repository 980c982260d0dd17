#include "services/downloader/files_in_place.h"

#include "shared/utils/path_key.h"

#include <QDir>

FilesInPlace FilesInPlace::in(const QString& folder) {
    FilesInPlace found;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        found._keys.insert(PathKey::of(dir.filePath(name)));
    }
    return found;
}

bool FilesInPlace::holds(const QString& path) const {
    return _keys.contains(PathKey::of(path));
}
