#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class RunSignal;

// The bounds of the YouTube.js script's HTTP traffic.
struct YoutubeJsHttpLimits {
    qint64 requestBodyBytes = 1048576;
    qint64 responseBodyBytes = 8388608;
    // Until the connection stands (TLS included).
    std::chrono::milliseconds connectTimeout{20000};
    // How long the network layer keeps an idle connection for another request.
    std::chrono::seconds idleConnectionTimeout{10};
    // Until the response head arrives (connecting included), and between pieces of the body.
    std::chrono::milliseconds headTimeout{25000};
    std::chrono::milliseconds bodySilence{25000};
    int connectionsPerHost = 2;
};

// What one request sends and what it gets back.
struct YoutubeJsHttpExchange {
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    struct Request {
        QUrl url;
        QByteArray method;
        Headers headers;  // names in lower case
        std::optional<QByteArray> body;
    };
    struct Response {
        int status = 0;
        QString statusText;
        // Lower-case names, each once; the values of a repeated header, trimmed at the end,
        // joined by commas.
        Headers headers;
        QByteArray body;
    };
};

// The HTTP client of one YouTube.js resolution: through the chosen proxy (or the platform's
// default), never following redirects, one connection per request and at most two at a time to
// a host, with bounded bodies and waits. It keeps no cookies: a request carries only the headers
// the script may give. Closing it ends every request still under way; it serves none after that.
class YoutubeJsHttpClient {
public:
    YoutubeJsHttpClient(std::optional<QNetworkProxy> proxy, QList<QSslCertificate> extraAuthorities,
                        YoutubeJsHttpLimits limits);
    ~YoutubeJsHttpClient();
    YoutubeJsHttpClient(const YoutubeJsHttpClient&) = delete;
    YoutubeJsHttpClient& operator=(const YoutubeJsHttpClient&) = delete;

    // Throws StateError "Blocked an oversized YouTube.js response." for a body over the limit,
    // TimeoutError or ConnectionError when the peer cannot be reached in time, and StateError
    // once the client is closed.
    QCoro::Task<YoutubeJsHttpExchange::Response> send(YoutubeJsHttpExchange::Request request);

    void close();
    bool isClosed() const { return _closed; }
    const YoutubeJsHttpLimits& limits() const { return _limits; }
    QNetworkProxy proxy() const { return _manager->proxy(); }

private:
    QCoro::Task<> takeConnectionSlot(const QString& host);
    void releaseConnectionSlot(const QString& host);

    std::unique_ptr<QNetworkAccessManager> _manager;
    QList<QSslCertificate> _extraAuthorities;
    YoutubeJsHttpLimits _limits;
    QHash<QString, int> _connections;
    std::unique_ptr<RunSignal> _slotFreed;
    bool _closed = false;
};
