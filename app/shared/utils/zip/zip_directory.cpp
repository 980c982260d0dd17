/*
 * Turns raw bytes of a ZIP archive into checked values without doing any I/O of its own. The end
 * record comes first: its offset and size tell the caller which bytes to hand to
 * readCentralDirectory(). An entry from that list then goes through checkExtractable(), and its
 * local header through dataOffset(), which gives the place where its data begins. No state is kept
 * between the calls, and a record that fails a check ends in a FormatError.
 */
#include "shared/utils/zip/zip_directory.h"

#include "shared/utils/app_errors.h"

namespace ZipDirectory {

namespace {
// The signatures are written as the little-endian reader returns them: 0x06054b50 is the byte run
// 50 4b 05 06, which starts with the letters "PK".
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kDirectorySignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
// Only the fixed part of a directory record; the name, extra field and comment follow it with
// lengths of their own.
constexpr qint64 kDirectoryRecordSize = 46;
constexpr quint16 kEncryptedFlag = 0x0001;
constexpr quint16 kUtf8NameFlag = 0x0800;
}  // namespace

// Does no bounds check, so the caller must know that offset + 2 lies within the array. Reading
// through uchar keeps bytes above 0x7F from being sign-extended; the bytes 34 12 give 0x1234.
quint16 uint16At(const QByteArray& bytes, qsizetype offset) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + offset;
    return static_cast<quint16>(data[0] | (data[1] << 8));
}

quint32 uint32At(const QByteArray& bytes, qsizetype offset) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + offset;
    // Each byte is widened to quint32 before its shift, because a plain uchar would be promoted to
    // a signed int and a high top byte would be shifted into the sign bit.
    return static_cast<quint32>(data[0]) | (static_cast<quint32>(data[1]) << 8) |
           (static_cast<quint32>(data[2]) << 16) | (static_cast<quint32>(data[3]) << 24);
}

// Searches backwards from the last place where a whole record fits. A tail shorter than 22 bytes
// makes the start negative, so the loop does not run and nothing is found.
std::optional<qsizetype> findEndOfCentralDirectory(const QByteArray& tail) {
    for (qsizetype position = tail.size() - kEndRecordSize; position >= 0; --position) {
        // The signature alone could also occur inside the comment, so the comment length at offset
        // 20 must lead exactly to the end. In a 100-byte tail with a 10-byte comment the record
        // sits at 68, as 68 + 22 + 10 = 100.
        if (uint32At(tail, position) == kEndSignature &&
            position + kEndRecordSize + uint16At(tail, position + 20) == tail.size()) {
            return position;
        }
    }
    return std::nullopt;
}

EndRecord readEndRecord(const QByteArray& tail, qint64 totalLength) {
    const auto position = findEndOfCentralDirectory(tail);
    if (!position) {
        throw FormatError(QStringLiteral("ZIP end-of-central-directory was not found"));
    }
    const qsizetype at = *position;
    const quint16 disk = uint16At(tail, at + 4);
    const quint16 directoryDisk = uint16At(tail, at + 6);
    const quint16 entriesOnDisk = uint16At(tail, at + 8);
    const quint16 totalEntries = uint16At(tail, at + 10);
    const quint32 size = uint32At(tail, at + 12);
    const quint32 offset = uint32At(tail, at + 16);
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != totalEntries) {
        throw FormatError(QStringLiteral("Multi-disk ZIP archives are unsupported"));
    }
    // A field with all bits set is the format's marker for a value kept in a ZIP64 record, so it
    // must not be used as a real count, size or offset.
    if (totalEntries == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
        throw FormatError(QStringLiteral("ZIP64 archives are unsupported"));
    }
    // The sum is made in 64 bits, since two 32-bit fields could wrap: 0xFFFFFFF0 + 0x20 would
    // become 0x10 and pass. A size of zero is refused too, so an archive without entries counts as
    // invalid.
    if (size == 0 || static_cast<qint64>(offset) + size > totalLength) {
        throw FormatError(QStringLiteral("Invalid ZIP central-directory bounds"));
    }
    return EndRecord{totalEntries, size, offset};
}

QList<RemoteZipEntry> readCentralDirectory(const QByteArray& directory, qint64 totalEntries) {
    QList<RemoteZipEntry> entries;
    qsizetype position = 0;
    while (position < directory.size()) {
        // The length is tested before the signature, which also keeps the fixed-field reads below
        // in range: the last one, at offset 42, ends at byte 46.
        if (directory.size() - position < kDirectoryRecordSize ||
            uint32At(directory, position) != kDirectorySignature) {
            throw FormatError(QStringLiteral("Invalid ZIP central-directory entry"));
        }
        const quint16 flags = uint16At(directory, position + 8);
        const qint64 nameLength = uint16At(directory, position + 28);
        const qint64 extraLength = uint16At(directory, position + 30);
        const qint64 commentLength = uint16At(directory, position + 32);
        // Each record is 46 bytes plus its three variable parts; an 8-byte name with no extra
        // field or comment ends 54 bytes on. As the step is at least 46, the loop always moves
        // forward.
        const qint64 end = position + kDirectoryRecordSize + nameLength + extraLength + commentLength;
        if (end > directory.size()) {
            throw FormatError(QStringLiteral("Truncated ZIP central-directory entry"));
        }
        const QByteArray name = directory.mid(position + kDirectoryRecordSize, nameLength);
        RemoteZipEntry entry;
        // Without the UTF-8 flag each byte becomes one character, so no name can fail to decode.
        entry.name = (flags & kUtf8NameFlag) ? QString::fromUtf8(name) : QString::fromLatin1(name);
        entry.flags = flags;
        entry.compressionMethod = uint16At(directory, position + 10);
        entry.crc32 = uint32At(directory, position + 16);
        entry.compressedSize = uint32At(directory, position + 20);
        entry.uncompressedSize = uint32At(directory, position + 24);
        entry.localHeaderOffset = uint32At(directory, position + 42);
        entries.append(entry);
        position = end;
    }
    if (entries.size() != totalEntries) {
        throw FormatError(
            QStringLiteral("ZIP entry count mismatch: expected %1, got %2").arg(totalEntries).arg(entries.size()));
    }
    return entries;
}

void checkExtractable(const RemoteZipEntry& entry) {
    if (entry.flags & kEncryptedFlag) {
        throw FormatError(QStringLiteral("Encrypted ZIP entries are unsupported"));
    }
    if (entry.compressionMethod != 0 && entry.compressionMethod != 8) {
        throw FormatError(QStringLiteral("Unsupported ZIP compression method %1").arg(entry.compressionMethod));
    }
}

// Adds the local header's own name and extra lengths, as its extra field may differ in length from
// the directory's. With the header at 1000, an 8-byte name and 28 extra bytes, the data starts at
// 1000 + 30 + 8 + 28 = 1066.
qint64 dataOffset(const QByteArray& localHeader, const RemoteZipEntry& entry) {
    if (localHeader.size() < kLocalHeaderSize || uint32At(localHeader, 0) != kLocalSignature) {
        throw FormatError(QStringLiteral("Invalid ZIP local-file header"));
    }
    if ((uint16At(localHeader, 6) & kEncryptedFlag) || uint16At(localHeader, 8) != entry.compressionMethod) {
        throw FormatError(QStringLiteral("ZIP local header does not match directory"));
    }
    return entry.localHeaderOffset + kLocalHeaderSize + uint16At(localHeader, 26) + uint16At(localHeader, 28);
}

}  // namespace ZipDirectory
