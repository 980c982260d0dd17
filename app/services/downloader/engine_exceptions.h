#pragma once

#include "shared/utils/app_errors.h"

#include <QString>

// The failures the download engine raises itself. Their text (what()) is what the error mapper,
// the log and the screens read, so it is fixed here once:
// - PlainException: a generic failure; its text is "Exception: " followed by the message.
// - YtDlpDownloadFailure: yt-dlp failed a download run; its text is the failure text alone
//   (usually the last standard-error lines), so every phrase yt-dlp printed reaches the mapper.
class PlainException : public AppError {
public:
    explicit PlainException(const QString& message) : AppError(QStringLiteral("Exception: ") + message, message) {}
};

class YtDlpDownloadFailure : public AppError {
public:
    using AppError::AppError;
};
