// The script's HTTP channel: what may leave, what is passed on, and the bounds of every request,
// against a local HTTPS server whose certificate authority only these tests trust.
#include "tunnel_proxy.h"

#include "services/downloader/youtube_js/youtube_js_http_channel.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/network/windows_system_proxy_service.h"
#include "shared/utils/app_errors.h"

#include "support/await.h"
#include "support/test_http_server.h"
#include "support/test_tls.h"

#include "jarvel/js_future.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using jarvel::HostValue;
using test_support::HttpRequest;
using test_support::HttpResponse;
using test_support::TestCertificates;
using test_support::TestHttpServer;
using namespace std::chrono_literals;

HostValue message(std::initializer_list<std::pair<HostValue, HostValue>> entries) {
    return HostValue::map(jarvel::HostMap(entries));
}

// The message's answer, or its failure thrown.
HostValue answered(const HostValue& future) {
    auto deferred = *future.get<jarvel::JsFuturePtr>();
    return test_support::await(
        [](jarvel::JsFuturePtr waited) -> QCoro::Task<HostValue> { co_return co_await waited->settled(); }(deferred));
}

// The text of the failure a message's answer carries.
QString failureOf(const HostValue& future) {
    try {
        answered(future);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no failure");
}

class HttpChannel : public ::testing::Test {
protected:
    HttpChannel() { endpoints.webHost = QStringLiteral("127.0.0.1:%1").arg(server.port()); }

    QString link(const QString& path) const { return QStringLiteral("https://%1%2").arg(endpoints.webHost, path); }

    std::shared_ptr<YoutubeJsHttpClient> client(YoutubeJsHttpLimits limits = {}) {
        return std::make_shared<YoutubeJsHttpClient>(std::nullopt, TestCertificates::instance().trusted(), limits);
    }

    HostValue send(const HostValue& request, std::shared_ptr<YoutubeJsHttpClient> with = nullptr) {
        return YoutubeJsHttpChannel::handleMessage(request, with ? with : client(), endpoints);
    }

    TestHttpServer server{TestCertificates::instance().server};
    YoutubeEndpoints endpoints;
};

TEST_F(HttpChannel, OnlyHttpsGetAndPostToTheClientApiLeave) {
    const QString blockedRequest = QStringLiteral("Blocked an unexpected YouTube.js request.");
    const QString blockedMethod = QStringLiteral("Blocked an unexpected YouTube.js HTTP method.");
    const struct {
        QString url;
        const char* method;
        QString refusal;  // empty: allowed
    } cases[] = {
        {link(QStringLiteral("/youtubei/v1/player")), "post", {}},
        {link(QStringLiteral("/youtubei/v1/next?x=1")), nullptr, {}},
        {link(QStringLiteral("/youtubei")), "GET", blockedRequest},
        // Sent with the dot segments resolved, these would leave the client API.
        {link(QStringLiteral("/youtubei/../watch")), "GET", blockedRequest},
        {link(QStringLiteral("/youtubei/v1/../../api/timedtext")), "GET", blockedRequest},
        {link(QStringLiteral("/youtubei/%2E%2E/watch")), "GET", blockedRequest},
        {link(QStringLiteral("/youtubei/v1/./player")), "GET", blockedRequest},
        {link(QStringLiteral("/api/timedtext")), "GET", blockedRequest},
        {link(QStringLiteral("/youtubei/v1/player")).replace(QStringLiteral("https:"), QStringLiteral("http:")), "GET",
         blockedRequest},
        {QStringLiteral("https://127.0.0.1/youtubei/v1/player"), "GET", blockedRequest},
        {QStringLiteral("https://www.youtube.com/youtubei/v1/player"), "GET", blockedRequest},
        {QStringLiteral("not a link"), "GET", blockedRequest},
        {link(QStringLiteral("/youtubei/v1/player")), "PUT", blockedMethod},
        {link(QStringLiteral("/youtubei/v1/player")), "DELETE", blockedMethod},
    };
    for (const auto& testCase : cases) {
        jarvel::HostMap entries{{"url", testCase.url}};
        if (testCase.method) {
            entries.emplace_back("method", testCase.method);
        }
        try {
            const auto request = YoutubeJsHttpChannel::readRequest(HostValue::map(entries), endpoints, {});
            EXPECT_TRUE(testCase.refusal.isEmpty()) << testCase.url.toStdString();
            EXPECT_EQ(request.method,
                      testCase.method && QByteArray(testCase.method).toUpper() == "POST" ? "POST" : "GET");
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), testCase.refusal) << testCase.url.toStdString();
        }
    }
    for (const HostValue& malformed :
         {HostValue(42), HostValue(QStringLiteral("[1]")), HostValue(QStringLiteral("{bad"))}) {
        EXPECT_THROW(YoutubeJsHttpChannel::readRequest(malformed, endpoints, {}), FormatError);
    }
    const auto fromText = YoutubeJsHttpChannel::readRequest(
        HostValue(QStringLiteral("{\"url\": \"%1\"}").arg(link(QStringLiteral("/youtubei/v1/x")))), endpoints, {});
    EXPECT_EQ(fromText.url.path(), QStringLiteral("/youtubei/v1/x"));
    EXPECT_EQ(failureOf(send(HostValue(1))), QStringLiteral("Invalid YouTube.js HTTP request."));
}

