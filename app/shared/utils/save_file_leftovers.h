#pragma once

#include <QString>

// A stored file is replaced by writing a temporary file, linking it beside the file under the
// file's name plus "." and six random letters, and renaming it over the file. A run killed
// between the link and the rename leaves that full copy behind for good; at the next start the
// copies beside a store are removed.
namespace SaveFileLeftovers {

// Removes the regular files beside `path` named as such a temporary copy of it: the file's own
// name, a dot and exactly six ASCII letters. Links and folders are left alone. Gives the number
// removed.
int removeBeside(const QString& path);

}  // namespace SaveFileLeftovers
