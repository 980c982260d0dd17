#pragma once

#include <QString>

// Whether two paths name one existing file, links resolved: the same file reached through a
// linked folder is the same file. A path that names nothing names no one's file.
namespace SameFile {

bool of(const QString& first, const QString& second);

}  // namespace SameFile
