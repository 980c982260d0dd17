/*
 * Accepts connections on a private thread, collects each request head, checks its credentials and
 * then copies bytes both ways between the client and the requested host. A refused client can try
 * again on the same connection. The sockets live on the proxy's thread, while the counters are
 * shared with the test's thread under a mutex. The port is fixed before the constructor returns,
 * so it is read without a lock.
 */
#pragma once

// An HTTP proxy on 127.0.0.1 for tests that tunnels CONNECT requests (as clients send HTTPS
// through a proxy) once they carry the expected basic credentials, and asks for them otherwise.
// It runs on a thread of its own, like the test HTTP server.

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

namespace youtube_js_test {

class TunnelProxy {
public:
    // Takes the plain "name:password" text; the stored value is the complete header value, so one
    // comparison checks scheme and credentials together.
    explicit TunnelProxy(QByteArray credentials) : _expected("Basic " + credentials.toBase64()) {
        _thread.start();
        _server = new QTcpServer();
        _server->moveToThread(&_thread);
        // Listening has to happen on the thread that owns the server. The blocking call makes the
        // constructor wait, so `_port` is set before anyone can ask for it.
        QMetaObject::invokeMethod(
            _server,
            [this] {
                QObject::connect(_server, &QTcpServer::newConnection, _server, [this] {
                    while (QTcpSocket* client = _server->nextPendingConnection()) {
                        serve(client);
                    }
                });
                // Port 0 lets the system pick a free port, so proxies in parallel tests do not
                // collide.
                if (!_server->listen(QHostAddress::LocalHost, 0)) {
                    throw std::runtime_error("the test proxy cannot listen on 127.0.0.1");
                }
                _port = _server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~TunnelProxy() {
        // The server must be deleted on its own thread, and its client sockets go with it as
        // children. Waiting for the thread comes last because destroying a QThread that still runs
        // aborts the program.
        _server->deleteLater();
        _thread.quit();
        _thread.wait();
    }

    quint16 port() const { return _port; }
    int refused() const {
        QMutexLocker locked(&_lock);
        return _refused;
    }
    int tunnels() const {
        QMutexLocker locked(&_lock);
        return _tunnels;
    }

private:
    void serve(QTcpSocket* client) {
        // The head may arrive in several pieces, so the buffer outlives each signal; it is freed
        // when its socket is destroyed.
        auto* head = new QByteArray();
        QObject::connect(client, &QObject::destroyed, [head] { delete head; });
        QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, head] {
            // Once a tunnel is being opened, bytes stay in the socket for the forwarding handlers
            // installed below.
            if (client->property("tunnel").toBool()) {
                return;
            }
            *head += client->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0) {
                return;
            }
            const QList<QByteArray> lines = head->left(end).split('\n');
            QByteArray authorization;
            for (const QByteArray& line : lines) {
                // Header names are matched in any case, but the value keeps its case because
                // Base64 depends on it. Trimming also removes the carriage return left by
                // splitting at the line feed.
                if (line.toLower().startsWith("proxy-authorization:")) {
                    authorization = line.mid(line.indexOf(':') + 1).trimmed();
                }
            }
            // "CONNECT example.com:443 HTTP/1.1" gives "example.com" and "443". `value` returns an
            // empty array for a missing part instead of failing.
            const QList<QByteArray> target = lines.first().split(' ').value(1).split(':');
            if (authorization != _expected) {
                QMutexLocker locked(&_lock);
                ++_refused;
                // The next attempt on this connection must start with an empty buffer, or the old
                // head would be parsed again.
                head->clear();
                client->write(
                    "HTTP/1.1 407 Proxy Authentication Required\r\n"
                    "Proxy-Authenticate: Basic realm=\"tests\"\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            {
                QMutexLocker locked(&_lock);
                ++_tunnels;
            }
            client->setProperty("tunnel", true);
            // Skips the four bytes of the blank line; whatever the client sent after its head
            // already belongs to the tunnel.
            const QByteArray early = head->mid(end + 4);
            auto* upstream = new QTcpSocket(client);
            // The client hears of success only after the host is reached. Early bytes go first, to
            // keep their order.
            QObject::connect(upstream, &QTcpSocket::connected, client, [client, upstream, early] {
                client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                upstream->write(early);
                QObject::connect(client, &QTcpSocket::readyRead, upstream,
                                 [client, upstream] { upstream->write(client->readAll()); });
                QObject::connect(upstream, &QTcpSocket::readyRead, client,
                                 [client, upstream] { client->write(upstream->readAll()); });
                // Sends what arrived while the host was being connected; no new signal would
                // announce those bytes.
                upstream->write(client->readAll());
            });
            QObject::connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            QObject::connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
            upstream->connectToHost(QString::fromLatin1(target.value(0)), target.value(1).toUShort());
        });
    }

    QByteArray _expected;
    QThread _thread;
    QTcpServer* _server = nullptr;
    quint16 _port = 0;
    mutable QMutex _lock;
    int _refused = 0;
    int _tunnels = 0;
};

}  // namespace youtube_js_test
