#pragma once

#include <QString>

// The public host names by which links of the supported services are recognised. A "domain"
// matches itself and every sub-domain; a "host" matches only exactly.
struct ServiceHosts {
    QString youtubeDomain = QStringLiteral("youtube.com");
    QString youtubeShortHost = QStringLiteral("youtu.be");
    QString youtubeEmbedDomain = QStringLiteral("youtube-nocookie.com");
    QString youtubeMusicHost = QStringLiteral("music.youtube.com");
    QString spotifyPlayerHost = QStringLiteral("open.spotify.com");
    QString spotifyDomain = QStringLiteral("spotify.com");
    QString spotifyShortHost = QStringLiteral("spotify.link");
    QString soundCloudDomain = QStringLiteral("soundcloud.com");
    QString bandcampDomain = QStringLiteral("bandcamp.com");
    QString audiomackDomain = QStringLiteral("audiomack.com");
    QString audiusDomain = QStringLiteral("audius.co");
    QString mixcloudDomain = QStringLiteral("mixcloud.com");
    QString applePodcastsHost = QStringLiteral("podcasts.apple.com");
    QString internetArchiveDomain = QStringLiteral("archive.org");

    // True when `host` is `domain` or ends with "." followed by it (both lower case).
    static bool matchesDomain(const QString& host, const QString& domain);
};
