/*
 * Lists a folder through the Windows find functions, so that a read failing midway is reported
 * instead of passing for a shorter listing. Either the whole listing is returned or fail() throws.
 */
#include "platform/folder_listing.h"

#include "shared/utils/app_errors.h"

#include <QDir>

#include <windows.h>

namespace FolderListing {

namespace {

[[noreturn]] void fail(const QString& folder, DWORD error) {
    throw FileSystemError(QStringLiteral("Could not list the folder ") + QDir::toNativeSeparators(folder) +
                          QStringLiteral(": Windows error ") + QString::number(error));
}

}  // namespace

QFileInfoList entriesIn(const QString& folder, Missing missing) {
    // The search takes a pattern, not a folder: "C:/a" becomes "C:\a\*".
    const std::wstring pattern = QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("*"))).toStdWString();
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only a missing folder can count as empty, and only if the caller chose so; a denied
        // access, for example, still throws.
        if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && missing == Missing::isEmpty) {
            return {};
        }
        fail(folder, error);
    }
    const QDir parent(folder);
    QFileInfoList entries;
    for (;;) {
        // The first search call has already filled `found`, so the entry is used before the loop
        // asks for the next.
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name != QLatin1String(".") && name != QLatin1String("..")) {
            entries << QFileInfo(parent.filePath(name));
        }
        if (!FindNextFileW(search, &found)) {
            // Only "no more files" ends the listing; any other answer is a read that failed.
            const DWORD error = GetLastError();
            FindClose(search);
            if (error != ERROR_NO_MORE_FILES) {
                fail(folder, error);
            }
            return entries;
        }
    }
}

}  // namespace FolderListing
