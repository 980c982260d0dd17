#pragma once

#include "services/network/http_stream.h"
#include "shared/utils/zip/remote_zip_entry.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// Takes single files out of a ZIP archive on a web server through HTTP byte ranges: the tail to
// find the central directory, the directory, then for each wanted file its local header and its
// compressed data, inflated straight into the destination with sizes and CRC-32 checked. The
// first range response fixes the archive's length and entity tag; a later response for another
// length, or a changed archive detected through If-Range, fails the operation.
class RemoteZipArchive {
public:
    RemoteZipArchive(QUrl uri, QNetworkAccessManager& client, std::chrono::milliseconds requestTimeout,
                     std::chrono::milliseconds streamIdleTimeout, QMap<QByteArray, QByteArray> headers = {});

    // The central directory's entries in directory order; read once, then kept.
    QCoro::Task<QList<RemoteZipEntry>> readEntries();
    // The one entry whose path (without case, backslashes as "/") is the name or ends in "/"
    // and the name.
    QCoro::Task<RemoteZipEntry> findUniqueFile(QString fileName);
    // Writes the entry's content to `destination`; `onProgress` gets the compressed bytes
    // received so far and the entry's compressed size after every piece.
    QCoro::Task<> extractEntry(RemoteZipEntry entry, QString destination,
                               std::function<void(qint64 received, qint64 total)> onProgress);

    // Bytes of response bodies received so far, over all requests.
    qint64 bytesTransferred() const { return _bytesTransferred; }

private:
    QCoro::Task<std::unique_ptr<HttpStream>> openRange(QByteArray range, std::optional<qint64> expectedStart = {},
                                                       std::optional<qint64> expectedEnd = {});
    QCoro::Task<QByteArray> readRange(qint64 start, qint64 end);
    QCoro::Task<QByteArray> collectBytes(HttpStream& stream);
    QCoro::Task<std::optional<QByteArray>> nextChunk(HttpStream& stream);

    QUrl _uri;
    QNetworkAccessManager& _client;
    std::chrono::milliseconds _requestTimeout;
    std::chrono::milliseconds _streamIdleTimeout;
    QMap<QByteArray, QByteArray> _headers;
    std::optional<qint64> _totalLength;
    std::optional<QByteArray> _etag;
    std::optional<QList<RemoteZipEntry>> _entries;
    qint64 _bytesTransferred = 0;
};
