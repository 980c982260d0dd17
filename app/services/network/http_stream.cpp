/*
 * Runs one HTTP exchange as coroutines on top of QNetworkReply. send() starts the request and
 * loops until the head is there; nextChunk() then hands out the body, and fetch() and readAll()
 * collect its pieces. Both loops sleep on the single ReplyActivity signal and look at the reply's
 * state again after each wake, so a wake need not say what happened. Once a reply has finished,
 * raiseTransferFailure() turns its network error into an exception or lets it pass.
 */
#include "services/network/http_stream.h"

#include "shared/utils/app_errors.h"

#include <QElapsedTimer>

#include "shared/utils/signal_wait.h"

namespace {

// The most one read hands out, 256 KiB; the constructor allows the reply four times that, 1 MiB,
// as its read buffer.
constexpr qint64 kChunkBytes = 256 * 1024;

// The status attribute stays invalid until a head has been parsed. A 302 with a Location is passed
// over when redirects are followed, but counts as the head under the manual policy; a 304 without
// a Location counts in either case.
bool headArrived(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        return false;
    }
    // A redirect the client follows is not the head we wait for.
    const int code = status.toInt();
    const bool followed = code >= 300 && code < 400 &&
                          reply.request().attribute(QNetworkRequest::RedirectPolicyAttribute).toInt() !=
                              QNetworkRequest::ManualRedirectPolicy &&
                          !reply.header(QNetworkRequest::LocationHeader).isNull();
    return !followed;
}

QString seconds(std::chrono::milliseconds limit) {
    // Six significant digits without trailing zeros: 1500 ms reads "1.5" and 30000 ms reads "30".
    return QString::number(static_cast<double>(limit.count()) / 1000.0, 'g', 6);
}

}  // namespace

// Four signals are folded into one so that a waiter needs a single connection. The end and the
// error must be among them, or a reply that fails without data would be noticed only when the
// limit runs out.
ReplyActivity::ReplyActivity(QNetworkReply* reply) {
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyActivity::activity);
    connect(reply, &QIODevice::readyRead, this, &ReplyActivity::activity);
    connect(reply, &QNetworkReply::finished, this, &ReplyActivity::activity);
    connect(reply, &QNetworkReply::errorOccurred, this, &ReplyActivity::activity);
}

HttpStream::HttpStream(QNetworkReply* reply) : _reply(reply), _activity(std::make_unique<ReplyActivity>(reply)) {
    // Keep what the network layer buffers small: the body is streamed, never held whole.
    reply->setReadBufferSize(4 * kChunkBytes);
}

HttpStream::~HttpStream() {
    // Destroying the activity object first also removes the connections send() made with it as
    // their context.
    _activity.reset();
    // The reply is a child of its network manager, so it may already be gone if the manager was
    // destroyed first; the QPointer is then null.
    if (_reply) {
        // abort() emits signals synchronously, so the receivers are cut off beforehand. Deletion
        // is deferred because this destructor may run inside one of the reply's own signals.
        _reply->disconnect();
        if (!_reply->isFinished()) {
            _reply->abort();
        }
        _reply->deleteLater();
    }
}

QCoro::Task<std::unique_ptr<HttpStream>> HttpStream::get(QNetworkAccessManager& client, QNetworkRequest request,
                                                         std::chrono::milliseconds headTimeout) {
    co_return co_await send(client, std::move(request), QByteArrayLiteral("GET"), QByteArray(), headTimeout);
}

