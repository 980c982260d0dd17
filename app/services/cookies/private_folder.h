#pragma once

#include <QString>
#include <QStringList>

// A folder that only the current user may enter (0700 where the platform has such modes).
// Shared temporary folders are writable by everyone, so a folder of the same name made by
// someone else, or a link in its place, is refused rather than used.
namespace PrivateFolder {

// Creates the folder with its parents when missing and restricts it to the user.
// Throws FileSystemError when that is not possible or the folder is not the user's own.
void ensure(const QString& path);

// True when a real folder (not a link) that belongs to the user stands at `path`.
bool isOwn(const QString& path);

// Where a private folder called `name` may stand, in order of preference: the shared temporary
// folder, the user's runtime folder, the application support folder.
QStringList candidatesNamed(const QString& name);

// The first of `candidates` that is, or can be made, a private folder of the user's (see ensure).
// One that someone else holds, or a link, is passed over, so another local user cannot block
// the feature by taking a name first. Throws FileSystemError when none can be used.
QString firstUsable(const QStringList& candidates);

// Removes everything inside the folder; the folder itself stays (so its name is never free for
// someone else to take). Links inside are removed, never followed. Throws FileSystemError.
void empty(const QString& path);

}  // namespace PrivateFolder
