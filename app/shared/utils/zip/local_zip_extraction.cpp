#include "shared/utils/zip/local_zip_extraction.h"

#include "shared/utils/zip/zip_directory.h"
#include "shared/utils/zip/zip_entry_writer.h"
#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace LocalZipExtraction {

namespace {

constexpr qint64 kPieceBytes = 256 * 1024;

QByteArray readAt(QFile& file, qint64 offset, qint64 length) {
    if (!file.seek(offset)) {
        throw FileSystemError(QStringLiteral("Cannot read the archive: ") + file.errorString(), file.fileName());
    }
    const QByteArray bytes = file.read(length);
    if (bytes.size() != length) {
        throw FormatError(QStringLiteral("The ZIP archive is truncated"));
    }
    return bytes;
}

void throwIfCancelled(const std::atomic<bool>& cancelled) {
    if (cancelled.load()) {
        throw TimeoutError(QStringLiteral("Unpacking the archive took too long"));
    }
}

}  // namespace

QString confinedPath(const QString& targetFolder, const QString& entryName) {
    const QString name = QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const bool climbs = name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch() || climbs) {
        throw FormatError(QStringLiteral("ZIP entry would leave the target folder: ") + entryName);
    }
    const QString root = QDir::cleanPath(QDir(targetFolder).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
    if (!path.startsWith(root + QLatin1Char('/'))) {
        throw FormatError(QStringLiteral("ZIP entry would leave the target folder: ") + entryName);
    }
    return path;
}

void extractAll(const QString& archivePath, const QString& targetFolder, const std::atomic<bool>& cancelled) {
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError(QStringLiteral("Cannot open the archive: ") + file.errorString(), archivePath);
    }
    const qint64 size = file.size();
    const qint64 tailLength = std::min(size, ZipDirectory::kLargestTail);
    const QByteArray tail = readAt(file, size - tailLength, tailLength);
    const ZipDirectory::EndRecord end = ZipDirectory::readEndRecord(tail, size);
    const QList<RemoteZipEntry> entries = ZipDirectory::readCentralDirectory(
        readAt(file, end.directoryOffset, end.directorySize), end.totalEntries);

    // Every name is checked before the first file is written.
    QStringList paths;
    for (const RemoteZipEntry& entry : entries) {
        paths.append(confinedPath(targetFolder, entry.name));
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        throwIfCancelled(cancelled);
        const RemoteZipEntry& entry = entries[i];
        if (entry.name.endsWith(QLatin1Char('/')) || entry.name.endsWith(QLatin1Char('\\'))) {
            if (!QDir().mkpath(paths[i])) {
                throw FileSystemError(QStringLiteral("Cannot create the folder"), paths[i]);
            }
            continue;
        }
        ZipDirectory::checkExtractable(entry);
        const qint64 start =
            ZipDirectory::dataOffset(readAt(file, entry.localHeaderOffset, ZipDirectory::kLocalHeaderSize), entry);
        ZipEntryWriter writer(entry, paths[i]);
        writer.prepareDestination();
        if (entry.compressedSize == 0) {
            writer.writeEmpty();
            continue;
        }
        writer.open();
        for (qint64 offset = 0; offset < entry.compressedSize; offset += kPieceBytes) {
            throwIfCancelled(cancelled);
            writer.feed(readAt(file, start + offset, std::min(kPieceBytes, entry.compressedSize - offset)));
        }
        writer.finish();
    }
}

}  // namespace LocalZipExtraction
