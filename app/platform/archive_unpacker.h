#pragma once

#include <QString>

#include <chrono>

#include <qcoro/qcorotask.h>

// Unpacks a ZIP archive that ships with the installation into a folder. Windows hands it to
// PowerShell's Expand-Archive; elsewhere the application's own ZIP code does it. Fails (with a
// ProcessError, FormatError, FileSystemError or TimeoutError) when it cannot finish within `limit`.
namespace ArchiveUnpacker {

QCoro::Task<> unpack(const QString& archivePath, const QString& targetFolder, std::chrono::milliseconds limit);

}  // namespace ArchiveUnpacker
