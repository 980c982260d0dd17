#include "services/reset/app_reset_locations.h"

#include "services/database/database_service.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "shared/utils/app_folders.h"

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
    const QDir temp(QDir::tempPath());
    locations.directories << temp.filePath(QStringLiteral("Tavrane")) << temp.filePath(QStringLiteral("tavrane_youtube_auth"));
    // A run that never ended (the application was killed) may have left a credential file.
    locations.directories << YtDlpCredentialFile::folder();

    if (temp.exists()) {
        QDirIterator entries(temp.path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        while (entries.hasNext()) {
            const QString path = entries.next();
            const QString name = QFileInfo(path).fileName().toLower();
            if (name.startsWith(QStringLiteral("tavrane-settings-")) || name.startsWith(QStringLiteral("tavrane-logs-"))) {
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
