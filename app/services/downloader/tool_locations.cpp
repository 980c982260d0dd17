/*
 * Gives the platform's tool names and the bundled folder and sets execute permissions, with the
 * platform chosen at compile time.
 */
#include "services/downloader/tool_locations.h"

#include "shared/utils/app_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ToolLocations {

QString executableName(const QString& base) {
#ifdef _WIN32
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}

QString bundledToolsFolder() {
    // Needs a living QCoreApplication, which is where Qt takes the folder from.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/tools"));
}

void markExecutable(const QString& path) {
#ifdef _WIN32
    Q_UNUSED(path);
#else
    QFile file(path);
    // The execute bits are added to the present permissions, so 0644 becomes 0755.
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                             QFileDevice::ExeOther)) {
        throw FileSystemError(QStringLiteral("Cannot make the file executable: ") + file.errorString(), path);
    }
#endif
}

}  // namespace ToolLocations
