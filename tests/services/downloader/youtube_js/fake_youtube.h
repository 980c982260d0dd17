#pragma once

// A local stand-in for YouTube's client API on 127.0.0.1 (HTTPS with the tests' own certificate
// authority), answering player requests with answers made by player_response_fixture.h, and the
// settings that point the YouTube.js resolver at it.

#include "player_response_fixture.h"

#include "services/downloader/youtube_js/youtube_js_fallback_service.h"

#include "support/test_http_server.h"
#include "support/test_tls.h"

#include <QMutex>

#include <functional>

namespace youtube_js_test {

// The script the build made, in the build tree's data folder.
inline QString scriptAsset() {
    return QStringLiteral(TAVRANE_BINARY_DIR "/data/assets/runtime/tavrane_youtubejs_bridge.js");
}

class FakeYoutube {
public:
    using Answer = std::function<test_support::HttpResponse(const std::string& videoId)>;

    FakeYoutube() {
        server.route("/youtubei/v1/player", [this](const test_support::HttpRequest& request) {
            const Json body = Json::parse(request.body.toStdString(), nullptr, false);
            const std::string videoId = body.is_object() ? body.value("videoId", std::string()) : std::string();
            Answer answer;
            {
                QMutexLocker locked(&_lock);
                answer = _answer;
            }
            return answer ? answer(videoId)
                          : test_support::HttpResponse::json(
                                QByteArray::fromStdString(playerResponse(videoId, origin().toStdString()).dump()));
        });
    }

    QString webHost() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }
    QString origin() const { return QStringLiteral("https://") + webHost(); }
    int playerRequests() const { return server.requestCount("/youtubei/v1/player"); }

    // Answers player requests another way from now on.
    void answerWith(Answer answer) {
        QMutexLocker locked(&_lock);
        _answer = std::move(answer);
    }

    YoutubeJsFallbackSettings settings() const {
        YoutubeJsFallbackSettings settings;
        settings.endpoints.webHost = webHost();
        settings.scriptPath = scriptAsset();
        settings.extraAuthorities = test_support::TestCertificates::instance().trusted();
        return settings;
    }

    test_support::TestHttpServer server{test_support::TestCertificates::instance().server};

private:
    QMutex _lock;
    Answer _answer;
};

}  // namespace youtube_js_test
