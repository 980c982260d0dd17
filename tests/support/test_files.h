#pragma once

#include <QByteArray>
#include <QString>

// Files that tests lay out and read back.
namespace test_support {

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Writes `bytes` to `path`, creating its folders; throws when that fails.
void writeFile(const QString& path, const QByteArray& bytes);
// Like writeFile, and makes the file executable by its owner.
void writeExecutable(const QString& path, const QByteArray& content);

}  // namespace test_support
