/*
 * Moves the result of resolving a link into private fields that are only read afterwards. The
 * candidate list and the collection answer are worked out from those fields at each call, so
 * neither can go stale.
 */
#include "shared/models/resolved_media_source.h"

ResolvedMediaSource::ResolvedMediaSource(QString sourceUrl, QString effectiveUrl, QStringList searchUrls,
                                         MediaProvider provider, std::optional<QString> title,
                                         std::optional<QString> thumbnail, std::optional<QString> sourceNotice,
                                         QList<ResolvedMediaTrack> catalogTracks)
    : _sourceUrl(std::move(sourceUrl)),
      _effectiveUrl(std::move(effectiveUrl)),
      _searchUrls(std::move(searchUrls)),
      _provider(provider),
      _title(std::move(title)),
      _thumbnail(std::move(thumbnail)),
      _sourceNotice(std::move(sourceNotice)),
      _catalogTracks(std::move(catalogTracks)) {}

// The first entry goes in unchecked, so the list is never empty. With effective text "a" and
// search texts "", "b", "a", "b" the result is "a", "b".
QStringList ResolvedMediaSource::candidateUrls() const {
    QStringList result{_effectiveUrl};
    for (const QString& url : _searchUrls) {
        if (!url.isEmpty() && !result.contains(url)) {
            result << url;
        }
    }
    return result;
}

// An empty catalog and a catalog of one track both answer false.
bool ResolvedMediaSource::isCollection() const {
    return _catalogTracks.size() > 1;
}
