#include "services/downloader/youtube_js_fallback.h"

#include "services/downloader/youtube_js_exceptions.h"

UnavailableYoutubeJsFallback& UnavailableYoutubeJsFallback::instance() {
    static UnavailableYoutubeJsFallback fallback;
    return fallback;
}

QString UnavailableYoutubeJsFallback::notAvailableMessage() {
    return QStringLiteral("The YouTube.js method is not available in this version. Use yt-dlp instead.");
}

QCoro::Task<YoutubeJsMediaInfo> UnavailableYoutubeJsFallback::resolve(QString, YtDlpSettings, bool) {
    throw YoutubeJsFallbackException(notAvailableMessage());
    co_return YoutubeJsMediaInfo{};
}

QCoro::Task<QString> UnavailableYoutubeJsFallback::writeInfoJson(YoutubeJsMediaInfo) {
    throw YoutubeJsFallbackException(notAvailableMessage());
    co_return QString();
}

QCoro::Task<> UnavailableYoutubeJsFallback::deleteInfoJson(std::optional<QString>) {
    co_return;
}
