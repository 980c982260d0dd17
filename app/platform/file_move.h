#pragma once

#include <QString>

// Moving a file to a name that must not be taken: the move never replaces what is there, also
// when a file of that name appears at the last moment (Qt's QFile::rename checks first and then
// copies over whatever came meanwhile).
namespace FileMove {

enum class Outcome { moved, targetTaken };

// Moves the file `from` to `to` (across file systems by a copy made as a new file, and the
// original removed). Answers targetTaken, leaving both as they were, when something is at `to`
// already. Throws FileSystemError for any other failure.
Outcome withoutReplacing(const QString& from, const QString& to);

}  // namespace FileMove
