#pragma once

#include "services/downloader/friendly_download_error.h"

#include <QString>
#include <QStringList>

#include <exception>

// Turns any failure of the engine or the tools into one of a fixed set of friendly texts by
// looking for known phrases, and answers two questions the engine and the queue ask about a
// failure: does YouTube want a signed-in account, and is a failed yt-dlp run worth one more try
// through the YouTube.js route.
class DownloadErrorMapper {
public:
    DownloadErrorMapper() = delete;

    static FriendlyDownloadError from(const std::exception& error);
    static FriendlyDownloadError from(const std::exception_ptr& error);
    static FriendlyDownloadError fromText(const QString& text);

    // The text form of an error as the mapper reads it.
    static QString rawText(const std::exception& error);
    static QString rawText(const std::exception_ptr& error);

    static bool isYouTubeAuthenticationError(const std::exception& error);
    static bool isYouTubeAuthenticationError(const std::exception_ptr& error);
    static bool isRetryableWithYoutubeJs(const std::exception& error);
    static bool isRetryableWithYoutubeJs(const std::exception_ptr& error);

private:
    // Plain substring test; callers lower-case first.
    static bool containsAny(const QString& text, const QStringList& phrases);
};
