// The shared HTTP test server: every later test of downloads, byte ranges and time-outs leans on
// these behaviours, so they are pinned here.

#include "support/test_http_server.h"

#include "support/await.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>
#include <qcoro/qcoronetworkreply.h>

using namespace test_support;

namespace {

struct Fetched {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentRange;
};

// The request is taken by value, so the coroutine has its own copy across the suspension; the
// network manager is a reference and must outlive the task. The two-second limit is on silence,
// not on total time, and ends a stalled reply with OperationCanceledError. A failed reply is
// returned like a good one, with the error in the result.
QCoro::Task<Fetched> fetch(QNetworkAccessManager& network, QNetworkRequest request) {
    request.setTransferTimeout(2000);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    co_await reply.get();
    co_return Fetched{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                      reply->error(), reply->rawHeader("Content-Range")};
}

class TestHttpServerTest : public ::testing::Test {
protected:
    Fetched get(const QString& path, QList<std::pair<QByteArray, QByteArray>> headers = {}) {
        QNetworkRequest request(_server.url(path));
        for (const auto& [name, value] : headers) {
            request.setRawHeader(name, value);
        }
        return await(fetch(_network, request));
    }

    // Declared before the manager, so the server is destroyed after it.
    TestHttpServer _server;
    QNetworkAccessManager _network;
};

TEST_F(TestHttpServerTest, ServesBodiesAndRecordsRequests) {
    _server.serve("/hello", HttpResponse::text("hi"));
    const Fetched hello = get(QStringLiteral("/hello?x=1"), {{"User-Agent", "probe"}});
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.body, "hi");
    EXPECT_EQ(get(QStringLiteral("/missing")).status, 404);
    // The count goes by path alone: the request carried ?x=1 and is still counted under /hello.
    ASSERT_EQ(_server.requestCount("/hello"), 1);
    EXPECT_EQ(_server.requests().first().query, "x=1");
    // The header is sent as User-Agent and looked up in lower case, so the lookup must ignore
    // case.
    EXPECT_EQ(_server.requests().first().header("user-agent"), "probe");
}

TEST_F(TestHttpServerTest, AnswersByteRangesHonouringIfRange) {
    HttpResponse file;
    file.body = "0123456789";
    file.acceptRanges = true;
    file.etag = "\"v1\"";
    _server.serve("/file", file);

    // Both ends of a range are included: 2-4 is three bytes of the ten.
    const Fetched slice = get(QStringLiteral("/file"), {{"Range", "bytes=2-4"}});
    EXPECT_EQ(slice.status, 206);
    EXPECT_EQ(slice.body, "234");
    EXPECT_EQ(slice.contentRange, "bytes 2-4/10");
    // A range without a start counts from the end, here the last three bytes.
    EXPECT_EQ(get(QStringLiteral("/file"), {{"Range", "bytes=-3"}}).body, "789");
    // The If-Range tag differs from the file's, so the range is dropped and the whole file comes
    // with 200. This keeps a resumed download from joining parts of two versions.
    const Fetched changed = get(QStringLiteral("/file"), {{"Range", "bytes=2-4"}, {"If-Range", "\"v0\""}});
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "0123456789");
    // A start beyond the ten bytes cannot be met at all.
    EXPECT_EQ(get(QStringLiteral("/file"), {{"Range", "bytes=20-30"}}).status, 416);
}

TEST_F(TestHttpServerTest, CutsBodiesShortAndStalls) {
    HttpResponse cut = HttpResponse::text(QByteArray(1000, 'x'));
    // The response stops after 10 of 1000 bytes, which the client must report as an error and not
    // as a short success.
    cut.sendBodyBytes = 10;
    _server.serve("/cut", cut);
    EXPECT_NE(get(QStringLiteral("/cut")).error, QNetworkReply::NoError);

    HttpResponse stall = HttpResponse::text(QByteArray(1000, 'x'));
    stall.sendBodyBytes = 10;
    stall.hangAfterBody = true;
    _server.serve("/stall", stall);
    EXPECT_EQ(get(QStringLiteral("/stall")).error, QNetworkReply::OperationCanceledError)
        << "the client's transfer time-out ends a silent body";

    // Three chunks of 100 bytes, 20 ms apart, stay far below the transfer limit, so a slow body
    // arrives whole.
    HttpResponse slow = HttpResponse::text(QByteArray(300, 'y'));
    slow.chunkSize = 100;
    slow.chunkDelayMs = 20;
    _server.serve("/slow", slow);
    EXPECT_EQ(get(QStringLiteral("/slow")).body, QByteArray(300, 'y'));
}

}  // namespace
