#pragma once

#include <QString>
#include <QtGlobal>

// One file of a ZIP archive as its central directory describes it. The integers are the
// directory's unsigned fields, held wide.
struct RemoteZipEntry {
    QString name;                  // path inside the archive
    qint64 flags = 0;              // general-purpose bit flags
    qint64 compressionMethod = 0;  // 0 stored, 8 deflated
    qint64 crc32 = 0;              // CRC-32 of the uncompressed content
    qint64 compressedSize = 0;
    qint64 uncompressedSize = 0;
    qint64 localHeaderOffset = 0;  // from the archive's start

    bool operator==(const RemoteZipEntry&) const = default;
};
