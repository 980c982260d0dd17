/*
 * Works out the application's folders from environment variables and the platform's standard
 * locations, without creating any of them. The environment is read anew on each call, so a changed
 * variable counts from the next one. Lookups that can fail return none; the two folders built on
 * the roaming folder throw instead, through requireRoaming.
 */
#include "shared/utils/app_folders.h"

#include "app_build_info.h"

#include <QDir>
#include <QStandardPaths>

namespace AppFolders {

std::optional<QString> roamingAppData() {
    // An unset variable and an empty one both read as an empty string, so either falls through to
    // the next source.
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty()) {
        return QDir::cleanPath(QDir::fromNativeSeparators(appData));
    }
#ifndef _WIN32
    const QString xdgData = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdgData.isEmpty()) {
        return QDir::cleanPath(xdgData);
    }
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) {
        // A HOME of "/home/u" gives "/home/u/.local/share".
        return QDir::cleanPath(home + QStringLiteral("/.local/share"));
    }
#endif
    return std::nullopt;
}

static QString requireRoaming() {
    const auto roaming = roamingAppData();
    if (!roaming) {
        throw MissingAppDataError();
    }
    return *roaming;
}

QString appDataFolder() {
    return QDir(requireRoaming()).filePath(QStringLiteral("KovraDownloader"));
}

QString applicationSupportFolder() {
    return QDir(requireRoaming())
        .filePath(QString::fromUtf8(AppBuildInfo::kCompanyName) + QLatin1Char('/') +
                  QString::fromUtf8(AppBuildInfo::kProductName));
}

std::optional<QString> applicationCacheFolder() {
#ifdef _WIN32
    const QString base = qEnvironmentVariable("LOCALAPPDATA");
#else
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // The fallback needs a HOME that is not empty; otherwise "/.cache" at the root of the file
    // system would be taken as the base.
    if (base.isEmpty() && !qEnvironmentVariableIsEmpty("HOME")) {
        base = qEnvironmentVariable("HOME") + QStringLiteral("/.cache");
    }
#endif
    if (base.isEmpty()) {
        return std::nullopt;
    }
    return QDir(QDir::cleanPath(QDir::fromNativeSeparators(base)))
        .filePath(QString::fromUtf8(AppBuildInfo::kCompanyName) + QLatin1Char('/') +
                  QString::fromUtf8(AppBuildInfo::kProductName));
}

static std::optional<QString> standardFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    // Tested before the path is wrapped, so that a caller gets none and not an optional holding an
    // empty path.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return QDir::cleanPath(folder);
}

std::optional<QString> downloadsFolder() {
    return standardFolder(QStandardPaths::DownloadLocation);
}

std::optional<QString> documentsFolder() {
    return standardFolder(QStandardPaths::DocumentsLocation);
}

}  // namespace AppFolders
