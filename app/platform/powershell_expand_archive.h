#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How Windows PowerShell is asked to unpack an archive. The paths never become part of the
// command: PowerShell reads them from environment variables of its own process, so no path text
// (an apostrophe, a typographic quote that PowerShell also takes for one, a `$(...)`) can end a
// string or change what the command does. PowerShell is started by its full path in the Windows
// folder, so a program of that name in the current folder or on PATH is never run instead.
namespace PowerShellExpandArchive {

struct Call {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};

// `windowsFolder` is %SystemRoot%; `inherited` the environment the call starts from. Throws a
// StateError when the Windows folder is unknown.
Call make(const QString& archivePath, const QString& targetFolder, const QString& windowsFolder,
          QProcessEnvironment inherited);

}  // namespace PowerShellExpandArchive
