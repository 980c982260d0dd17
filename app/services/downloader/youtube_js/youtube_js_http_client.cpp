/*
 * Carries a request through to its complete answer while bounding the connections per host and the
 * size of the body. send takes a slot for the host, sends, gathers the body piece by piece and
 * gives the slot back whether or not that worked. Senders waiting for a slot listen to one shared
 * signal, which close also fires so that they wake, see the closed flag and fail. The slot counts
 * have no lock, so calls belong on the thread the network manager lives on.
 */
#include "services/downloader/youtube_js/youtube_js_http_client.h"

#include "services/network/cookieless_jar.h"
#include "services/network/http_stream.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/run_signal.h"
#include "shared/utils/signal_wait.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {

QString oversizedResponse() {
    return QStringLiteral("Blocked an oversized YouTube.js response.");
}

// Names are lowered before the lookup, so "Vary: a" followed by "vary: b " gives one "vary" entry
// with the value "a,b", placed where the name first appeared.
YoutubeJsHttpExchange::Headers joinedHeaders(const QList<QNetworkReply::RawHeaderPair>& raw) {
    YoutubeJsHttpExchange::Headers headers;
    for (const auto& [rawName, rawValue] : raw) {
        const QByteArray name = rawName.toLower();
        QByteArray value = rawValue;
        while (!value.isEmpty() && QChar::isSpace(value.back())) {
            value.chop(1);
        }
        auto existing =
            std::find_if(headers.begin(), headers.end(), [&name](const auto& pair) { return pair.first == name; });
        if (existing == headers.end()) {
            headers.append({name, value});
        } else {
            existing->second += ',' + value;
        }
    }
    return headers;
}

}  // namespace

YoutubeJsHttpClient::YoutubeJsHttpClient(std::optional<QNetworkProxy> proxy, QList<QSslCertificate> extraAuthorities,
                                         YoutubeJsHttpLimits limits)
    : _manager(std::make_unique<QNetworkAccessManager>()),
      _extraAuthorities(std::move(extraAuthorities)),
      _limits(limits),
      _slotFreed(std::make_unique<RunSignal>()) {
    CookielessJar::fit(*_manager);
    // Without a proxy of its own the manager is left alone, and Qt's application-wide proxy
    // settings apply.
    if (proxy) {
        _manager->setProxy(*proxy);
    }
}

YoutubeJsHttpClient::~YoutubeJsHttpClient() {
    close();
}

void YoutubeJsHttpClient::close() {
    // The destructor calls close as well, so a second call has to do nothing.
    if (_closed) {
        return;
    }
    // The flag is set before the aborts and the signal, because code they resume may run at once
    // and must already find the client closed; otherwise a waiter could take a freed slot.
    _closed = true;
    for (QNetworkReply* reply : _manager->findChildren<QNetworkReply*>()) {
        reply->abort();
    }
    emit _slotFreed->fired();  // waiters see the closed client and give up
}

QCoro::Task<> YoutubeJsHttpClient::takeConnectionSlot(const QString& host) {
    // The signal wakes the waiters of every host, so each must check its own count again. With a
    // limit of 2 and three waiters, one release lets the first to resume raise the count back to
    // 2, and the others wait on. Nothing suspends between the last check and the increment, so two
    // senders cannot take the same slot.
    while (!_closed && _connections.value(host) >= _limits.connectionsPerHost) {
        co_await firstSignal(_slotFreed.get(), &RunSignal::fired, std::chrono::milliseconds(-1));
    }
    if (_closed) {
        throw StateError(QStringLiteral("The YouTube.js HTTP client is closed"));
    }
    ++_connections[host];
}

void YoutubeJsHttpClient::releaseConnectionSlot(const QString& host) {
    // Dropping the entry at zero keeps the table to hosts in use. The count goes down before the
    // signal, so that a woken waiter sees the free slot.
    if (--_connections[host] <= 0) {
        _connections.remove(host);
    }
    emit _slotFreed->fired();
}

QCoro::Task<YoutubeJsHttpExchange::Response> YoutubeJsHttpClient::send(YoutubeJsHttpExchange::Request request) {
    // The port is always part of the key, with 443 filled in, so links with and without ":443"
    // share one count.
    const QString host = request.url.host().toLower() + QLatin1Char(':') + QString::number(request.url.port(443));
    // This stands outside the try block: if it throws, no slot was taken and none may be released.
    co_await takeConnectionSlot(host);
    std::exception_ptr failure;
    YoutubeJsHttpExchange::Response response;
    try {
        QNetworkRequest outgoing(request.url);
        outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // HTTP/2 could carry several requests over one connection. With it off and "Connection:
        // close" set, a slot stands for one connection.
        outgoing.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        outgoing.setRawHeader("Connection", "close");
        outgoing.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                              int(_limits.idleConnectionTimeout.count()));
        for (const auto& [name, value] : request.headers) {
            outgoing.setRawHeader(name, value);
        }
        if (!_extraAuthorities.isEmpty()) {
            // The extra authorities are added to the default configuration, so those the platform
            // already accepts stay valid.
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(_extraAuthorities);
            outgoing.setSslConfiguration(tls);
        }
        auto stream =
            co_await HttpStream::send(*_manager, outgoing, request.method, request.body.value_or(QByteArray()),
                                      _limits.headTimeout, _limits.connectTimeout);
        // An announced length over the limit ends the request before any of the body is gathered.
        // The loop below still counts the bytes, as an answer need not announce its length.
        if (stream->contentLength() > _limits.responseBodyBytes) {
            throw StateError(oversizedResponse());
        }
        while (true) {
            const std::optional<QByteArray> chunk = co_await stream->nextChunk(_limits.bodySilence);
            if (!chunk) {
                break;
            }
            // The check comes before the append, so the gathered body never exceeds the limit; a
            // body of exactly the limit passes.
            if (response.body.size() + chunk->size() > _limits.responseBodyBytes) {
                throw StateError(oversizedResponse());
            }
            response.body += *chunk;
        }
        response.status = stream->status();
        response.statusText = stream->reasonPhrase();
        response.headers = joinedHeaders(stream->rawHeaders());
    } catch (...) {
        failure = std::current_exception();
    }
    releaseConnectionSlot(host);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return response;
}