TEST_F(HttpChannel, RequestBodiesAreBoundedByTheirUtf8Length) {
    const YoutubeJsHttpLimits limits;
    const QString exact = QString(limits.requestBodyBytes - 2, QLatin1Char('a')) + QStringLiteral("\u00e9");
    const auto request = YoutubeJsHttpChannel::readRequest(
        message({{"url", link(QStringLiteral("/youtubei/v1/player"))}, {"method", "POST"}, {"body", exact}}), endpoints,
        limits);
    EXPECT_EQ(request.body->size(), limits.requestBodyBytes);
    try {
        YoutubeJsHttpChannel::readRequest(message({{"url", link(QStringLiteral("/youtubei/v1/player"))},
                                                   {"method", "POST"},
                                                   {"body", exact + QLatin1Char('b')}}),
                                          endpoints, limits);
        ADD_FAILURE() << "an oversized body was let through";
    } catch (const StateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Blocked an oversized YouTube.js request."));
    }
}

TEST_F(HttpChannel, OnlyAllowedHeadersAreSentAndTextBodiesDeclareUtf8) {
    server.route("/youtubei/v1/player", [](const HttpRequest&) {
        HttpResponse response = HttpResponse::json("{\"ok\":true}");
        response.headers.emplaceBack("X-Repeated", "one  ");
        response.headers.emplaceBack("x-repeated", "two");
        return response;
    });
    const HostValue answer =
        answered(send(message({{"url", link(QStringLiteral("/youtubei/v1/player?prettyPrint=false"))},
                               {"method", "post"},
                               {"body", "{\"videoId\":\"x\"}"},
                               {"headers", message({{"  User-Agent ", "ua/1"},
                                                    {"Cookie", "SID=secret"},
                                                    {"authorization", "Bearer secret"},
                                                    {"X-YouTube-Client-Name", "5"},
                                                    {"x-youtube-client-name", "7"},
                                                    {"content-type", "application/json"}})}})));
    ASSERT_EQ(server.requests().size(), 1);
    const HttpRequest sent = server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "{\"videoId\":\"x\"}");
    EXPECT_EQ(sent.header("user-agent"), "ua/1");
    EXPECT_EQ(sent.header("x-youtube-client-name"), "7");
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_FALSE(sent.headers.contains("cookie"));
    EXPECT_FALSE(sent.headers.contains("authorization"));

    EXPECT_EQ(answer[QStringLiteral("status")].toText(), QStringLiteral("200"));
    EXPECT_EQ(answer[QStringLiteral("statusText")].toText(), QStringLiteral("OK"));
    EXPECT_EQ(answer[QStringLiteral("url")].toText(), link(QStringLiteral("/youtubei/v1/player?prettyPrint=false")));
    // The HTTP client hands over a repeated header as one, its values joined.
    EXPECT_EQ(answer[QStringLiteral("headers")][QStringLiteral("x-repeated")].toText(), QStringLiteral("one, two"));
    EXPECT_EQ(answer[QStringLiteral("headers")][QStringLiteral("content-type")].toText(),
              QStringLiteral("application/json"));
    EXPECT_EQ(QByteArray::fromBase64(answer[QStringLiteral("bodyBase64")].toText().toLatin1()), "{\"ok\":true}");

    const struct {
        const char* given;  // nullptr: none
        const char* sent;
    } types[] = {{nullptr, "text/plain; charset=utf-8"},
                 {"text/xml", "text/xml; charset=utf-8"},
                 {"application/atom+xml", "application/atom+xml; charset=utf-8"},
                 {"text/plain; charset=latin1", "text/plain; charset=latin1"},
                 {"application/x-protobuf", "application/x-protobuf"}};
    for (const auto& type : types) {
        jarvel::HostMap headers;
        if (type.given) {
            headers.emplace_back("Content-Type", type.given);
        }
        const auto request = YoutubeJsHttpChannel::readRequest(message({{"url", link(QStringLiteral("/youtubei/v1/x"))},
                                                                        {"method", "POST"},
                                                                        {"body", "b"},
                                                                        {"headers", HostValue::map(headers)}}),
                                                               endpoints, {});
        EXPECT_EQ(request.headers.last(), std::make_pair(QByteArray("content-type"), QByteArray(type.sent)));
    }
}

