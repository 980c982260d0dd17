/*
 * Takes the video id out of the links YouTube uses and builds the watch link from an id.
 * videoIdFromUrl tries the text as a bare id first, then parses it as a link, picks a candidate by
 * host and path, and puts that through the same id rule, so whatever it returns has the shape of
 * an id.
 */
#include "services/downloader/youtube_js/youtube_endpoints.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

bool isVideoId(const QString& text) {
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return id.match(text).hasMatch();
}

QStringList pathSegments(const QUrl& url) {
    return url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

QString YoutubeEndpoints::watchUrl(const QString& videoId) const {
    return QStringLiteral("https://") + webHost + QStringLiteral("/watch?v=") + videoId;
}

bool YoutubeEndpoints::isWebHost(const QString& host, int port) const {
    const QString authority = port < 0 ? host.toLower() : host.toLower() + QLatin1Char(':') + QString::number(port);
    return authority == webHost.toLower();
}

std::optional<QString> YoutubeEndpoints::videoIdFromUrl(const QString& link) const {
    const QString trimmed = link.trimmed();
    if (isVideoId(trimmed)) {
        return trimmed;
    }
    // Strict mode refuses a malformed link where the default mode would try to repair it.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return std::nullopt;
    }
    QString host = url.host().toLower();
    if (host.startsWith(QLatin1String("www."))) {
        host = host.mid(4);
    }
    std::optional<QString> candidate;
    const QStringList segments = pathSegments(url);
    if (host == shortLinkHost.toLower()) {
        if (!segments.isEmpty()) {
            candidate = segments.first();
        }
    } else if (siteHosts.contains(host, Qt::CaseInsensitive)) {
        static const QStringList idSegments{QStringLiteral("shorts"), QStringLiteral("embed"), QStringLiteral("live")};
        if (url.path() == QLatin1String("/watch")) {
            // Without a "v" parameter the candidate is empty and fails the id rule below.
            candidate = QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        } else if (segments.size() >= 2 && idSegments.contains(segments.first())) {
            candidate = segments.at(1);
        }
    }
    if (candidate && isVideoId(candidate->trimmed())) {
        return candidate->trimmed();
    }
    return std::nullopt;
}
