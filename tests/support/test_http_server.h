#pragma once

#include "support/test_tls.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

class QEventLoop;

// A small HTTP/1.1 server on 127.0.0.1 for tests, running on a thread of its own so that it
// answers even while the test's thread waits; given a TLS identity it speaks HTTPS. Routes answer with files, fixed
// bodies or scripted responses: any status and headers, byte ranges (206 with Content-Range, ETag and If-Range),
// silence before the head, a slow body, a body cut short or a connection left hanging.
namespace test_support {

struct HttpRequest {
    QByteArray method;
    QByteArray path;                       // without the query
    QByteArray query;                      // without the "?"
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

struct HttpResponse {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Byte ranges: a request with "Range: bytes=a-b" (and a matching If-Range, when sent) gets
    // 206 with that slice. The ETag is sent when not empty.
    bool acceptRanges = false;
    QByteArray etag;

    int delayBeforeHeadMs = 0;       // silence before anything is sent
    int chunkDelayMs = 0;            // pause between body chunks
    qint64 chunkSize = 64 * 1024;    // body chunk size when chunkDelayMs is set
    qint64 sendBodyBytes = -1;       // send only this many body bytes (the head still names all)...
    bool hangAfterBody = false;      // ...then keep the connection open silently instead of closing
    bool omitContentLength = false;  // no Content-Length: the body ends when the connection closes

    static HttpResponse text(QByteArray body, QByteArray contentType = "text/plain; charset=utf-8", int status = 200);
    static HttpResponse json(QByteArray body, int status = 200);
    static HttpResponse withStatus(int code);
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class TestHttpServer {
public:
    TestHttpServer();
    explicit TestHttpServer(std::optional<TlsIdentity> tls);
    ~TestHttpServer();

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    quint16 port() const { return _port; }
    QUrl url(const QString& path = QStringLiteral("/")) const;

    // Exact path match (without the query); later routes for the same path replace earlier ones.
    void route(const QByteArray& path, HttpHandler handler);
    void serve(const QByteArray& path, HttpResponse response);
    // A file from disk with byte ranges; the content type is guessed from the name when empty.
    void serveFile(const QByteArray& path, const QString& filePath, QByteArray contentType = {});

    QList<HttpRequest> requests() const;
    int requestCount(const QByteArray& path) const;
    void clearRequests();

    // Answers a request with `response` after applying its byte-range rules.
    static HttpResponse withRanges(const HttpRequest& request, HttpResponse response);

private:
    friend class HttpServerCore;
    HttpResponse handle(const HttpRequest& request);

    mutable std::mutex _mutex;
    QMap<QByteArray, HttpHandler> _routes;
    QList<HttpRequest> _requests;
    std::thread _thread;
    QEventLoop* _loop = nullptr;  // the server thread's, which it quits
    quint16 _port = 0;
    bool _secure = false;
};

}  // namespace test_support
