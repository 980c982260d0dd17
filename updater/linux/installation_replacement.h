#pragma once

#include <QString>
#include <QStringList>

// Puts the files of an unpacked update over an installation folder, file by file, so that files
// the update does not carry (downloaded tools, for example) stay. Either every file is replaced
// or none is: the new files are first copied beside the ones they replace, then swapped in by
// renaming, the old ones kept aside until all new ones are in place. A failure at any point puts
// the installation back as it was and raises a FileSystemError.
namespace installation_replacement {

// Replaces; answers the old files that could not be removed afterwards (the installation is
// complete all the same).
QStringList replace(const QString& stagedFolder, const QString& targetFolder);

}  // namespace installation_replacement