TEST_F(HttpChannel, ACookieAnAnswerSetsIsNeverSentBack) {
    server.route("/youtubei/v1/visitor", [](const HttpRequest&) {
        HttpResponse response = HttpResponse::json("{}");
        response.headers.emplaceBack("Set-Cookie", "VISITOR_INFO1_LIVE=abc; Path=/; Secure");
        return response;
    });
    server.serve("/youtubei/v1/player", HttpResponse::json("{}"));
    const auto resolution = client();
    answered(send(message({{"url", link(QStringLiteral("/youtubei/v1/visitor"))}}), resolution));
    answered(send(message({{"url", link(QStringLiteral("/youtubei/v1/player"))}}), resolution));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_FALSE(server.requests().last().headers.contains("cookie"));
}

TEST_F(HttpChannel, AHeaderValueWithALineBreakBlocksTheRequest) {
    for (const char* value : {"ua/1\r\nx-injected: 1", "ua/1\nx-injected: 1", "ua/1\r"}) {
        try {
            YoutubeJsHttpChannel::readRequest(message({{"url", link(QStringLiteral("/youtubei/v1/player"))},
                                                       {"headers", message({{"user-agent", value}})}}),
                                              endpoints, {});
            ADD_FAILURE() << "a header with a line break was let through: " << value;
        } catch (const StateError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Blocked a YouTube.js request header with a line break."));
        }
    }
    // A dropped header is never looked at.
    EXPECT_NO_THROW(YoutubeJsHttpChannel::readRequest(
        message({{"url", link(QStringLiteral("/youtubei/v1/player"))}, {"headers", message({{"cookie", "a\r\nb"}})}}),
        endpoints, {}));
}

TEST_F(HttpChannel, RedirectsAndErrorStatusesComeBackAsAnswers) {
    HttpResponse moved = HttpResponse::withStatus(302);
    moved.headers.emplaceBack("Location", link(QStringLiteral("/elsewhere")).toUtf8());
    server.serve("/youtubei/v1/moved", moved);
    server.serve("/youtubei/v1/missing", HttpResponse::withStatus(404));
    const HostValue redirect = answered(send(message({{"url", link(QStringLiteral("/youtubei/v1/moved"))}})));
    EXPECT_EQ(redirect[QStringLiteral("status")].toText(), QStringLiteral("302"));
    EXPECT_EQ(redirect[QStringLiteral("headers")][QStringLiteral("location")].toText(),
              link(QStringLiteral("/elsewhere")));
    EXPECT_EQ(server.requestCount("/elsewhere"), 0);
    EXPECT_EQ(answered(send(message({{"url", link(QStringLiteral("/youtubei/v1/missing"))}})))[QStringLiteral("status")]
                  .toText(),
              QStringLiteral("404"));
}

TEST_F(HttpChannel, OversizedResponsesAreCutOff) {
    const YoutubeJsHttpLimits limits;
    const QByteArray tooLarge(limits.responseBodyBytes + 1, 'x');
    HttpResponse declared = HttpResponse::text(tooLarge);
    server.serve("/youtubei/v1/declared", declared);
    HttpResponse streamed = HttpResponse::text(tooLarge);
    streamed.omitContentLength = true;
    server.serve("/youtubei/v1/streamed", streamed);
    server.serve("/youtubei/v1/exact", HttpResponse::text(QByteArray(limits.responseBodyBytes, 'x')));
    const QString refused = QStringLiteral("Blocked an oversized YouTube.js response.");
    EXPECT_EQ(failureOf(send(message({{"url", link(QStringLiteral("/youtubei/v1/declared"))}}))), refused);
    EXPECT_EQ(failureOf(send(message({{"url", link(QStringLiteral("/youtubei/v1/streamed"))}}))), refused);
    const HostValue exact = answered(send(message({{"url", link(QStringLiteral("/youtubei/v1/exact"))}})));
    EXPECT_EQ(QByteArray::fromBase64(exact[QStringLiteral("bodyBase64")].toText().toLatin1()).size(),
              limits.responseBodyBytes);
}

