#include "shared/utils/save_file_leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace SaveFileLeftovers {

int removeBeside(const QString& path) {
    const QFileInfo info(path);
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(QRegularExpression::escape(info.fileName()) +
                                                                          QStringLiteral("\\.[A-Za-z]{6}")));
    const QFileInfoList candidates = info.dir().entryInfoList({info.fileName() + QStringLiteral(".??????")},
                                                              QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QFileInfo& candidate : candidates) {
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
