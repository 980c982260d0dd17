/*
 * Ties a remembered version to the path, size and modification time of its file, and gives it back
 * only while a fresh stamp compares equal.
 */
#include "shared/utils/checked_file_version.h"

#include <QFileInfo>

std::optional<CheckedFileVersion::Stamp> CheckedFileVersion::stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        return std::nullopt;
    }
    return Stamp{info.absoluteFilePath(), info.size(), info.lastModified()};
}

std::optional<QString> CheckedFileVersion::versionOf(const QString& path) const {
    // The empty stamp is refused first, because a missing file also stamps as nullopt and would
    // compare equal to it.
    if (!_stamp || stampOf(path) != _stamp) {
        return std::nullopt;
    }
    return _version;
}

void CheckedFileVersion::remember(const QString& path, const QString& version) {
    _stamp = stampOf(path);
    _version = version;
}

void CheckedFileVersion::forget() {
    _stamp.reset();
    _version.reset();
}
