/*
 * Resolves a link to the URL yt-dlp should open and caches the result under the trimmed link.
 * Links from other providers need no request and resolve to themselves. A Spotify link goes
 * through resolveSpotify, which reads the kind and id from the path, takes the JSON out of the
 * embed page and turns each track into search URLs. The cache is filled only at the very end, so a
 * failed attempt leaves nothing behind and the next call asks again.
 */
#include "services/downloader/media_source_resolver.h"

#include "services/downloader/spotify/spotify_page_data.h"
#include "services/network/cookieless_jar.h"
#include "services/network/http_stream.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/media_url_classifier.h"

#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>

namespace {

// Compared exactly, case included: a path with "Album" is refused.
const QStringList& supportedKinds() {
    static const QStringList kinds{QStringLiteral("track"),  QStringLiteral("album"),   QStringLiteral("playlist"),
                                   QStringLiteral("artist"), QStringLiteral("episode"), QStringLiteral("show")};
    return kinds;
}

// The body in the character set the content type names, Latin-1 when it names none (or one
// that is not known).
QString decodedBody(const QByteArray& body, const QByteArray& contentType) {
    // For `text/html; charset="utf-8"` the second part matches; dropping the eight characters of
    // "charset=" and the quotes leaves utf-8. The prefix is compared in lower case, but the name
    // is cut from the original text.
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset=")) {
            QStringDecoder decoder(trimmed.mid(8).replace('"', "").constData());
            if (decoder.isValid()) {
                return decoder.decode(body);
            }
        }
    }
    // Latin-1 gives every byte a character, so this last resort cannot fail.
    return QString::fromLatin1(body);
}

}  // namespace

MediaSourceResolver::MediaSourceResolver(MediaSourceResolverSettings settings)
    : _settings(std::move(settings)), _client(std::make_unique<QNetworkAccessManager>()) {
    CookielessJar::fit(*_client);
}

MediaSourceResolver::~MediaSourceResolver() = default;

QString MediaSourceResolver::spotifyNotice() {
    return QStringLiteral(
        "Spotify supplies the title, artist, and cover only. Tavrane matches the track against "
        "YouTube/YouTube Music, so verify the result before downloading.");
}

QCoro::Task<ResolvedMediaSource> MediaSourceResolver::resolve(QString link) {
    // Trimmed before the lookup, so the same link pasted with stray spaces finds the same entry.
    const QString trimmed = link.trimmed();
    if (const auto cached = _cache.find(trimmed); cached != _cache.end()) {
        const ResolvedMediaSource kept = *cached;  // a copy: co_return would move out of the cache
        co_return kept;
    }
    const MediaProvider provider = MediaUrlClassifier::providerFor(trimmed);
    if (provider == MediaProvider::spotify) {
        co_return co_await resolveSpotify(trimmed);
    }
    // The empty list means there are no further search URLs to fall back on.
    const ResolvedMediaSource source(trimmed, trimmed, {}, provider);
    _cache.insert(trimmed, source);
    co_return source;
}

// Returns the page whatever its HTTP status; resolveSpotify judges that, and only for the page it
// goes on to read.
QCoro::Task<MediaSourceResolver::Page> MediaSourceResolver::fetchPage(QUrl url) {
    QNetworkRequest request(url);
    request.setRawHeader("accept", "text/html,application/xhtml+xml");
    request.setRawHeader("accept-language", "en-US,en;q=0.8");
    request.setRawHeader("user-agent",
                         "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/124 Safari/537.36");
    // The extra authorities are added to the default ones, which stay accepted.
    if (!_settings.extraAuthorities.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(_settings.extraAuthorities);
        request.setSslConfiguration(tls);
    }
    const HttpStream::Whole page =
        co_await HttpStream::fetch(*_client, request, _settings.pageTimeout, _settings.pageBytes);
    co_return Page{page.status, decodedBody(page.body, page.contentType)};
}

