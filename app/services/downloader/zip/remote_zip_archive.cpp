/*
 * Reads a remote ZIP piecewise, with every request going through openRange, which checks the
 * response before handing out its stream. readEntries fetches the tail and then the directory,
 * findUniqueFile searches that list, and extractEntry reads one local header and streams the data
 * behind it into a ZipEntryWriter. _totalLength and _etag are learned from responses and tie later
 * requests to the same archive. Failures leave as exceptions.
 */
#include "services/downloader/zip/remote_zip_archive.h"

#include "shared/utils/app_errors.h"
#include "shared/utils/zip/zip_directory.h"
#include "shared/utils/zip/zip_entry_writer.h"

#include <QRegularExpression>

RemoteZipArchive::RemoteZipArchive(QUrl uri, QNetworkAccessManager& client, std::chrono::milliseconds requestTimeout,
                                   std::chrono::milliseconds streamIdleTimeout, QMap<QByteArray, QByteArray> headers)
    : _uri(std::move(uri)),
      _client(client),
      _requestTimeout(requestTimeout),
      _streamIdleTimeout(streamIdleTimeout),
      _headers(std::move(headers)) {}

QCoro::Task<QList<RemoteZipEntry>> RemoteZipArchive::readEntries() {
    // QCoro moves from a non-const lvalue given to co_return: hand it a copy.
    if (_entries) {
        co_return QList<RemoteZipEntry>(*_entries);
    }
    // A suffix range asks for the last bytes without knowing the archive's length; a shorter
    // archive comes back whole. No start or end can be expected here, and openRange fills
    // _totalLength from the response, which the next step dereferences.
    auto tailStream = co_await openRange(QByteArrayLiteral("bytes=-") + QByteArray::number(ZipDirectory::kLargestTail));
    const QByteArray tail = co_await collectBytes(*tailStream);
    // Lets go of the finished response before the next request starts.
    tailStream.reset();
    const ZipDirectory::EndRecord end = ZipDirectory::readEndRecord(tail, *_totalLength);
    // Range ends are inclusive, hence the minus one: offset 1000 and size 200 ask for bytes 1000
    // to 1199.
    const QByteArray directory = co_await readRange(end.directoryOffset, end.directoryOffset + end.directorySize - 1);
    const QList<RemoteZipEntry> entries = ZipDirectory::readCentralDirectory(directory, end.totalEntries);
    // Stored only after parsing succeeded, so a failed read leaves _entries unset and the next
    // call starts over.
    _entries = entries;
    co_return entries;
}

QCoro::Task<RemoteZipEntry> RemoteZipArchive::findUniqueFile(QString fileName) {
    const QString wanted = fileName.toLower();
    // The leading slash makes the match cover a whole file name: "ffmpeg.exe" finds
    // "build/bin/FFmpeg.exe" but not "myffmpeg.exe".
    const QString suffix = QLatin1Char('/') + wanted;
    const QList<RemoteZipEntry> entries = co_await readEntries();
    QList<RemoteZipEntry> matches;
    for (const RemoteZipEntry& entry : entries) {
        const QString path = QString(entry.name).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
        if (path == wanted || path.endsWith(suffix)) {
            matches.append(entry);
        }
    }
    // Two matches fail just as none does, rather than picking one by directory order.
    if (matches.size() != 1) {
        throw StateError(QStringLiteral("Expected exactly one %1 entry, found %2").arg(fileName).arg(matches.size()));
    }
    co_return matches.first();
}

QCoro::Task<> RemoteZipArchive::extractEntry(RemoteZipEntry entry, QString destination,
                                             std::function<void(qint64, qint64)> onProgress) {
    // Comes before the first request, so an entry refused here costs no transfer.
    ZipDirectory::checkExtractable(entry);
    const QByteArray localHeader =
        co_await readRange(entry.localHeaderOffset, entry.localHeaderOffset + ZipDirectory::kLocalHeaderSize - 1);
    // The data's start is worked out from the local header as well as the entry, which is why that
    // header is fetched first.
    const qint64 start = ZipDirectory::dataOffset(localHeader, entry);

    ZipEntryWriter writer(entry, destination);
    writer.prepareDestination();
    // An empty entry has no bytes to ask for: its range would end before it starts. Progress is
    // still reported once, as 0 of 0.
    if (entry.compressedSize == 0) {
        writer.writeEmpty();
        if (onProgress) {
            onProgress(0, 0);
        }
        co_return;
    }
    const qint64 end = start + entry.compressedSize - 1;
    auto stream = co_await openRange("bytes=" + QByteArray::number(start) + '-' + QByteArray::number(end), start, end);
    // Opened only once openRange has accepted the response, so a refused range never gets this
    // far.
    writer.open();
    for (;;) {
        const auto chunk = co_await nextChunk(*stream);
        if (!chunk) {
            break;
        }
        writer.feed(*chunk);
        if (onProgress) {
            onProgress(writer.received(), entry.compressedSize);
        }
    }
    // Reached only when the stream ended without an exception; a timeout or broken transfer leaves
    // through nextChunk instead.
    writer.finish();
}

