#include "services/reset/app_reset_locations.h"

#include "services/cookies/cookie_storage_service.h"
#include "services/cookies/private_folder.h"
#include "services/database/database_service.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "services/updater/app_update_service.h"
#include "shared/utils/app_folders.h"
#include "shared/utils/private_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

AppResetLocations AppResetLocations::resolveDefault() {
    AppResetLocations locations;
    const bool roamingKnown = AppFolders::roamingAppData().has_value();
    if (roamingKnown) {
        // Preference store, protected store and account index.
        locations.directories << AppFolders::applicationSupportFolder();
    }
    if (const auto cache = AppFolders::applicationCacheFolder()) {
        locations.directories << *cache;  // thumbnail cache
    }
    if (const auto documents = AppFolders::documentsFolder()) {
        locations.directories << QDir(*documents).filePath(QStringLiteral("KovraDownloader"));
    }
    if (roamingKnown) {
        // Settings, presets, database, log and managed tools (under APPDATA, or the platform's
        // data folder where APPDATA is not set).
        locations.directories << AppFolders::appDataFolder();
    }
    // Folders under shared names: one that another user holds is theirs to keep (and could never
    // be removed, failing the whole reset).
    const QDir temp(QDir::tempPath());
    for (const QString& folder : AppUpdateService::workFolderCandidates() +
                                     CookieStorageService::materializedDirCandidates() +
                                     YtDlpCredentialFile::folderCandidates()) {
        if (PrivateFolder::isOwn(folder)) {
            locations.directories << folder;
        }
    }

    if (temp.exists()) {
        QDirIterator entries(temp.path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        while (entries.hasNext()) {
            const QString path = entries.next();
            const QFileInfo info(path);
            const QString name = info.fileName().toLower();
            // Only the user's own: the name alone may be another user's file, which could never
            // be removed and would fail every reset.
            if ((name.startsWith(QStringLiteral("tavrane-settings-")) ||
                 name.startsWith(QStringLiteral("tavrane-logs-"))) &&
                PrivateFiles::belongsToUser(info)) {
                locations.files << path;
            }
        }
    }
    if (roamingKnown) {
        const QDir database(AppFolders::appDataFolder());
        const QString name = QString::fromLatin1(DatabaseService::fileName);
        locations.files << database.filePath(name) << database.filePath(name + QStringLiteral("-shm"))
                        << database.filePath(name + QStringLiteral("-wal"));
    }
    return locations;
}
