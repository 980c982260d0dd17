#pragma once

#include "shared/utils/zip/raw_inflater.h"
#include "shared/utils/zip/remote_zip_entry.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

// Writes one ZIP entry's content to a file from its compressed data, fed piece by piece: stored
// data is copied, deflated data inflated on the way. Sizes and CRC-32 are checked against the
// directory, and inflating stops the moment the output passes the declared size. A failed
// entry leaves no file behind.
class ZipEntryWriter {
public:
    ZipEntryWriter(RemoteZipEntry entry, QString destination);
    ~ZipEntryWriter();  // removes the destination unless the entry was finished
    ZipEntryWriter(const ZipEntryWriter&) = delete;
    ZipEntryWriter& operator=(const ZipEntryWriter&) = delete;

    // Creates the destination's folder and removes an existing destination file.
    void prepareDestination();
    // For an entry without data: creates the empty file, or fails when the directory claims
    // content for it.
    void writeEmpty();
    // Opens the destination for the entry's content.
    void open();
    void feed(QByteArrayView compressed);
    // Closes the file and verifies received and written sizes and the CRC-32.
    void finish();

    qint64 received() const { return _received; }

private:
    void writeContent(QByteArrayView content);
    void discard();

    RemoteZipEntry _entry;
    QString _destination;
    QFile _file;
    std::unique_ptr<RawInflater> _inflater;
    qint64 _received = 0;
    qint64 _written = 0;
    quint32 _crc = 0;
    bool _owned = false;  // the destination is this writer's to remove on failure
    bool _done = false;
};
