#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

namespace LocalZipExtraction {

// The most an archive may unpack to, summed over the sizes its directory declares. The FFmpeg
// archive holds a few hundred megabytes.
inline constexpr qint64 kMaxUnpackedBytes = qint64(2) << 30;

// Unpacks every entry of the ZIP file at `archivePath` into `targetFolder` with the same checks
// as remote extraction (sizes, CRC-32, supported methods). Refused with a FormatError before
// anything is written: an entry whose path is absolute or would lead out of the target folder,
// entries whose data overlap (one compressed stream inflated again and again) or run into the
// central directory, and declared sizes that add up to more than kMaxUnpackedBytes. Each entry
// stops the moment it passes its declared size, so the whole never passes their sum. Stops with
// a TimeoutError when `cancelled` becomes true. Blocking: run it off the UI thread.
void extractAll(const QString& archivePath, const QString& targetFolder, const std::atomic<bool>& cancelled);

// The path an entry is written to below `targetFolder`; throws FormatError for a name that is
// absolute or climbs out of the folder.
QString confinedPath(const QString& targetFolder, const QString& entryName);

}  // namespace LocalZipExtraction
