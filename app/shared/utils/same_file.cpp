/*
 * Compares canonical paths, which are empty for missing files, so two missing paths never match.
 */
#include "shared/utils/same_file.h"

#include <QFileInfo>

namespace SameFile {

bool of(const QString& first, const QString& second) {
    const QString resolved = QFileInfo(first).canonicalFilePath();
    return !resolved.isEmpty() && resolved == QFileInfo(second).canonicalFilePath();
}

}  // namespace SameFile
