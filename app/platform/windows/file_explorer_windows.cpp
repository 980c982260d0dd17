/*
 * Starts Explorer detached to show a folder or select a file; success means only that Explorer
 * started, not that it found the path.
 */
#include "platform/file_explorer.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QProcess>

namespace FileExplorer {

QCoro::Task<> openFolder(const QString& folder) {
    if (!QProcess::startDetached(QStringLiteral("explorer.exe"), {QDir::toNativeSeparators(folder)})) {
        throw StateError(QStringLiteral("Could not start explorer.exe for ") + folder);
    }
    co_return;
}

QCoro::Task<> revealFile(const QString& file) {
    // The switch is an argument of its own so that QProcess puts quotes around the path alone when
    // it has spaces.
    const QStringList arguments{QStringLiteral("/select,"), QDir::toNativeSeparators(file)};
    if (!QProcess::startDetached(QStringLiteral("explorer.exe"), arguments)) {
        throw StateError(QStringLiteral("Could not start explorer.exe for ") + file);
    }
    co_return;
}

}  // namespace FileExplorer
