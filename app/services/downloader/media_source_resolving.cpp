/*
 * Resolves links without requests or a cache: a trimmed link becomes its own effective URL, while
 * a Spotify link is refused. One shared instance is built on first use.
 */
#include "services/downloader/media_source_resolving.h"

#include "services/downloader/engine_exceptions.h"
#include "shared/utils/media_url_classifier.h"

LinkMediaSourceResolver& LinkMediaSourceResolver::instance() {
    static LinkMediaSourceResolver resolver;
    return resolver;
}

QString LinkMediaSourceResolver::spotifyNotAvailableMessage() {
    return QStringLiteral("Spotify links are not available in this version.");
}

QCoro::Task<ResolvedMediaSource> LinkMediaSourceResolver::resolve(QString link) {
    const QString trimmed = link.trimmed();
    const MediaProvider provider = MediaUrlClassifier::providerFor(trimmed);
    if (provider == MediaProvider::spotify) {
        // Thrown inside a coroutine, so it surfaces where the task is awaited.
        throw PlainException(spotifyNotAvailableMessage());
    }
    co_return ResolvedMediaSource(trimmed, trimmed, {}, provider);
}
