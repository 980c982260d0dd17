#pragma once

#include <QString>

// File-system steps that raise FileSystemError instead of answering false, so that a sequence of
// moves can be written straight and rolled back in one place.
namespace FileOps {

// Removes the file at `path`; nothing to remove is no error, but a removal that fails, or a
// file whose presence cannot be checked, is.
void removeIfExists(const QString& path);
// Moves (renames) `from` to `to`; `to` must not exist.
void move(const QString& from, const QString& to);
// Copies `from` over `to`, replacing an existing file.
void copyReplacing(const QString& from, const QString& to);
// Creates the folder with its parents and gives its path.
QString ensureFolder(const QString& path);
// Removes a folder with its content when it exists; answers false when something stayed.
bool removeFolder(const QString& path);

}  // namespace FileOps
