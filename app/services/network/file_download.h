#pragma once

#include "services/network/http_stream.h"

#include <QString>

#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

namespace FileDownload {

// Streams the rest of the response body into the file at `path` (created or emptied), calling
// `onChunk` with the bytes received so far after every piece. A body shorter than the length
// the response announced fails with an HttpError; the partial file is left for the caller.
QCoro::Task<qint64> streamBodyToFile(HttpStream& stream, const QString& path, std::chrono::milliseconds idleTimeout,
                                     std::function<void(qint64 received)> onChunk);

}  // namespace FileDownload
