/*
 * Sorts links by comparing their lower-cased host with one shared table of service hosts, and
 * spots playlists by path and query alone. A link that does not parse or has no host is no error:
 * it counts as direct and as belonging to neither YouTube nor Spotify.
 */
#include "shared/utils/media_url_classifier.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

ServiceHosts& currentHosts() {
    static ServiceHosts hosts;
    return hosts;
}

// The link trimmed and parsed; none when it does not parse.
std::optional<QUrl> parse(const QString& link) {
    QUrl url(link.trimmed(), QUrl::TolerantMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

// The lower-cased host; empty for a text that does not parse or has no scheme and authority.
QString hostOf(const QString& link) {
    const auto url = parse(link);
    return url ? url->host().toLower() : QString();
}

bool isYouTubeHost(const QString& host) {
    const ServiceHosts& h = currentHosts();
    // Without the empty check, a link with no host would equal a table entry left empty.
    return (!host.isEmpty() && host == h.youtubeShortHost) || ServiceHosts::matchesDomain(host, h.youtubeDomain) ||
           ServiceHosts::matchesDomain(host, h.youtubeEmbedDomain);
}

bool isSpotifyHost(const QString& host) {
    const ServiceHosts& h = currentHosts();
    return (!host.isEmpty() && (host == h.spotifyPlayerHost || host == h.spotifyShortHost)) ||
           ServiceHosts::matchesDomain(host, h.spotifyDomain);
}

}  // namespace

const ServiceHosts& MediaUrlClassifier::hosts() {
    return currentHosts();
}

void MediaUrlClassifier::setHosts(const ServiceHosts& hosts) {
    // A reference from hosts() shows the new table after this, so a caller that means to restore
    // the old one must keep a copy.
    currentHosts() = hosts;
}

bool MediaUrlClassifier::isYouTubeUrl(const QString& link) {
    return isYouTubeHost(hostOf(link));
}

bool MediaUrlClassifier::isSpotifyUrl(const QString& link) {
    return isSpotifyHost(hostOf(link));
}

MediaProvider MediaUrlClassifier::providerFor(const QString& link) {
    const QString host = hostOf(link);
    // Leaving here also keeps the plain comparisons below from matching an empty table entry.
    if (host.isEmpty()) {
        return MediaProvider::direct;
    }
    const ServiceHosts& h = currentHosts();
    // Asked before the general YouTube test, which would claim this host first if it lies under
    // the YouTube domain.
    if (host == h.youtubeMusicHost) {
        return MediaProvider::youtubeMusic;
    }
    if (isYouTubeHost(host)) {
        return MediaProvider::youtube;
    }
    if (isSpotifyHost(host)) {
        return MediaProvider::spotify;
    }
    // Holds pointers into the table, so no strings are copied; the first matching domain wins.
    const std::pair<const QString*, MediaProvider> domains[] = {
        {&h.soundCloudDomain, MediaProvider::soundCloud}, {&h.bandcampDomain, MediaProvider::bandcamp},
        {&h.audiomackDomain, MediaProvider::audiomack},   {&h.audiusDomain, MediaProvider::audius},
        {&h.mixcloudDomain, MediaProvider::mixcloud},
    };
    for (const auto& [domain, provider] : domains) {
        if (ServiceHosts::matchesDomain(host, *domain)) {
            return provider;
        }
    }
    // Compared as a whole host, so a sibling host under the same parent domain does not match.
    if (host == h.applePodcastsHost) {
        return MediaProvider::applePodcasts;
    }
    if (ServiceHosts::matchesDomain(host, h.internetArchiveDomain)) {
        return MediaProvider::internetArchive;
    }
    return MediaProvider::direct;
}

bool MediaUrlClassifier::isLikelyPlaylistUrl(const QString& link) {
    const auto url = parse(link);
    if (!url) {
        return false;
    }
    // Segments are split first and decoded one by one, so an encoded "/" stays inside its segment.
    for (const QString& segment : url->path(QUrl::FullyEncoded).split(QLatin1Char('/'))) {
        // The whole decoded segment must match, case included: "/playlist/5" does, "/playlists"
        // and "/a%2Fplaylist" do not.
        if (QUrl::fromPercentEncoding(segment.toUtf8()) == QStringLiteral("playlist")) {
            return true;
        }
    }
    // Form encoding writes a space as "+", so "+" alone is a blank value too.
    const QUrlQuery query(url->query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QStringLiteral("%20")));
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == QStringLiteral("list") && !value.trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}
