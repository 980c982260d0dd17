/*
 * Decides whether a file lies inside a set of folders by comparing paths after links and ".." are
 * resolved on both sides.
 */
#include "services/cache/allowed_folders.h"

#include "shared/utils/app_folders.h"

#include <QFileInfo>

namespace AllowedFolders {

QStringList applicationFolders() {
    QStringList folders;
    if (const auto roaming = AppFolders::roamingAppData()) {
        folders << AppFolders::appDataFolder() << AppFolders::applicationSupportFolder();
    }
    if (const auto cache = AppFolders::applicationCacheFolder()) {
        folders << *cache;
    }
    return folders;
}

bool contains(const QStringList& roots, const QString& path) {
    // Empty for a file that does not exist, so such a path is refused.
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty()) {
        return false;
    }
#ifdef _WIN32
    constexpr auto sensitivity = Qt::CaseInsensitive;
#else
    constexpr auto sensitivity = Qt::CaseSensitive;
#endif
    for (const QString& root : roots) {
        const QString folder = QFileInfo(root).canonicalFilePath();
        // The added slash keeps a sibling out: "/data" must not admit "/database/x.png". A root
        // that does not exist matches nothing.
        if (!folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'), sensitivity)) {
            return true;
        }
    }
    return false;
}

}  // namespace AllowedFolders
