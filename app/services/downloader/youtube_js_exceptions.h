#pragma once

#include "shared/utils/app_errors.h"

#include <QString>

#include <exception>

// Every failure of a YouTube.js resolution reaches callers as this; its text is the message.
class YoutubeJsFallbackException : public AppError {
public:
    using AppError::AppError;
};

// A YouTube.js attempt made after yt-dlp had already failed, and failed too. Its text names
// both failures.
class YoutubeFallbackExhaustedException : public AppError {
public:
    explicit YoutubeFallbackExhaustedException(std::exception_ptr cause);

    const std::exception_ptr& cause() const { return _cause; }

private:
    std::exception_ptr _cause;
};

// An error's text fit for messages and logs: links are replaced by "[redacted URL]", an
// over-long text keeps its final error line (where yt-dlp says what went wrong) and is cut to 500
// characters, and an empty text becomes "YouTube.js fallback failed.".
QString youtubeJsSafeError(const std::exception_ptr& error);
QString youtubeJsSafeText(const QString& text);
