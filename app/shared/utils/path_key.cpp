/*
 * Turns paths into text keys; the containment tests compare text only, so both arguments must be
 * keys made by of.
 */
#include "shared/utils/path_key.h"

#include <QDir>
#include <QFileInfo>

namespace PathKey {

QString of(const QString& path) {
    // Works on the text of the path: the file need not exist and links are not resolved.
    const QString normalized = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
#ifdef _WIN32
    return normalized.toLower();
#else
    return normalized;
#endif
}

bool isStrictlyWithin(const QString& key, const QString& folderKey) {
    // A root folder ("/" or "c:/") already ends with its separator.
    const QString prefix = folderKey.endsWith(QLatin1Char('/')) ? folderKey : folderKey + QLatin1Char('/');
    // The separator keeps "/music2/a" from counting as below "/music". The inequality matters for
    // a root, whose key starts with its own prefix.
    return key != folderKey && key.startsWith(prefix);
}

bool isWithin(const QString& key, const QString& folderKey) {
    return key == folderKey || isStrictlyWithin(key, folderKey);
}

}  // namespace PathKey
