/*
 * Resolves symbolic links to the executable before looking beside it, so that a start through a
 * link still finds the installed icon.
 */
#include "main/window/program_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString programIconPath() {
    const QString installed = QDir(QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath())
                                  .filePath(QStringLiteral("data/tools/icon.ico"));
    if (QFileInfo(installed).isFile()) {
        return installed;
    }
    return QDir::current().filePath(QStringLiteral("assets/icon.ico"));
}
