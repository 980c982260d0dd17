#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

// Files and folders of the application that only the user may open: settings that can hold a
// proxy password, the account index, the protected store and its key, the log, the database.
// On Linux files are 0600 and folders 0700 from the moment they exist; files and folders an
// older version made with wider modes are narrowed at start. Windows keeps other users out of
// the profile folders already, so there these are plain creations.
namespace PrivateFiles {

inline constexpr QFile::Permissions ownerReadWrite =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// Creates the folder with every missing parent, each one 0700, and takes group and other access
// away from the folder itself. Gives its path. Throws FileSystemError when it cannot be made.
QString ensureFolder(const QString& path);

// Takes group and other access away from an existing file or folder, keeping the owner's bits
// (an executable stays executable). Links and missing paths are left alone. Answers false when
// the mode could not be changed.
bool restrictToOwner(const QString& path);

// Creates an empty 0600 file when nothing is at `path`, for libraries that would create it with
// a mode of their own (SQLite makes 0644 files, and its journals take the database's mode).
// Throws FileSystemError when it cannot be made.
void createFile(const QString& path);

// Opens `file`; a file that does not exist yet is created 0600.
bool open(QFile& file, QIODevice::OpenMode mode);

// Whether the entry (a link itself, not its target) belongs to the user who runs the program.
// In a shared folder such as the temporary one, any name may be another user's. Windows keeps
// other users out of the profile's folders, so there every entry counts as the user's.
bool belongsToUser(const QFileInfo& info);

}  // namespace PrivateFiles
