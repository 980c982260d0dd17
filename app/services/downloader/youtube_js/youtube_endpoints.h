#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The hosts by which the YouTube.js resolver recognises YouTube's links, its client API, its
// media streams and its images. The defaults are YouTube's own; tests point the web host at a
// local server ("127.0.0.1:port": a host may carry a port, which then has to match too).
struct YoutubeEndpoints {
    // The web host: watch links, the internal client API, caption links, Referer and Origin.
    QString webHost = QStringLiteral("www.youtube.com");
    // Its first path segment is the video id.
    QString shortLinkHost = QStringLiteral("youtu.be");
    // Hosts whose links carry a video id, compared after one leading "www." is dropped.
    QStringList siteHosts{QStringLiteral("youtube.com"), QStringLiteral("m.youtube.com"),
                          QStringLiteral("music.youtube.com"), QStringLiteral("youtube-nocookie.com")};
    // Media streams: this domain or any host below it.
    QString mediaDomain = QStringLiteral("googlevideo.com");
    // Thumbnails: any host below this domain (not the bare domain), the legacy host and the
    // channel-art host.
    QString imageDomain = QStringLiteral("ytimg.com");
    QString legacyImageHost = QStringLiteral("img.youtube.com");
    QString channelArtHost = QStringLiteral("yt3.ggpht.com");

    // "https://" + the web host + "/watch?v=" + the id.
    QString watchUrl(const QString& videoId) const;

    // The 11-character video id of a bare id, a watch, shorts, embed or live link on a site host,
    // or a short link; none for anything else.
    std::optional<QString> videoIdFromUrl(const QString& link) const;

    // Whether a link's host (with its port, when it has one) is the web host.
    bool isWebHost(const QString& host, int port) const;
};
