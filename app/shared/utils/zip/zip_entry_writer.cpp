/*
 * Streams one entry into its destination file while counting compressed bytes in, content bytes
 * out and a running CRC-32. Call prepareDestination() first, then either writeEmpty(), or open(),
 * feed() for each piece and finish(). Until one of the two closing calls succeeds, _done stays
 * false and the destructor removes the file.
 */
#include "shared/utils/zip/zip_entry_writer.h"

#include "shared/utils/app_errors.h"
#include "shared/utils/zip/zip_crc32.h"

#include <QDir>
#include <QFileInfo>

namespace {
FormatError sizeMismatch() {
    return FormatError(QStringLiteral("ZIP entry size verification failed"));
}
}  // namespace

ZipEntryWriter::ZipEntryWriter(RemoteZipEntry entry, QString destination)
    : _entry(std::move(entry)), _destination(std::move(destination)) {}

ZipEntryWriter::~ZipEntryWriter() {
    if (!_done) {
        discard();
    }
}

void ZipEntryWriter::prepareDestination() {
    // Set before the steps below, so that a failure in them already lets discard() clean up; a
    // writer that never got here leaves the destination alone.
    _owned = true;
    const QString folder = QFileInfo(_destination).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw FileSystemError(QStringLiteral("Cannot create the folder"), folder);
    }
    if (QFileInfo::exists(_destination) && !QFile::remove(_destination)) {
        throw FileSystemError(QStringLiteral("Cannot replace the file"), _destination);
    }
}

void ZipEntryWriter::writeEmpty() {
    open();
    _file.close();
    // The CRC-32 of no bytes is 0, so another value contradicts an empty entry. Throwing leaves
    // _done false, and the file just created is removed by the destructor.
    if (_entry.uncompressedSize != 0 || _entry.crc32 != 0) {
        throw FormatError(QStringLiteral("Invalid empty ZIP entry"));
    }
    _done = true;
}

void ZipEntryWriter::open() {
    _file.setFileName(_destination);
    if (!_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw FileSystemError(QStringLiteral("Cannot write the file: ") + _file.errorString(), _destination);
    }
    // The presence of an inflater is what feed() goes by later; without one the bytes are copied
    // as they are.
    if (_entry.compressionMethod == 8) {
        _inflater = std::make_unique<RawInflater>();
    }
}

void ZipEntryWriter::feed(QByteArrayView compressed) {
    _received += compressed.size();
    // Surplus input is refused before it is decoded or written.
    if (_received > _entry.compressedSize) {
        throw sizeMismatch();
    }
    if (_inflater) {
        _inflater->feed(compressed, [this](QByteArrayView content) { writeContent(content); });
    } else {
        writeContent(compressed);
    }
}

void ZipEntryWriter::writeContent(QByteArrayView content) {
    _written += content.size();
    // Checked before the write, so the file never grows past the declared size. For deflated data
    // the exception leaves through the inflater's sink and ends the decoding.
    if (_written > _entry.uncompressedSize) {
        throw sizeMismatch();
    }
    if (_file.write(content.data(), content.size()) != content.size()) {
        throw FileSystemError(QStringLiteral("Cannot write the file: ") + _file.errorString(), _destination);
    }
    _crc = updateZipCrc32(_crc, content);
}

void ZipEntryWriter::finish() {
    // QFile buffers writes, so a full disk may show only here; close() returns nothing that could
    // report it.
    if (!_file.flush()) {
        throw FileSystemError(QStringLiteral("Cannot write the file: ") + _file.errorString(), _destination);
    }
    _file.close();
    // Catches the entry that came up short, such as 900 bytes of a declared 1000; feed() and
    // writeContent() notice only a surplus.
    if (_received != _entry.compressedSize || _written != _entry.uncompressedSize) {
        throw sizeMismatch();
    }
    if (_crc != static_cast<quint32>(_entry.crc32)) {
        throw FormatError(QStringLiteral("ZIP entry CRC-32 verification failed"));
    }
    _done = true;
}

void ZipEntryWriter::discard() {
    if (_file.isOpen()) {
        _file.close();
    }
    if (_owned && QFileInfo::exists(_destination)) {
        QFile::remove(_destination);
    }
}
