#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Replaces a whole file so that it holds exactly the new bytes or stays as it was.
//
// The bytes go to a temporary file beside it, which is renamed over the old one only when every
// byte reached the disk. Qt 6.4's QSaveFile alone does not promise that: it buffers small
// writes, reports them as done, and its commit() installed the empty or cut temporary file after
// the write had failed with ENOSPC. So the file is written unbuffered, every write is checked and
// so is the sync to the disk before the rename.
//
// The temporary file is named after the file, followed by `temporaryMark` and
// `temporaryRandomLength` random ASCII letters and digits ("settings.json.tavrane-save-a8Zk3q"):
// what a killed write leaves behind can then be told from any file of the user's (a
// "settings.json.backup" is not one), and only that is removed at the next start.
namespace CheckedFileReplace {

inline constexpr char temporaryMark[] = ".tavrane-save-";
inline constexpr int temporaryRandomLength = 6;

// Throws FileSystemError, naming `path` and the reason, when any byte could not be written or the
// rename failed; the old file then stays untouched and no temporary file is left. The new file
// gets `permissions`, when given, from the moment it exists; otherwise those of the file it
// replaces, or the usual ones of a new file. A link is followed: the file it leads to is
// replaced and the link stays.
void replace(const QString& path, const QByteArray& bytes,
             std::optional<QFile::Permissions> permissions = std::nullopt);

}  // namespace CheckedFileReplace
