/*
 * Writes a ZIP archive into a byte array field by field. For each entry, build appends the local
 * header and data to the output and collects the matching directory record in a second buffer,
 * which follows the last entry, with the end record after it. The positions of these parts are
 * returned along with the bytes, so a test can go on to damage a chosen field with putUint16 or
 * putUint32. Sizes, counts and offsets are cut to the classic 16 and 32 bit fields, with no ZIP64
 * records.
 */
#include "support/zip_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace test_zip {

namespace {
// Low byte first, as ZIP stores its numbers: 0x04034b50 comes out as 50 4b 03 04, which begins
// with the letters PK.
void appendUint16(QByteArray& bytes, quint16 value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}
void appendUint32(QByteArray& bytes, quint32 value) {
    appendUint16(bytes, static_cast<quint16>(value & 0xFFFF));
    appendUint16(bytes, static_cast<quint16>(value >> 16));
}
}  // namespace

QByteArray deflateRaw(const QByteArray& content) {
    z_stream z{};
    // Negative window bits leave out the zlib header and checksum, since a ZIP entry holds the
    // bare DEFLATE stream.
    if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives the largest size the result can have, so a single deflate call with
    // Z_FINISH is enough and any result but Z_STREAM_END is an error. The spare room is cut off
    // afterwards.
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(content.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    z.avail_in = static_cast<uInt>(content.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        deflateEnd(&z);
        throw std::runtime_error("deflate failed");
    }
    out.truncate(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

// Overwrites in place, so the length and the offsets in Built stay valid. The bytes written to
// must already exist in the array.
void putUint16(QByteArray& bytes, qint64 offset, quint16 value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

void putUint32(QByteArray& bytes, qint64 offset, quint32 value) {
    putUint16(bytes, offset, static_cast<quint16>(value & 0xFFFF));
    putUint16(bytes, offset + 2, static_cast<quint16>(value >> 16));
}

// A stored entry "a" holding "hi" takes 30 + 1 + 2 = 33 bytes, so directoryOffset is 33. Its
// directory record takes 46 + 1 = 47, which puts endRecordOffset at 80, and the 22 bytes of the
// end record bring the archive to 102. With no entries, both offsets are 0.
Built build(const QList<Entry>& entries, const QByteArray& comment) {
    Built built;
    QByteArray directory;
    for (const Entry& entry : entries) {
        const QByteArray data = entry.deflate ? deflateRaw(entry.content) : entry.content;
        const quint16 method = entry.deflate ? 8 : 0;
        // The checksum covers the uncompressed content, whichever method is used.
        const quint32 crc = static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(entry.content.constData()),
                                                       static_cast<uInt>(entry.content.size())));
        // Taken before the header is written, because the directory record must point at the
        // header's first byte.
        const qint64 offset = built.bytes.size();
        built.localHeaderOffsets.append(offset);

        QByteArray& local = built.bytes;
        appendUint32(local, 0x04034b50);
        appendUint16(local, 20);
        appendUint16(local, entry.flags);
        // Only the local header takes this override; the directory keeps the real method, so the
        // two can disagree.
        appendUint16(local, entry.localMethod.value_or(method));
        appendUint32(local, 0);  // time and date
        appendUint32(local, crc);
        appendUint32(local, static_cast<quint32>(data.size()));
        appendUint32(local, static_cast<quint32>(entry.content.size()));
        appendUint16(local, static_cast<quint16>(entry.name.size()));
        appendUint16(local, static_cast<quint16>(entry.localExtra.size()));
        local += entry.name + entry.localExtra + data;

        appendUint32(directory, 0x02014b50);
        appendUint16(directory, 20);
        appendUint16(directory, 20);
        appendUint16(directory, entry.flags);
        appendUint16(directory, method);
        appendUint32(directory, 0);
        // The false checksum and the false size go into the directory alone, while the local
        // header above keeps the true values.
        appendUint32(directory, entry.crc.value_or(crc));
        appendUint32(directory, static_cast<quint32>(data.size()));
        appendUint32(directory, entry.uncompressedSize.value_or(static_cast<quint32>(entry.content.size())));
        appendUint16(directory, static_cast<quint16>(entry.name.size()));
        appendUint16(directory, static_cast<quint16>(entry.centralExtra.size()));
        appendUint16(directory, 0);  // comment
        appendUint16(directory, 0);  // disk
        appendUint16(directory, 0);  // internal attributes
        appendUint32(directory, 0);  // external attributes
        appendUint32(directory, static_cast<quint32>(offset));
        directory += entry.name + entry.centralExtra;
    }
    built.directoryOffset = built.bytes.size();
    built.bytes += directory;
    built.endRecordOffset = built.bytes.size();
    appendUint32(built.bytes, 0x06054b50);
    appendUint16(built.bytes, 0);
    appendUint16(built.bytes, 0);
    // The count is written twice: entries on this disk, then entries in total.
    appendUint16(built.bytes, static_cast<quint16>(entries.size()));
    appendUint16(built.bytes, static_cast<quint16>(entries.size()));
    appendUint32(built.bytes, static_cast<quint32>(directory.size()));
    appendUint32(built.bytes, static_cast<quint32>(built.directoryOffset));
    appendUint16(built.bytes, static_cast<quint16>(comment.size()));
    built.bytes += comment;
    return built;
}

}  // namespace test_zip
