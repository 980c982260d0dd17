#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// Wakes a waiting coroutine on anything a reply reports: head, data, end or failure.
class ReplyActivity : public QObject {
    Q_OBJECT
public:
    explicit ReplyActivity(QNetworkReply* reply);
signals:
    void activity();
};

// One HTTP response read as a stream on the UI event loop: the head is awaited with a limit,
// the body is handed out chunk by chunk with a limit on the silence between chunks, so that a
// peer that stops talking ends the transfer instead of holding it forever. Connection failures
// raise ConnectionError, silences TimeoutError. Dropping the stream aborts the transfer.
class HttpStream {
public:
    ~HttpStream();
    HttpStream(const HttpStream&) = delete;
    HttpStream& operator=(const HttpStream&) = delete;

    // Sends a GET and returns once the response head (after redirects) has arrived.
    static QCoro::Task<std::unique_ptr<HttpStream>> get(QNetworkAccessManager& client, QNetworkRequest request,
                                                        std::chrono::milliseconds headTimeout);
    // The same for any method, with a body (empty for none). With `connectTimeout`, a request not
    // sent (its connection, TLS included, not made) within that time is given up with a
    // TimeoutError, whatever is left of the head's time.
    static QCoro::Task<std::unique_ptr<HttpStream>> send(QNetworkAccessManager& client, QNetworkRequest request,
                                                         QByteArray method, QByteArray body,
                                                         std::chrono::milliseconds headTimeout,
                                                         std::optional<std::chrono::milliseconds> connectTimeout = {});

    // Sends a GET and collects the whole body; everything must arrive within `limit`, and a body
    // longer than `maxBodyBytes` (when given) is refused with a StateError.
    struct Whole {
        int status = 0;
        QByteArray body;
        QByteArray contentType;
    };
    static QCoro::Task<Whole> fetch(QNetworkAccessManager& client, QNetworkRequest request,
                                    std::chrono::milliseconds limit, std::optional<qint64> maxBodyBytes = std::nullopt);

    int status() const;
    QString reasonPhrase() const;
    QByteArray header(const QByteArray& name) const;
    // Every header as received, repeated names included.
    QList<QNetworkReply::RawHeaderPair> rawHeaders() const;
    // The announced body length, or -1 when the response announced none.
    qint64 contentLength() const;
    QUrl url() const;

    // The next piece of the body, or none at its end. A body that ends early (the peer closed
    // the connection) simply ends: callers compare what they received with what they expect.
    QCoro::Task<std::optional<QByteArray>> nextChunk(std::chrono::milliseconds idleTimeout);
    // The rest of the body in one piece, with the same silence limit between chunks.
    QCoro::Task<QByteArray> readAll(std::chrono::milliseconds idleTimeout);

private:
    explicit HttpStream(QNetworkReply* reply);
    // False when the limit passed without any activity of the reply.
    QCoro::Task<bool> waitForActivity(std::chrono::milliseconds limit);
    void raiseTransferFailure() const;

    QPointer<QNetworkReply> _reply;
    std::unique_ptr<ReplyActivity> _activity;
};
