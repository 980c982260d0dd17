/*
 * Builds the program path, arguments and environment of an Expand-Archive call without starting
 * it. The archive and target paths go into the environment under the names that the command text
 * reads, so both places must use the same names.
 */
#include "platform/powershell_expand_archive.h"

#include "shared/utils/app_errors.h"

namespace PowerShellExpandArchive {

namespace {
// Windows' separators, on whichever system the call is built.
QString windowsPath(const QString& path) {
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}
}  // namespace

Call make(const QString& archivePath, const QString& targetFolder, const QString& windowsFolder,
          QProcessEnvironment inherited) {
    if (windowsFolder.trimmed().isEmpty()) {
        throw StateError(QStringLiteral("Windows PowerShell cannot be found: SystemRoot is not set"));
    }
    QString folder = windowsPath(windowsFolder.trimmed());
    // Trailing separators go so that the join below adds just one: "C:/Windows/" becomes
    // "C:\Windows".
    while (folder.endsWith(QLatin1Char('\\'))) {
        folder.chop(1);
    }
    inherited.insert(QStringLiteral("TAVRANE_UNPACK_ARCHIVE"), windowsPath(archivePath));
    inherited.insert(QStringLiteral("TAVRANE_UNPACK_TARGET"), windowsPath(targetFolder));
    // -LiteralPath keeps brackets in the archive's name from acting as wildcards; -Force
    // overwrites files already in the target.
    return {folder + QStringLiteral("\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"),
            {QStringLiteral("-NoLogo"), QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
             QStringLiteral("-Command"),
             QStringLiteral("Expand-Archive -LiteralPath $env:TAVRANE_UNPACK_ARCHIVE "
                            "-DestinationPath $env:TAVRANE_UNPACK_TARGET -Force")},
            inherited};
}

}  // namespace PowerShellExpandArchive
