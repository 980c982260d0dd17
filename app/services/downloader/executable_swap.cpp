/*
 * Exchanges a program file by way of a backup that can be put back.
 */
#include "services/downloader/executable_swap.h"

#include "shared/utils/file_ops.h"

#include <QFile>
#include <QFileInfo>

namespace ExecutableSwap {

void replace(const QString& staged, const QString& target) {
    const QString backup = target + QStringLiteral(".backup");
    FileOps::removeIfExists(backup);
    if (QFileInfo::exists(target)) {
        FileOps::move(target, backup);
    }
    try {
        FileOps::move(staged, target);
        FileOps::removeIfExists(backup);
    } catch (...) {
        // Cleared first, because QFile::rename does not overwrite an existing file. Without a
        // backup there is nothing to restore.
        QFile::remove(target);
        if (QFileInfo::exists(backup)) {
            QFile::rename(backup, target);
        }
        throw;
    }
}

}  // namespace ExecutableSwap
