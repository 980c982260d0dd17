#include "services/downloader/youtube_js_exceptions.h"

#include "services/logger/app_logger.h"

#include <QRegularExpression>

YoutubeFallbackExhaustedException::YoutubeFallbackExhaustedException(std::exception_ptr cause)
    : AppError(QStringLiteral("yt-dlp could not download this YouTube video, and the YouTube.js fallback also failed: ") +
               youtubeJsSafeError(cause)),
      _cause(std::move(cause)) {}

QString youtubeJsSafeError(const std::exception_ptr& error) {
    static const QRegularExpression link(QStringLiteral(R"(https://[^\s\]\[<>'"]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = AppLogger::describe(error).trimmed();
    text.replace(link, QStringLiteral("[redacted URL]"));
    if (text.size() > 500) {
        text = text.left(500) + QStringLiteral("\u2026");
    }
    return text.isEmpty() ? QStringLiteral("YouTube.js fallback failed.") : text;
}
