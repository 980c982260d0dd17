/*
 * Unpacks a local ZIP file in two passes. The first reads the end record from the file's tail,
 * then the central directory it points to, and checks each entry's path, local header and data
 * range as well as the declared total. The second creates the folders and feeds each file's
 * compressed bytes, piece by piece, to a ZipEntryWriter. The target paths and data starts are kept
 * in lists that share the index of the entries.
 */
#include "shared/utils/zip/local_zip_extraction.h"

#include "shared/utils/app_errors.h"
#include "shared/utils/zip/zip_directory.h"
#include "shared/utils/zip/zip_entry_writer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace LocalZipExtraction {

namespace {

constexpr qint64 kPieceBytes = 256 * 1024;

// A short read counts as truncation, so callers get exactly `length` bytes or an exception.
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

// Both separators count, because confinedPath also treats a backslash as a slash.
bool isFolder(const RemoteZipEntry& entry) {
    return entry.name.endsWith(QLatin1Char('/')) || entry.name.endsWith(QLatin1Char('\\'));
}

// Where each file entry's data starts, once every entry is known to occupy bytes of its own
// before the central directory and the declared sizes add up to no more than the limit. Entries
// sharing one compressed stream would each inflate it again, so a small archive could write
// without end although every entry keeps to its declared size.
QList<qint64> checkedDataStarts(QFile& file, const QList<RemoteZipEntry>& entries, qint64 directoryOffset) {
    // Folders keep -1; extractAll skips them by the same isFolder test, so that value is never
    // used as an offset.
    QList<qint64> starts(entries.size(), -1);
    std::vector<std::pair<qint64, qint64>> spans;
    qint64 declared = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const RemoteZipEntry& entry = entries[i];
        if (isFolder(entry)) {
            continue;
        }
        ZipDirectory::checkExtractable(entry);
        const QByteArray localHeader = readAt(file, entry.localHeaderOffset, ZipDirectory::kLocalHeaderSize);
        starts[i] = ZipDirectory::dataOffset(localHeader, entry);
        const qint64 end = starts[i] + entry.compressedSize;
        if (end > directoryOffset) {
            throw FormatError(QStringLiteral("ZIP entry data runs into the central directory: ") + entry.name);
        }
        // The span begins at the local header, not at the data, so headers may not be shared
        // either.
        spans.emplace_back(entry.localHeaderOffset, end);
        declared += entry.uncompressedSize;
    }
    if (declared > kMaxUnpackedBytes) {
        throw FormatError(QStringLiteral("The ZIP archive would unpack to %1 bytes, more than the %2 allowed")
                              .arg(declared)
                              .arg(kMaxUnpackedBytes));
    }
    // Once sorted by start, comparing neighbours is enough. Spans 0-100 and 100-180 pass because
    // the end is exclusive; 0-100 and 80-180 are refused, since 80 is less than 100.
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second) {
            throw FormatError(QStringLiteral("ZIP entries share their data"));
        }
    }
    return starts;
}

}  // namespace

QString confinedPath(const QString& targetFolder, const QString& entryName) {
    const QString name = QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    // Whole path parts are compared: "a..b" passes, while "a/../b" is refused even though it would
    // stay inside.
    const bool climbs = name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || drive.match(name).hasMatch() || climbs) {
        throw FormatError(QStringLiteral("ZIP entry would leave the target folder: ") + entryName);
    }
    const QString root = QDir::cleanPath(QDir(targetFolder).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + name);
    // The slash after the root keeps "/out2/x" from passing as being inside "/out", and it refuses
    // a name such as "." that resolves to the folder itself.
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
    // The end record sits at the end of a ZIP file, so only the tail is read; a file shorter than
    // that is read whole.
    const qint64 tailLength = std::min(size, ZipDirectory::kLargestTail);
    const QByteArray tail = readAt(file, size - tailLength, tailLength);
    const ZipDirectory::EndRecord end = ZipDirectory::readEndRecord(tail, size);
    const QList<RemoteZipEntry> entries =
        ZipDirectory::readCentralDirectory(readAt(file, end.directoryOffset, end.directorySize), end.totalEntries);

    // Every name, method, local header and size is checked before the first file is written.
    QStringList paths;
    for (const RemoteZipEntry& entry : entries) {
        paths.append(confinedPath(targetFolder, entry.name));
    }
    const QList<qint64> starts = checkedDataStarts(file, entries, end.directoryOffset);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        throwIfCancelled(cancelled);
        const RemoteZipEntry& entry = entries[i];
        if (isFolder(entry)) {
            if (!QDir().mkpath(paths[i])) {
                throw FileSystemError(QStringLiteral("Cannot create the folder"), paths[i]);
            }
            continue;
        }
        const qint64 start = starts[i];
        // The writer stops the entry the moment its output passes the declared size, so the
        // whole never passes the sum checked above.
        ZipEntryWriter writer(entry, paths[i]);
        writer.prepareDestination();
        // An entry without compressed bytes has nothing to feed, so it bypasses open, feed and
        // finish.
        if (entry.compressedSize == 0) {
            writer.writeEmpty();
            continue;
        }
        writer.open();
        // An entry of 600000 compressed bytes goes in as 262144, 262144 and 75712; the flag is
        // read before each piece, so a large entry can be cancelled midway.
        for (qint64 offset = 0; offset < entry.compressedSize; offset += kPieceBytes) {
            throwIfCancelled(cancelled);
            writer.feed(readAt(file, start + offset, std::min(kPieceBytes, entry.compressedSize - offset)));
        }
        writer.finish();
    }
}

}  // namespace LocalZipExtraction
