/*
 * Copies a response body to disk chunk by chunk, so that memory holds one piece at a time. When
 * the stream reports its end, the file is flushed and closed, and only then is the byte count held
 * against the announced length.
 */
#include "services/network/file_download.h"

#include "shared/utils/app_errors.h"

#include <QFile>

namespace FileDownload {

QCoro::Task<qint64> streamBodyToFile(HttpStream& stream, const QString& path, std::chrono::milliseconds idleTimeout,
                                     std::function<void(qint64 received)> onChunk) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw FileSystemError(QStringLiteral("Cannot write the download: ") + file.errorString(), path);
    }
    qint64 received = 0;
    for (;;) {
        const auto chunk = co_await stream.nextChunk(idleTimeout);
        if (!chunk) {
            break;
        }
        // A short write counts as a failure too. The total grows only after a full write, so the
        // callback does not count a piece the file refused.
        if (file.write(*chunk) != chunk->size()) {
            throw FileSystemError(QStringLiteral("Cannot write the download: ") + file.errorString(), path);
        }
        received += chunk->size();
        if (onChunk) {
            onChunk(received);
        }
    }
    // QFile buffers writes, so a full disk may show only here; close() returns no result to check.
    if (!file.flush()) {
        throw FileSystemError(QStringLiteral("Cannot write the download: ") + file.errorString(), path);
    }
    file.close();
    // A length only counts for the bytes as sent: a body the network layer decoded on its way in
    // has another size.
    const QByteArray encoding = stream.header("content-encoding").trimmed().toLower();
    const qint64 announced = stream.contentLength();
    // With 1000 bytes announced and 600 received this throws; an unannounced length (-1) or a gzip
    // body skips the comparison.
    if (announced >= 0 && (encoding.isEmpty() || encoding == "identity") && received != announced) {
        throw HttpError(QStringLiteral("The download ended after %1 of %2 bytes").arg(received).arg(announced),
                        stream.url().toDisplayString(QUrl::RemoveUserInfo));
    }
    co_return received;
}

}  // namespace FileDownload
