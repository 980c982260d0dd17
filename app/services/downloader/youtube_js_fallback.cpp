/*
 * Supplies the message for refusing the YouTube.js method when it is unavailable.
 */
#include "services/downloader/youtube_js_fallback.h"

QString YoutubeJsFallback::notAvailableMessage() {
    return QStringLiteral("The YouTube.js method is not available in this version. Use yt-dlp instead.");
}
