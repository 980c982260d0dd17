#pragma once

#include <QString>

// Whether a file is there, told apart from a check that could not be made. Qt's
// QFile::exists and QFileInfo::exists answer false on any error (an I/O error, no memory, too
// many links, a folder on the way that may not be searched), and a store that took such a false
// for "missing" would write its empty content over the user's file. Only the system's own
// "no such file" means absent here.
namespace FilePresence {

// True when something is at `path` (links followed, as QFile::exists does); false only when the
// system answers that there is nothing (ENOENT; on Windows a missing file or folder). Throws
// FileSystemError, naming the path and the reason, when the check itself fails: the file may
// well be there, so it is neither read as missing nor written over.
bool exists(const QString& path);

}  // namespace FilePresence
