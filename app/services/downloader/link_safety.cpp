/*
 * Accepts a search text or a strict web URL, and throws otherwise.
 */
#include "services/downloader/link_safety.h"

#include "services/downloader/engine_exceptions.h"

#include <QRegularExpression>
#include <QUrl>

void requireDownloadableLink(const QString& link) {
    // "ytsearch1: cats" fails here because of the space, and then fails the scheme check too.
    static const QRegularExpression search(QStringLiteral("^ytsearch\\d*:\\S"));
    if (search.match(link).hasMatch()) {
        return;
    }
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Surrounding whitespace is refused, not trimmed away.
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty() && link == link.trimmed()) {
        return;
    }
    throw PlainException(QStringLiteral("Only http and https links can be downloaded"));
}