QCoro::Task<ResolvedMediaSource> MediaSourceResolver::resolveSpotify(QString link) {
    const QUrl requested(link);
    // The pasted page is always asked for first, even when its link turns out to be unusable.
    Page page = co_await fetchPage(requested);

    // Language segments are dropped: "/intl-de/track/abc" becomes "track", "abc".
    QStringList segments;
    for (const QString& segment : requested.path().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!segment.toLower().startsWith(QLatin1String("intl-"))) {
            segments << segment;
        }
    }
    // For "/track/abc" there is no "embed", so first is 0 and two segments are needed; for
    // "/embed/track/abc" first is 1 and three are needed. The size check below is what makes the
    // two at() calls valid.
    const qsizetype embedAt = segments.indexOf(QStringLiteral("embed"));
    const qsizetype first = embedAt < 0 ? 0 : embedAt + 1;
    if (segments.size() < first + 2) {
        throw FormatError(QStringLiteral("This Spotify link type is not supported"));
    }
    const QString kind = segments.at(first);
    const QString id = segments.at(first + 1);
    if (!supportedKinds().contains(kind)) {
        throw FormatError(QStringLiteral("Spotify ") + kind + QStringLiteral(" links are not supported yet"));
    }
    const QString webOrigin = QStringLiteral("https://") + _settings.spotifyWebHost;
    // The embed page replaces the pasted one, whose status and text are then dropped: "/track/abc"
    // is read from "/embed/track/abc". The status check below therefore applies to the page
    // fetched last, and an error on the pasted page alone does not end the attempt.
    if (embedAt < 0) {
        page = co_await fetchPage(QUrl(webOrigin + QStringLiteral("/embed/") + kind + QLatin1Char('/') + id));
    }

    if (page.status < 200 || page.status > 299) {
        throw StateError(QStringLiteral("Spotify metadata could not be read (HTTP %1)").arg(page.status));
    }
    const std::optional<QString> pageData = SpotifyPageData::nextDataText(page.text);
    if (!pageData) {
        throw FormatError(QStringLiteral("Spotify returned an unknown page format"));
    }
    nlohmann::ordered_json decoded;
    // Parser errors are turned into FormatError, the type used here for every other page that
    // cannot be understood.
    try {
        decoded = BoundedJson::parse<nlohmann::ordered_json>(pageData->toUtf8());
    } catch (const nlohmann::json::exception& error) {
        throw FormatError(QStringLiteral("Spotify page data is not valid JSON: ") + QString::fromUtf8(error.what()));
    }
    const std::optional<nlohmann::ordered_json> entity = SpotifyPageData::entityOf(decoded);
    if (!entity) {
        throw FormatError(QStringLiteral("Spotify metadata is missing"));
    }
    // One cover, taken from the page's entity, serves all its tracks.
    const std::optional<QString> cover = SpotifyPageData::bestImage(*entity);
    QList<ResolvedMediaTrack> tracks;
    for (const SpotifyPageData::Track& track : SpotifyPageData::tracksOf(*entity, kind, id)) {
        // The list must not be empty, since first() requires an element. Of three searches the
        // first becomes the effective URL and the other two the fallbacks; with just one, mid(1)
        // is empty.
        const QStringList searches = SpotifyPageData::searchUrls(track.title, track.artist);
        tracks << ResolvedMediaTrack(
            webOrigin + QLatin1Char('/') + track.kind + QLatin1Char('/') + track.id, searches.first(), searches.mid(1),
            track.title, track.artist.isEmpty() ? std::nullopt : std::optional(track.artist), cover, track.duration);
    }
    if (tracks.isEmpty()) {
        throw FormatError(QStringLiteral("No playable Spotify tracks were found"));
    }

    // A single track gives its own title. A collection takes the entity's "title", or else its
    // "name", and stays untitled when neither is a string.
    std::optional<QString> title = tracks.first().title();
    if (tracks.size() > 1) {
        title = std::nullopt;
        for (const char* key : {"title", "name"}) {
            const auto value = entity->find(key);
            if (value != entity->end() && value->is_string()) {
                title = QString::fromStdString(value->get<std::string>());
                break;
            }
        }
    }
    // The first track stands in for a whole collection, so probing the collection link searches
    // for that track. The reference stays valid because the list is not changed any more.
    const ResolvedMediaTrack& lead = tracks.first();
    const ResolvedMediaSource source(link, lead.effectiveUrl(), lead.searchUrls(), MediaProvider::spotify, title, cover,
                                     spotifyNotice(), tracks);
    _cache.insert(link, source);
    // Each track is also stored under its public link as a source with a single track. A pasted
    // link with a query such as "?si=x" keeps an entry of its own beside it; where both links are
    // equal, this insert replaces the one above.
    for (const ResolvedMediaTrack& track : tracks) {
        _cache.insert(track.sourceUrl(), ResolvedMediaSource(track.sourceUrl(), track.effectiveUrl(),
                                                             track.searchUrls(), MediaProvider::spotify, track.title(),
                                                             track.thumbnail(), spotifyNotice(), {track}));
    }
    AppLogger::info(QStringLiteral("Resolved Spotify ") +
                    (tracks.size() == 1 ? QStringLiteral("track") : QStringLiteral("collection")) +
                    QStringLiteral(" with ") + QString::number(tracks.size()) + QStringLiteral(" item(s)"));
    co_return source;
}
