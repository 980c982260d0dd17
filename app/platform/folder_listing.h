#pragma once

#include <QFileInfoList>
#include <QString>

// The entries directly in a folder, read so that a listing that fails is known to have failed.
// Qt's own listings (QDir::entryList, QDirIterator) answer an empty or a cut list when the folder
// cannot be opened or read to its end (no free descriptor, a failing disk, no permission), which
// a caller would take for a folder without the entries it looks for.
namespace FolderListing {

// What a folder that does not exist means to the caller.
enum class Missing { fails, isEmpty };

// Every entry directly in `folder` except "." and "..", in no particular order. Throws
// FileSystemError naming the folder and the system's reason when it cannot be listed to its end;
// with Missing::isEmpty, a folder the system clearly reports as not there answers an empty list.
QFileInfoList entriesIn(const QString& folder, Missing missing = Missing::fails);

}  // namespace FolderListing
