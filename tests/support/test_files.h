#pragma once

#include "support/missing_program.h"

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

// Gives `path` to another user (user and group 12345), as a folder under a shared name may
// belong to someone else. Only root, or a user namespace that maps that user (unshare
// --map-root-user --map-auto), may do so: false when the system refuses.
bool giveToAnotherUser(const QString& path);
// Why a test ends where the system refuses the other-user case.
inline constexpr const char* kNoOtherUser =
    "giving a file to another user needs root or a user namespace (unshare --map-root-user --map-auto)";

}  // namespace test_support

// Ends a test whose file giveToAnotherUser could not give away: skipped on a developer's machine
// without root, failed in continuous integration (which runs as root).
#define END_WITHOUT_ANOTHER_USER() END_FOR_MISSING(::test_support::kNoOtherUser)
