#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Replaces a whole file so that it holds exactly the new bytes or stays as it was.
//
// The bytes go to a temporary file beside it, which is renamed over the old one only when every
// byte reached the file system. Qt 6.4's QSaveFile alone does not promise that: it buffers small
// writes, reports them as done, and its commit() installed the empty or cut temporary file after
// the write had failed with ENOSPC. So the file is opened unbuffered, every write is checked and
// the flush before the commit too.
namespace CheckedFileReplace {

// Throws FileSystemError, naming `path` and the reason, when any byte could not be written or the
// rename failed; the old file then stays untouched and no temporary file is left. The new file
// gets `permissions`, when given, from the moment it exists.
void replace(const QString& path, const QByteArray& bytes,
             std::optional<QFile::Permissions> permissions = std::nullopt);

}  // namespace CheckedFileReplace