TEST_F(HttpChannel, ASilentPeerTimesOutAndAnUntrustedOneIsRefused) {
    HttpResponse silent = HttpResponse::text("late");
    silent.delayBeforeHeadMs = 600'000;  // silent for as long as the test runs
    server.serve("/youtubei/v1/slow", silent);
    YoutubeJsHttpLimits quick;
    quick.headTimeout = 300ms;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(failureOf(send(message({{"url", link(QStringLiteral("/youtubei/v1/slow"))}}), client(quick)))
                    .startsWith(QStringLiteral("No response")));
    // Ended by its own short limit, not by a longer one further down.
    EXPECT_LT(clock.elapsed(), test_support::patient(2500ms).count());

    TestHttpServer stranger{TestCertificates::instance().stranger};
    stranger.serve("/youtubei/v1/player", HttpResponse::json("{}"));
    YoutubeEndpoints strangerEndpoints;
    strangerEndpoints.webHost = QStringLiteral("127.0.0.1:%1").arg(stranger.port());
    const HostValue refused = YoutubeJsHttpChannel::handleMessage(
        message({{"url", QStringLiteral("https://%1/youtubei/v1/player").arg(strangerEndpoints.webHost)}}), client(),
        strangerEndpoints);
    EXPECT_NE(failureOf(refused), QStringLiteral("no failure"));
    EXPECT_EQ(stranger.requestCount("/youtubei/v1/player"), 0);
}

TEST_F(HttpChannel, AConnectionNeverMadeIsGivenUpAtTheConnectTime) {
    QTcpServer mute;  // takes the connection, never answers the TLS handshake
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    YoutubeEndpoints muteEndpoints;
    muteEndpoints.webHost = QStringLiteral("127.0.0.1:%1").arg(mute.serverPort());
    YoutubeJsHttpLimits limits;
    limits.connectTimeout = 300ms;
    limits.headTimeout = 30s;
    const QString failure = failureOf(YoutubeJsHttpChannel::handleMessage(
        message({{"url", QStringLiteral("https://%1/youtubei/v1/player").arg(muteEndpoints.webHost)}}), client(limits),
        muteEndpoints));
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Could not connect to "))) << failure.toStdString();

    // Once the connection stands, only the head's time counts.
    HttpResponse slow = HttpResponse::text("late");
    slow.delayBeforeHeadMs = 1000;
    server.serve("/youtubei/v1/slow", slow);
    const HostValue late =
        answered(send(message({{"url", link(QStringLiteral("/youtubei/v1/slow"))}}), client(limits)));
    EXPECT_EQ(late[QStringLiteral("status")].toText(), QStringLiteral("200"));
}

TEST_F(HttpChannel, TheChannelServesOnlyWhileAResolutionRuns) {
    const QString inactive = QStringLiteral("YouTube.js HTTP bridge is not active.");
    const HostValue request = message({{"url", link(QStringLiteral("/youtubei/v1/player"))}});
    EXPECT_EQ(failureOf(YoutubeJsHttpChannel::handleMessage(request, nullptr, endpoints)), inactive);

    HttpResponse slow = HttpResponse::text("late");
    slow.delayBeforeHeadMs = 2000;
    server.serve("/youtubei/v1/player", slow);
    const auto open = client();
    const HostValue underWay = send(request, open);
    QTimer::singleShot(100, [open] { open->close(); });
    EXPECT_NE(failureOf(underWay), QStringLiteral("no failure"));
    EXPECT_EQ(failureOf(send(request, open)), inactive);
}

TEST_F(HttpChannel, AtMostTwoConnectionsToAHostAtATime) {
    // Each answer comes this long after its request: the second request arrives well within it,
    // however slowly a busy machine sends it, and the third only once an answer has freed a
    // connection.
    const int answerAfterMs = int(test_support::patient(1s).count());
    QMutex lock;
    QList<qint64> arrivals;
    QElapsedTimer clock;
    clock.start();
    server.route("/youtubei/v1/player", [&](const HttpRequest&) {
        QMutexLocker locked(&lock);
        arrivals << clock.elapsed();
        HttpResponse response = HttpResponse::json("{}");
        response.delayBeforeHeadMs = answerAfterMs;
        return response;
    });
    const auto shared = client();
    QList<HostValue> pending;
    for (int index = 0; index < 3; ++index) {
        pending << send(message({{"url", link(QStringLiteral("/youtubei/v1/player"))}}), shared);
    }
    for (const HostValue& future : pending) {
        answered(future);
    }
    QMutexLocker locked(&lock);
    ASSERT_EQ(arrivals.size(), 3);
    std::sort(arrivals.begin(), arrivals.end());
    EXPECT_LT(arrivals[1] - arrivals[0], answerAfterMs * 3 / 4) << "the second request waited for the first answer";
    // A coarse timer may fire up to 5% early.
    EXPECT_GE(arrivals[2] - arrivals[0], answerAfterMs * 95 / 100) << "a third connection was opened";
}

