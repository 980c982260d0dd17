/*
 * Runs an event loop on a thread of its own that accepts local connections, parses one request
 * from each, finds a handler by path and plays the answer back with the delays, cuts or silence it
 * asks for. The constructor returns once the port is known, or rethrows what failed on that
 * thread. Sockets, timers and handlers run on the server thread while tests add routes and read
 * the request log from theirs, so one mutex guards both containers.
 */
#include "support/test_http_server.h"

#include <QEventLoop>
#include <QFile>
#include <QMimeDatabase>
#include <QPointer>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <future>
#include <stdexcept>

namespace test_support {

HttpResponse HttpResponse::text(QByteArray body, QByteArray contentType, int status) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplaceBack("Content-Type", std::move(contentType));
    return response;
}

HttpResponse HttpResponse::json(QByteArray body, int status) {
    return text(std::move(body), "application/json", status);
}

HttpResponse HttpResponse::withStatus(int code) {
    return text(QByteArray::number(code), "text/plain", code);
}

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// One accepted connection: reads one request, writes one response, closes.
class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, std::function<HttpResponse(const HttpRequest&)> handler, QObject* parent)
        : QObject(parent), _socket(socket), _handler(std::move(handler)) {
        // The socket arrives as the server's child. HttpServerCore destroys its server before its
        // connections, so without the new parent this object would be left with a pointer to a
        // deleted socket.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadable(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
    }

private:
    // A request may come in several pieces: each arrival is added to the buffer and parsing starts
    // again from its beginning, until head and body are complete.
    void onReadable() {
        if (_answered) {
            _socket->readAll();
            return;
        }
        _buffer += _socket->readAll();
        const qsizetype headEnd = _buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        HttpRequest request;
        const QList<QByteArray> lines = _buffer.left(headEnd).split('\n');
        // "GET /a?x=1 HTTP/1.1" gives the method GET, the path /a and the query x=1. A part that
        // is missing becomes an empty array, since value() does not read past the list.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const qsizetype queryStart = target.indexOf('?');
        request.path = queryStart < 0 ? target : target.left(queryStart);
        request.query = queryStart < 0 ? QByteArray() : target.mid(queryStart + 1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) {
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
        }
        // Without the header the length is 0 and the request is complete at the blank line. With
        // 100 bytes announced and 60 here, the method returns and waits for more.
        const qint64 bodyLength = request.header("content-length").toLongLong();
        if (_buffer.size() - (headEnd + 4) < bodyLength) {
            return;
        }
        request.body = _buffer.mid(headEnd + 4, bodyLength);
        // From here on, later bytes are read and dropped, so a second request on the same
        // connection gets no answer.
        _answered = true;
        _response = _handler(request);
        if (request.method == "HEAD") {
            _headOnly = true;
        }
        // Even a delay of 0 goes through the event loop. With this object as context, the timer is
        // dropped when the client leaves first and the connection is deleted.
        QTimer::singleShot(_response.delayBeforeHeadMs, this, [this] { sendHead(); });
    }

    void sendHead() {
        if (!_socket->isOpen()) {
            return;
        }
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(_response.status) + ' ' + reasonPhrase(_response.status) + "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : _response.headers) {
            hasLength = hasLength || name.toLower() == "content-length";
            head += name + ": " + value + "\r\n";
        }
        // Counts the whole body, before the cut below: 1000 bytes with sendBodyBytes at 10
        // announce 1000 and send 10. An answer to HEAD likewise names the length of a body it
        // leaves out.
        if (!hasLength && !_response.omitContentLength) {
            head += "Content-Length: " + QByteArray::number(_response.body.size()) + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        _socket->write(head);
        _body = _headOnly ? QByteArray() : _response.body;
        if (_response.sendBodyBytes >= 0) {
            _body.truncate(_response.sendBodyBytes);
        }
        sendBody();
    }

    void sendBody() {
        if (!_socket->isOpen()) {
            return;
        }
        // With a delay, each call sends one chunk and schedules the next: 150 KiB in chunks of 64
        // KiB go out as 64, 64 and 22, and a fourth call finds nothing left and goes on to the end
        // of the connection.
        if (_response.chunkDelayMs <= 0) {
            _socket->write(_body);
            _body.clear();
        } else if (!_body.isEmpty()) {
            _socket->write(_body.left(_response.chunkSize));
            _body.remove(0, _response.chunkSize);
            QTimer::singleShot(_response.chunkDelayMs, this, [this] { sendBody(); });
            return;
        }
        if (_response.hangAfterBody) {
            return;  // the peer sees silence until it gives up
        }
        _socket->disconnectFromHost();
    }

    QTcpSocket* _socket;
    std::function<HttpResponse(const HttpRequest&)> _handler;
    QByteArray _buffer;
    bool _answered = false;
    bool _headOnly = false;
    HttpResponse _response;
    QByteArray _body;
};

