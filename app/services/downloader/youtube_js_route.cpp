/*
 * Decides from a source's provider and effective link whether the YouTube.js route applies, and
 * refuses that route when the script is absent.
 */
#include "services/downloader/youtube_js_route.h"

#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/youtube_js_fallback.h"
#include "shared/models/resolved_media_source.h"

namespace {

bool isYoutube(const ResolvedMediaSource& source) {
    return source.provider() == MediaProvider::youtube || source.provider() == MediaProvider::youtubeMusic;
}

}  // namespace

namespace YoutubeJsRoute {

bool canTake(const YoutubeJsFallback& youtubeJs, const ResolvedMediaSource& source) {
    return isYoutube(source) && youtubeJs.canHandle(source.effectiveUrl());
}

// Sources of other providers pass without an exception even when the script is absent, so the
// caller can go on with yt-dlp.
void refuseWhenUnavailable(const YoutubeJsFallback& youtubeJs, const ResolvedMediaSource& source) {
    if (isYoutube(source) && !youtubeJs.isAvailable()) {
        throw YoutubeJsFallbackException(YoutubeJsFallback::notAvailableMessage());
    }
}

}  // namespace YoutubeJsRoute