TEST_F(HttpChannel, RequestsTunnelThroughAProxyThatAsksForCredentials) {
    youtube_js_test::TunnelProxy proxy("us@er:p:ss");
    server.serve("/youtubei/v1/player", HttpResponse::json("{\"through\": \"proxy\"}"));
    const WindowsSystemProxyService direct([] { return std::optional<SystemProxySettings>(); });
    const auto viaProxy = test_support::await(YoutubeJsHttpChannel::createClient(
        QStringLiteral("http://us%40er:p%3Ass@127.0.0.1:%1").arg(proxy.port()), direct, endpoints,
        TestCertificates::instance().trusted(), YoutubeJsHttpLimits()));
    const HostValue answer = answered(send(message({{"url", link(QStringLiteral("/youtubei/v1/player"))}}), viaProxy));
    EXPECT_EQ(QByteArray::fromBase64(answer[QStringLiteral("bodyBase64")].toText().toLatin1()),
              "{\"through\": \"proxy\"}");
    EXPECT_EQ(proxy.tunnels(), 1);
    EXPECT_EQ(proxy.refused(), 1) << "the first attempt goes without credentials, the proxy asks for them";
    EXPECT_EQ(server.requestCount("/youtubei/v1/player"), 1);
}

TEST(YoutubeJsProxy, TheSettingsOrTheSystemNameAnHttpProxy) {
    const QString invalid = QStringLiteral("The configured proxy is invalid for the YouTube.js fallback.");
    const QString socks = QStringLiteral(
        "The YouTube.js fallback supports HTTP proxies or a system VPN; the selected SOCKS proxy is only available to "
        "yt-dlp.");
    const WindowsSystemProxyService direct([] { return std::optional<SystemProxySettings>(); });
    const WindowsSystemProxyService system([] {
        return std::optional<SystemProxySettings>(SystemProxySettings{QStringLiteral("https=10.0.0.9:8080"), {}});
    });
    const struct {
        QString setting;
        const WindowsSystemProxyService* system;
        QString host;  // empty: no proxy of its own
        int port;
        QString user;
        QString password;
        QString refusal;
    } cases[] = {
        {{}, &direct, {}, 0, {}, {}, {}},
        {QStringLiteral("  127.0.0.1:3128 "), &direct, QStringLiteral("127.0.0.1"), 3128, {}, {}, {}},
        {QStringLiteral("https://proxy.example:443"), &direct, QStringLiteral("proxy.example"), 443, {}, {}, {}},
        {QStringLiteral("http://us%40er:p%3Ass@127.0.0.1:3128"),
         &direct,
         QStringLiteral("127.0.0.1"),
         3128,
         QStringLiteral("us@er"),
         QStringLiteral("p:ss"),
         {}},
        {QStringLiteral("http://solo@127.0.0.1:3128"),
         &direct,
         QStringLiteral("127.0.0.1"),
         3128,
         QStringLiteral("solo"),
         {},
         {}},
        {{}, &system, QStringLiteral("10.0.0.9"), 8080, {}, {}, {}},
        {QStringLiteral("127.0.0.1"), &system, {}, 0, {}, {}, invalid},
        {QStringLiteral("http://"), &direct, {}, 0, {}, {}, invalid},
        {QStringLiteral("socks5://127.0.0.1:1080"), &direct, {}, 0, {}, {}, socks},
        {QStringLiteral("socks5://127.0.0.1"), &direct, {}, 0, {}, {}, invalid},
    };
    for (const auto& testCase : cases) {
        try {
            const auto made = test_support::await(YoutubeJsHttpChannel::createClient(
                testCase.setting, *testCase.system, YoutubeEndpoints(), {}, YoutubeJsHttpLimits()));
            EXPECT_TRUE(testCase.refusal.isEmpty()) << testCase.setting.toStdString();
            const QNetworkProxy proxy = made->proxy();
            if (testCase.host.isEmpty()) {
                EXPECT_EQ(proxy.type(), QNetworkProxy::DefaultProxy) << testCase.setting.toStdString();
                continue;
            }
            EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
            EXPECT_EQ(proxy.hostName(), testCase.host);
            EXPECT_EQ(proxy.port(), testCase.port);
            EXPECT_EQ(proxy.user(), testCase.user);
            EXPECT_EQ(proxy.password(), testCase.password);
        } catch (const YoutubeJsFallbackException& error) {
            EXPECT_EQ(error.message(), testCase.refusal) << testCase.setting.toStdString();
        }
    }
}

}  // namespace
