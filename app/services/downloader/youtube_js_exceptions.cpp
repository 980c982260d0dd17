#include "services/downloader/youtube_js_exceptions.h"

#include "shared/log/app_logger.h"

#include <QRegularExpression>

YoutubeFallbackExhaustedException::YoutubeFallbackExhaustedException(std::exception_ptr cause)
    : AppError(
          QStringLiteral("yt-dlp could not download this YouTube video, and the YouTube.js fallback also failed: ") +
          youtubeJsSafeError(cause)),
      _cause(std::move(cause)) {}

namespace {

constexpr qsizetype kSafeTextLength = 500;

// The last line that reports an error, when there is one: yt-dlp's output of a failed run ends
// with the line that says why, after any number of warnings.
QString finalErrorLine(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->contains(QLatin1String("ERROR"))) {
            return line->trimmed();
        }
    }
    return text;
}

}  // namespace

QString youtubeJsSafeText(const QString& raw) {
    static const QRegularExpression link(QStringLiteral(R"(https://[^\s\]\[<>'"]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = raw.trimmed();
    text.replace(link, QStringLiteral("[redacted URL]"));
    if (text.size() > kSafeTextLength) {
        text = finalErrorLine(text);
    }
    if (text.size() > kSafeTextLength) {
        text = text.left(kSafeTextLength) + QStringLiteral("\u2026");
    }
    return text.isEmpty() ? QStringLiteral("YouTube.js fallback failed.") : text;
}

QString youtubeJsSafeError(const std::exception_ptr& error) {
    return youtubeJsSafeText(AppLogger::describe(error));
}
