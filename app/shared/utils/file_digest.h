#pragma once

#include <QString>

namespace FileDigest {

// The SHA-256 digest of the file's content in lower-case hexadecimal, read piece by piece so
// that a large file is never held in memory. Throws FileSystemError when it cannot be read.
QString sha256Hex(const QString& path);

}  // namespace FileDigest
