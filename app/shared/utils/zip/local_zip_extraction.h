#pragma once

#include <QString>

#include <atomic>

namespace LocalZipExtraction {

// Unpacks every entry of the ZIP file at `archivePath` into `targetFolder` with the same checks
// as remote extraction (sizes, CRC-32, supported methods). An entry whose path is absolute or
// would lead out of the target folder is refused before anything of it is written. Stops with
// a TimeoutError when `cancelled` becomes true. Blocking: run it off the UI thread.
void extractAll(const QString& archivePath, const QString& targetFolder, const std::atomic<bool>& cancelled);

// The path an entry is written to below `targetFolder`; throws FormatError for a name that is
// absolute or climbs out of the folder.
QString confinedPath(const QString& targetFolder, const QString& entryName);

}  // namespace LocalZipExtraction
