/*
 * Lists the folder with a wildcard, then deletes only the files whose whole name fits the
 * temporary pattern.
 */
#include "shared/utils/save_file_leftovers.h"

#include "shared/utils/checked_file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace SaveFileLeftovers {

int removeBeside(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QLatin1StringView(CheckedFileReplace::temporaryMark);
    // The prefix is escaped so that a dot in the file name matches only a dot.
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) +
        QStringLiteral("[A-Za-z0-9]{%1}").arg(CheckedFileReplace::temporaryRandomLength)));
    const QFileInfoList candidates =
        info.dir().entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QFileInfo& candidate : candidates) {
        // isFile() follows links, so a link to a regular file has to be ruled out separately.
        if (candidate.isSymLink() || !candidate.isFile() || !leftover.match(candidate.fileName()).hasMatch()) {
            continue;
        }
        if (QFile::remove(candidate.filePath())) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace SaveFileLeftovers