// Hands out plain sockets, or, with a TLS identity, sockets that start their handshake at once.
class ListeningServer : public QTcpServer {
public:
    ListeningServer(std::optional<TlsIdentity> tls, QObject* parent) : QTcpServer(parent), _tls(std::move(tls)) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        if (!_tls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Certificate and key must be set before the handshake starts. The socket is handed out
        // before the handshake ends, which works because readyRead announces decrypted bytes only.
        socket->setLocalCertificate(_tls->certificate);
        socket->setPrivateKey(_tls->key);
        // A client that refuses the certificate just goes away.
        connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
        socket->startServerEncryption();
        addPendingConnection(socket);
    }

private:
    std::optional<TlsIdentity> _tls;
};

}  // namespace

// Must be created on the server thread, since Qt objects belong to the thread that makes them.
// Connections are its children and go when it goes.
class HttpServerCore : public QObject {
public:
    HttpServerCore(TestHttpServer* owner, std::optional<TlsIdentity> tls)
        : _owner(owner), _server(std::move(tls), this) {
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting clients, so the queue is emptied each time.
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                new Connection(
                    socket, [this](const HttpRequest& request) { return _owner->handle(request); }, this);
            }
        });
    }

    quint16 listen() {
        if (!_server.listen(QHostAddress::LocalHost, 0)) {
            throw std::runtime_error("the test HTTP server cannot listen on 127.0.0.1");
        }
        return _server.serverPort();
    }

private:
    TestHttpServer* _owner;
    ListeningServer _server;
};

TestHttpServer::TestHttpServer() : TestHttpServer(std::nullopt) {}

TestHttpServer::TestHttpServer(std::optional<TlsIdentity> tls) : _secure(tls.has_value()) {
    std::promise<quint16> listening;
    std::future<quint16> listened = listening.get_future();
    _thread = std::thread([this, tls = std::move(tls), listening = std::move(listening)]() mutable {
        QThread::currentThread()->setObjectName(QStringLiteral("TestHttpServer"));
        QEventLoop loop;
        std::unique_ptr<HttpServerCore> core;
        try {
            core = std::make_unique<HttpServerCore>(this, std::move(tls));
            // Written before the promise is fulfilled, so the constructor's thread sees it once
            // get() returns and the destructor can use it without a lock.
            _loop = &loop;
            listening.set_value(core->listen());
        } catch (...) {
            listening.set_exception(std::current_exception());
            return;
        }
        loop.exec();
    });
    try {
        _port = listened.get();
    } catch (...) {
        // No destructor runs after a failed constructor, and destroying a std::thread that is
        // still joinable would terminate the process.
        _thread.join();
        throw;
    }
}

TestHttpServer::~TestHttpServer() {
    // Queued, so that quit runs on the server thread. If exec() has not begun yet, the event waits
    // for it, whereas a direct quit would be lost.
    QMetaObject::invokeMethod(_loop, &QEventLoop::quit, Qt::QueuedConnection);
    // Joined, the thread has ended for good: the connections are gone with its loop, and so is
    // its thread-local state, the TLS library's included. Waiting on a QThread would return
    // before that state is released, and a process ending right after would see it leaked.
    _thread.join();
}

// The path follows the port directly and so must begin with a slash. It is filled in last, so an
// escape such as %20 in it is not taken for the place of another argument.
QUrl TestHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(_secure ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(_port)
                    .arg(path));
}

void TestHttpServer::route(const QByteArray& path, HttpHandler handler) {
    std::lock_guard lock(_mutex);
    _routes.insert(path, std::move(handler));
}

