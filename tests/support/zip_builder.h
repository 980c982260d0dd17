#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// Builds ZIP archives in memory for the tests, with full control over the fields the reader
// checks, so that each malformed form can be made by changing one field.
namespace test_zip {

struct Entry {
    QByteArray name;
    QByteArray content;
    bool deflate = true;
    quint16 flags = 0;
    QByteArray localExtra;                    // extra field of the local header
    QByteArray centralExtra;                  // extra field of the directory record
    std::optional<quint32> crc;               // directory CRC, when it should lie
    std::optional<quint32> uncompressedSize;  // directory size, when it should lie
    std::optional<quint16> localMethod;       // local header's method, when it should differ
};

struct Built {
    QByteArray bytes;
    QList<qint64> localHeaderOffsets;
    qint64 directoryOffset = 0;
    qint64 endRecordOffset = 0;
};

Built build(const QList<Entry>& entries, const QByteArray& comment = {});

// Raw DEFLATE of `content` (no wrapper).
QByteArray deflateRaw(const QByteArray& content);

void putUint16(QByteArray& bytes, qint64 offset, quint16 value);
void putUint32(QByteArray& bytes, qint64 offset, quint32 value);

}  // namespace test_zip