QCoro::Task<std::unique_ptr<HttpStream>> HttpStream::send(QNetworkAccessManager& client, QNetworkRequest request,
                                                          QByteArray method, QByteArray body,
                                                          std::chrono::milliseconds headTimeout,
                                                          std::optional<std::chrono::milliseconds> connectTimeout) {
    QNetworkReply* sent =
        method == "GET" && body.isEmpty() ? client.get(request) : client.sendCustomRequest(request, method, body);
    // From here the stream owns the reply: a throw further down destroys the stream, which aborts
    // the request.
    std::unique_ptr<HttpStream> stream(new HttpStream(sent));
    QNetworkReply& reply = *stream->_reply;
    // The request is written once its connection stands (after the TLS handshake for HTTPS); a
    // reused connection is never encrypted anew, but its request is still sent.
    auto connected = std::make_shared<bool>(false);
    QObject::connect(&reply, &QNetworkReply::requestSent, stream->_activity.get(), [connected] { *connected = true; });
    QObject::connect(&reply, &QNetworkReply::encrypted, stream->_activity.get(), [connected] { *connected = true; });
    QElapsedTimer clock;
    clock.start();
    // A request that fails before any head never satisfies headArrived(), so the finished state
    // has to end the loop as well.
    while (!headArrived(reply) && !reply.isFinished()) {
        const std::chrono::milliseconds elapsed(clock.elapsed());
        const bool connecting = connectTimeout && !*connected;
        if (connecting && elapsed >= *connectTimeout) {
            throw TimeoutError(QStringLiteral("Could not connect to %1 within %2 s")
                                   .arg(request.url().toDisplayString(QUrl::RemoveUserInfo), seconds(*connectTimeout)));
        }
        if (elapsed >= headTimeout) {
            throw TimeoutError(QStringLiteral("No response from %1 within %2 s")
                                   .arg(request.url().toDisplayString(QUrl::RemoveUserInfo), seconds(headTimeout)));
        }
        // With a head limit of 30 s, a connect limit of 10 s and 4 s gone, the wait is 6 s while
        // connecting and 26 s afterwards. The checks above have already thrown for a spent limit,
        // so the result is positive.
        const auto left = connecting ? std::min(headTimeout, *connectTimeout) - elapsed : headTimeout - elapsed;
        co_await stream->waitForActivity(left);  // woken or not, the checks above decide
    }
    // The reply finished without a usable head. raiseTransferFailure() throws the fitting type for
    // most errors but returns for a connection closed by the peer, which is harmless after a head
    // and a failure before one; the second throw covers that.
    if (!headArrived(reply)) {
        stream->raiseTransferFailure();
        throw ConnectionError(reply.errorString());
    }
    co_return stream;
}

QCoro::Task<HttpStream::Whole> HttpStream::fetch(QNetworkAccessManager& client, QNetworkRequest request,
                                                 std::chrono::milliseconds limit, std::optional<qint64> maxBodyBytes) {
    // Started before the head is requested, so both phases share one limit: a head that takes 3 s
    // of 10 s leaves 7 s for the body.
    QElapsedTimer clock;
    clock.start();
    auto stream = co_await get(client, request, limit);
    Whole whole;
    whole.status = stream->status();
    whole.contentType = stream->header("Content-Type");
    const auto refuseSize = [&request, &maxBodyBytes] {
        return StateError(QStringLiteral("The response from %1 is larger than %2 bytes")
                              .arg(request.url().toDisplayString(QUrl::RemoveUserInfo))
                              .arg(*maxBodyBytes));
    };
    // Refuses an announced oversize before reading any body. An unknown length is -1 and passes,
    // which is why the loop below counts the bytes as well.
    if (maxBodyBytes && stream->contentLength() > *maxBodyBytes) {
        throw refuseSize();
    }
    while (true) {
        const auto left = limit - std::chrono::milliseconds(clock.elapsed());
        if (left.count() <= 0) {
            throw TimeoutError(QStringLiteral("The response from %1 did not complete within %2 s")
                                   .arg(request.url().toDisplayString(QUrl::RemoveUserInfo), seconds(limit)));
        }
        // The wait gets what is left of the total, not a fresh silence limit: with 8 s of 10 s
        // used, it is 2 s.
        auto chunk = co_await stream->nextChunk(left);
        if (!chunk) {
            break;
        }
        // Tested before appending, so the collected body does not grow past the maximum; a body of
        // exactly that size is accepted.
        if (maxBodyBytes && whole.body.size() + chunk->size() > *maxBodyBytes) {
            throw refuseSize();
        }
        whole.body += *chunk;
    }
    co_return whole;
}

