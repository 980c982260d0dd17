/*
 * Checks that the path names a file, passes it to the shell's share sheet and turns a failure of
 * either step into a StateError.
 */
#include "platform/file_share.h"

#include "platform/windows/shell_share.h"
#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFileInfo>
#include <QWindow>

namespace FileShare {

Way shareFile(const QString& path, QWindow* window) {
    if (!QFileInfo(path).isFile()) {
        throw StateError(QStringLiteral("No file to share at ") + path);
    }
    // The shell parses a full native path, so a relative one is resolved against the current
    // directory first.
    const std::wstring file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    std::wstring error;
    if (!showShellShare(window ? reinterpret_cast<HWND>(window->winId()) : nullptr, file, error)) {
        throw StateError(QStringLiteral("Could not share ") + path + QStringLiteral(": ") +
                         QString::fromStdWString(error));
    }
    return Way::shareSheet;
}

}  // namespace FileShare
