/*
 * Asks the system about a path and sorts the answer three ways: present, absent, or unknown, which
 * is thrown.
 */
#include "shared/utils/file_presence.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace FilePresence {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw FileSystemError(QStringLiteral("Cannot check ") + path + QStringLiteral(": ") + reason);
}

}  // namespace

bool exists(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
#ifdef _WIN32
    const QString native = QDir::toNativeSeparators(path);
    if (GetFileAttributesW(reinterpret_cast<const wchar_t*>(native.utf16())) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = GetLastError();
    // The second code means a folder on the way is missing, so the file cannot be there either.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return false;
    }
    fail(path, qt_error_string(int(error)));
#else
    if (::access(QFile::encodeName(path).constData(), F_OK) == 0) {
        return true;
    }
    // Copied at once, since later calls may change errno.
    const int error = errno;
    // A dangling link ends here too, as access follows links. Other errors, such as EACCES, go on
    // to fail.
    if (error == ENOENT) {
        return false;
    }
    fail(path, QString::fromLocal8Bit(std::strerror(error)));
#endif
}

}  // namespace FilePresence