int HttpStream::status() const {
    // Once the reply is gone, this and the accessors below answer with neutral values instead of
    // touching it: 0 here, empty strings, lists and URL, and -1 for the length.
    return _reply ? _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QString HttpStream::reasonPhrase() const {
    return _reply ? _reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString() : QString();
}

QByteArray HttpStream::header(const QByteArray& name) const {
    return _reply ? _reply->rawHeader(name) : QByteArray();
}

QList<QNetworkReply::RawHeaderPair> HttpStream::rawHeaders() const {
    return _reply ? _reply->rawHeaderPairs() : QList<QNetworkReply::RawHeaderPair>();
}

qint64 HttpStream::contentLength() const {
    if (!_reply) {
        return -1;
    }
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    // An announced length of 0 is a valid header and stays distinct from -1.
    return length.isValid() ? length.toLongLong() : -1;
}

QUrl HttpStream::url() const {
    return _reply ? _reply->url() : QUrl();
}

QCoro::Task<std::optional<QByteArray>> HttpStream::nextChunk(std::chrono::milliseconds idleTimeout) {
    while (_reply) {
        // Buffered bytes go out before the finished state is looked at. A reply can finish with
        // data still unread, and testing the end first would lose that tail; a transfer error
        // therefore surfaces only after the data before it.
        if (_reply->bytesAvailable() > 0) {
            co_return _reply->read(kChunkBytes);
        }
        if (_reply->isFinished()) {
            raiseTransferFailure();
            co_return std::nullopt;
        }
        // A wake may come from a head or an end rather than data, so the loop goes round and
        // checks again.
        const bool woke = co_await waitForActivity(idleTimeout);
        if (!woke) {
            // Ends the transfer now, rather than when the owner drops the stream.
            _reply->abort();
            throw TimeoutError(QStringLiteral("No data received from %1 for %2 s")
                                   .arg(_reply->url().toDisplayString(QUrl::RemoveUserInfo), seconds(idleTimeout)));
        }
    }
    co_return std::nullopt;
}

QCoro::Task<QByteArray> HttpStream::readAll(std::chrono::milliseconds idleTimeout) {
    QByteArray body;
    for (;;) {
        // The silence limit starts anew for each chunk; fetch() is the variant with a limit on the
        // whole.
        const auto chunk = co_await nextChunk(idleTimeout);
        if (!chunk) {
            break;
        }
        body += *chunk;
    }
    co_return body;
}

QCoro::Task<bool> HttpStream::waitForActivity(std::chrono::milliseconds limit) {
    co_return co_await firstSignal(_activity.get(), &ReplyActivity::activity, limit);
}

void HttpStream::raiseTransferFailure() const {
    const QNetworkReply::NetworkError error = _reply->error();
    // Status errors (404, 500, ...) are the caller's to judge from status(); a connection the
    // peer closed early only shortens the body, which the caller's length checks catch.
    if (error == QNetworkReply::NoError || error == QNetworkReply::RemoteHostClosedError ||
        (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownServerError &&
         _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())) {
        return;
    }
    const QString text = _reply->errorString();
    // Both codes lie below the proxy range, so they must be picked out before the comparison that
    // follows; otherwise a timeout would be reported as a ConnectionError.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        throw TimeoutError(text);
    }
    // Qt numbers its connection-level errors below the proxy ones: an unknown host gives a
    // ConnectionError, while a refused proxy and higher codes become an HttpError.
    if (error < QNetworkReply::ProxyConnectionRefusedError) {
        throw ConnectionError(text);
    }
    throw HttpError(text, _reply->url().toDisplayString(QUrl::RemoveUserInfo));
}
