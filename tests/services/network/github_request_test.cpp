#include "services/network/github_request.h"

#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

namespace {

using namespace test_support;

using namespace std::chrono_literals;

QString noStatusText(int) {
    return QStringLiteral("unexpected status");
}

// The release feed is a peer's answer: an object comes back as it is, anything else, and a
// document nested past any sane depth (which the copies after parsing would recurse through),
// is refused as an invalid release document.
TEST(GitHubRequestTest, OnlyAPlainObjectIsAccepted) {
    TestHttpServer server;
    const struct {
        const char* path;
        QByteArray body;
        bool accepted;
    } cases[] = {
        {"/object", R"({"tag_name":"v1.2.4","assets":[{"name":"a"}]})", true},
        {"/array", "[1,2]", false},
        {"/broken", "{\"tag_name\":", false},
        {"/deep", "{\"a\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}", false},
    };
    for (const auto& testCase : cases) {
        HttpResponse response;
        response.body = testCase.body;
        server.serve(testCase.path, response);
        const QUrl url = server.url(QString::fromLatin1(testCase.path));
        if (testCase.accepted) {
            const auto body = await(GitHubRequest::fetchObject(url, "Tavrane-test", 10s, noStatusText));
            EXPECT_EQ(body.at("tag_name").get<std::string>(), "v1.2.4") << testCase.path;
        } else {
            EXPECT_THROW(await(GitHubRequest::fetchObject(url, "Tavrane-test", 10s, noStatusText)), FormatError)
                << testCase.path;
        }
    }
}

}  // namespace
