#pragma once

#include "shared/utils/zip/remote_zip_entry.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Reading the records of a ZIP archive's directory from bytes already fetched: the end record
// at the archive's tail, the central directory and an entry's local header. Shared by the
// reader of remote archives and by the unpacking of local ones. Failures raise FormatError.
namespace ZipDirectory {

constexpr qint64 kEndRecordSize = 22;
constexpr qint64 kLargestTail = kEndRecordSize + 65535;  // the record and the longest comment
constexpr qint64 kLocalHeaderSize = 30;

struct EndRecord {
    qint64 totalEntries = 0;
    qint64 directorySize = 0;
    qint64 directoryOffset = 0;
};

quint16 uint16At(const QByteArray& bytes, qsizetype offset);
quint32 uint32At(const QByteArray& bytes, qsizetype offset);

// The position of the end record in the archive's tail: the one nearest the end whose comment
// reaches exactly to the end of the tail.
std::optional<qsizetype> findEndOfCentralDirectory(const QByteArray& tail);

// Reads and checks the end record of the tail (single disk, no ZIP64, a directory that lies
// within an archive of `totalLength` bytes).
EndRecord readEndRecord(const QByteArray& tail, qint64 totalLength);

// Walks the central directory and gives its entries in order; their count must match the end
// record's total.
QList<RemoteZipEntry> readCentralDirectory(const QByteArray& directory, qint64 totalEntries);

// Refuses entries this reader cannot extract (encrypted, or neither stored nor deflated).
void checkExtractable(const RemoteZipEntry& entry);

// Checks the 30-byte local header against the directory's entry and gives the offset of the
// entry's data from the archive's start.
qint64 dataOffset(const QByteArray& localHeader, const RemoteZipEntry& entry);

}  // namespace ZipDirectory