QCoro::Task<std::unique_ptr<HttpStream>> RemoteZipArchive::openRange(QByteArray range,
                                                                     std::optional<qint64> expectedStart,
                                                                     std::optional<qint64> expectedEnd) {
    QNetworkRequest request(_uri);
    request.setRawHeader("Accept", "application/zip, application/octet-stream");
    // Offsets count the archive's stored bytes, so the server must not compress the response.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Range", range);
    // Set after the fixed headers, so a caller's header of the same name replaces the one above.
    for (auto header = _headers.cbegin(); header != _headers.cend(); ++header) {
        request.setRawHeader(header.key(), header.value());
    }
    // Only a strong tag lets the server tell us that the archive changed under us.
    if (_etag && !_etag->startsWith("W/")) {
        request.setRawHeader("If-Range", *_etag);
    }
    auto stream = co_await HttpStream::get(_client, request, _requestTimeout);
    const QString link = _uri.toDisplayString(QUrl::RemoveUserInfo);
    // A plain 200 means the whole file is coming, either because ranges are unsupported or because
    // If-Range no longer matched.
    if (stream->status() != 206) {
        throw HttpError(QStringLiteral("Server must honor byte ranges; received HTTP %1").arg(stream->status()), link);
    }
    static const QRegularExpression contentRange(QStringLiteral(R"(^bytes (\d+)-(\d+)/(\d+)$)"));
    const auto match = contentRange.match(QString::fromLatin1(stream->header("content-range").trimmed()));
    bool numbers = match.hasMatch();
    qint64 first = 0;
    qint64 last = 0;
    qint64 total = 0;
    if (numbers) {
        bool okFirst = false, okLast = false, okTotal = false;
        first = match.captured(1).toLongLong(&okFirst);
        last = match.captured(2).toLongLong(&okLast);
        total = match.captured(3).toLongLong(&okTotal);
        // Digits alone are not enough: a number too large for qint64 fails its conversion and is
        // treated like a malformed header.
        numbers = okFirst && okLast && okTotal;
    }
    if (!numbers) {
        throw HttpError(QStringLiteral("Invalid Content-Range response header"), link);
    }
    if ((expectedStart && *expectedStart != first) || (expectedEnd && *expectedEnd != last)) {
        throw HttpError(QStringLiteral("Server returned an unexpected byte range"), link);
    }
    if (_totalLength && *_totalLength != total) {
        throw HttpError(QStringLiteral("Remote ZIP changed during download"), link);
    }
    _totalLength = total;
    // The first tag received is kept for all later requests; a response without one leaves the
    // field open for the next.
    if (!_etag) {
        const QByteArray etag = stream->header("etag");
        if (!etag.isEmpty()) {
            _etag = etag;
        }
    }
    co_return stream;
}

QCoro::Task<QByteArray> RemoteZipArchive::readRange(qint64 start, qint64 end) {
    auto stream = co_await openRange("bytes=" + QByteArray::number(start) + '-' + QByteArray::number(end), start, end);
    const QByteArray bytes = co_await collectBytes(*stream);
    // The headers may promise the full range while the body ends early. For 1000 to 1199 exactly
    // 200 bytes are required.
    if (bytes.size() != end - start + 1) {
        throw HttpError(QStringLiteral("Incomplete HTTP range response"), _uri.toDisplayString(QUrl::RemoveUserInfo));
    }
    co_return bytes;
}

QCoro::Task<QByteArray> RemoteZipArchive::collectBytes(HttpStream& stream) {
    const QByteArray bytes = co_await stream.readAll(_streamIdleTimeout);
    _bytesTransferred += bytes.size();
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> RemoteZipArchive::nextChunk(HttpStream& stream) {
    auto chunk = co_await stream.nextChunk(_streamIdleTimeout);
    if (chunk) {
        _bytesTransferred += chunk->size();
    }
    co_return chunk;
}
