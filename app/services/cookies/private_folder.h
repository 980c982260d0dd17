#pragma once

#include <QString>

// A folder that only the current user may enter (0700 where the platform has such modes).
// Shared temporary folders are writable by everyone, so a folder of the same name made by
// someone else, or a link in its place, is refused rather than used.
namespace PrivateFolder {

// Creates the folder with its parents when missing and restricts it to the user.
// Throws std::runtime_error when that is not possible or the folder is not the user's own.
void ensure(const QString& path);

}  // namespace PrivateFolder
