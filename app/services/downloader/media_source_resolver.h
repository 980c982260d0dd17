#pragma once

#include "services/downloader/media_source_resolving.h"
#include "shared/utils/service_hosts.h"

#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <memory>

// Where the resolver reads Spotify's pages. The defaults are the service's; tests point the web
// host at a local server ("127.0.0.1:port") and trust its test certificate authority.
struct MediaSourceResolverSettings {
    // Embed pages and the public links of tracks.
    QString spotifyWebHost = ServiceHosts().spotifyPlayerHost;
    QList<QSslCertificate> extraAuthorities;
    // Each page must arrive whole within this time and size.
    std::chrono::milliseconds pageTimeout{20000};
    qint64 pageBytes = 8388608;
};

// Turns a pasted link into what yt-dlp should be given for it. A Spotify link cannot be
// downloaded: its page data names the tracks, and each track becomes YouTube searches for
// yt-dlp. Every other link resolves to itself. Results are kept per link for the whole run, and
// a Spotify collection also fills one entry per track link, so that the downloads of its tracks
// resolve without asking the service again.
class MediaSourceResolver : public MediaSourceResolving {
public:
    explicit MediaSourceResolver(MediaSourceResolverSettings settings = {});
    ~MediaSourceResolver() override;

    QCoro::Task<ResolvedMediaSource> resolve(QString link) override;

    static QString spotifyNotice();

private:
    QCoro::Task<ResolvedMediaSource> resolveSpotify(QString link);
    struct Page {
        int status = 0;
        QString text;
    };
    QCoro::Task<Page> fetchPage(QUrl url);

    MediaSourceResolverSettings _settings;
    std::unique_ptr<QNetworkAccessManager> _client;
    QHash<QString, ResolvedMediaSource> _cache;
};
