#pragma once

#include <QString>
#include <QStringList>

// Which local files the application may read when a stored or outside text names them: only
// files inside its own folders (and, where a caller adds it, the download folder), so that a
// planted path cannot make it read or show any other file of the user.
namespace AllowedFolders {

// The application's own folders: its data, support and cache folders (those the environment
// names).
QStringList applicationFolders();

// Whether the existing file at `path`, with every link resolved, lies inside one of `roots`.
bool contains(const QStringList& roots, const QString& path);

}  // namespace AllowedFolders
