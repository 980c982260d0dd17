#pragma once

#include <QString>

// A stored file is replaced by writing a temporary file beside it and renaming that over the file
// (CheckedFileReplace). A run killed before the rename leaves the temporary file behind for good;
// at the next start the ones beside a store are removed.
namespace SaveFileLeftovers {

// Removes the regular files beside `path` named as such a temporary file of it: the file's own
// name, CheckedFileReplace::temporaryMark and its random letters and digits, nothing else. A
// file of the user's (a "settings.json.backup", a "settings.json.before") is never one of them.
// Links and folders are left alone. Gives the number removed.
int removeBeside(const QString& path);

}  // namespace SaveFileLeftovers
