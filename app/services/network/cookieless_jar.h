#pragma once

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

// A cookie jar that keeps nothing: a site's Set-Cookie is dropped, so no request of the client
// carries a Cookie header the site handed out earlier. For clients whose requests must leave
// with exactly the headers their caller gave.
class CookielessJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }

    // Gives `client` a jar of this kind (the client owns it).
    static void fit(QNetworkAccessManager& client) { client.setCookieJar(new CookielessJar(&client)); }
};