// The handler keeps its own copy and passes a fresh one to withRanges for each request, so headers
// added for one answer do not pile up in the next. Handlers set through route() get no range or
// ETag treatment unless they call withRanges themselves.
void TestHttpServer::serve(const QByteArray& path, HttpResponse response) {
    route(path, [response](const HttpRequest& request) { return withRanges(request, response); });
}

void TestHttpServer::serveFile(const QByteArray& path, const QString& filePath, QByteArray contentType) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(("cannot read test file " + filePath).toStdString());
    }
    HttpResponse response;
    response.body = file.readAll();
    if (contentType.isEmpty()) {
        contentType = QMimeDatabase().mimeTypeForFile(filePath).name().toUtf8();
    }
    response.headers.emplaceBack("Content-Type", contentType);
    response.acceptRanges = true;
    serve(path, std::move(response));
}

QList<HttpRequest> TestHttpServer::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

int TestHttpServer::requestCount(const QByteArray& path) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_requests.begin(), _requests.end(),
                                          [&](const HttpRequest& request) { return request.path == path; }));
}

void TestHttpServer::clearRequests() {
    std::lock_guard lock(_mutex);
    _requests.clear();
}

// Requests are logged before the lookup, so those ending in 404 count too. The handler is copied
// and called outside the lock: it may then use the server's own methods without a deadlock, and
// replacing its route does not destroy it while it runs.
HttpResponse TestHttpServer::handle(const HttpRequest& request) {
    HttpHandler handler;
    {
        std::lock_guard lock(_mutex);
        _requests.append(request);
        handler = _routes.value(request.path);
    }
    if (!handler) {
        return HttpResponse::withStatus(404);
    }
    return handler(request);
}

HttpResponse TestHttpServer::withRanges(const HttpRequest& request, HttpResponse response) {
    if (!response.etag.isEmpty()) {
        response.headers.emplaceBack("ETag", response.etag);
    }
    if (!response.acceptRanges) {
        return response;
    }
    response.headers.emplaceBack("Accept-Ranges", "bytes");
    const QByteArray range = request.header("range");
    const QByteArray ifRange = request.header("if-range");
    // An If-Range that differs from the ETag means the client holds another state of the file, so
    // it gets the whole body with the original status.
    if (range.isEmpty() || (!ifRange.isEmpty() && ifRange != response.etag)) {
        return response;
    }
    static const QRegularExpression pattern(QStringLiteral(R"(^bytes=(\d*)-(\d*)$)"));
    const auto match = pattern.match(QString::fromLatin1(range));
    const qint64 total = response.body.size();
    qint64 first = 0;
    qint64 last = total - 1;
    // With a body of 10 bytes, "bytes=2-5" gives 2 to 5, "bytes=7-" gives 7 to 9, and "bytes=2-50"
    // is clipped to 2 to 9.
    if (match.hasMatch() && !match.captured(1).isEmpty()) {
        first = match.captured(1).toLongLong();
        if (!match.captured(2).isEmpty()) {
            last = std::min(last, match.captured(2).toLongLong());
        }
    } else if (match.hasMatch() && !match.captured(2).isEmpty()) {
        // The last n bytes: "bytes=-3" of 10 starts at 7, and a suffix longer than the body starts
        // at 0.
        first = std::max<qint64>(0, total - match.captured(2).toLongLong());  // suffix range
    }
    // Several ranges in one header do not match the pattern and are refused as well, as is each
    // range of an empty body, where last is -1. The refusal is a new response without the
    // original's headers or delays.
    if (!match.hasMatch() || first > last || first >= total) {
        HttpResponse refused = HttpResponse::withStatus(416);
        refused.headers.emplaceBack("Content-Range", "bytes */" + QByteArray::number(total));
        return refused;
    }
    response.status = 206;
    response.headers.emplaceBack("Content-Range", "bytes " + QByteArray::number(first) + '-' +
                                                      QByteArray::number(last) + '/' + QByteArray::number(total));
    // Both ends are included, hence the 1: bytes 2 to 5 are 4 bytes. The Content-Length is counted
    // later from this slice.
    response.body = response.body.mid(first, last - first + 1);
    return response;
}

}  // namespace test_support
