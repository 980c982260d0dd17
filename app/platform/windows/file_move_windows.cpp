/*
 * Moves a file to a new name through the Windows API and sorts the result in three: moved, name
 * already taken, or an exception for any other failure.
 */
#include "platform/file_move.h"

#include "shared/utils/app_errors.h"

#include <QDir>

#include <windows.h>

namespace FileMove {

Outcome withoutReplacing(const QString& from, const QString& to) {
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken, also across volumes.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
        return Outcome::moved;
    }
    // Read directly after the failed move, because a later API call may overwrite the thread's
    // last error.
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return Outcome::targetTaken;
    }
    throw FileSystemError(QStringLiteral("Could not move ") + QDir::toNativeSeparators(from) + QStringLiteral(" to ") +
                          QDir::toNativeSeparators(to) + QStringLiteral(": Windows error ") + QString::number(error));
}

}  // namespace FileMove
