/*
 * Builds GitHub requests, fetches a JSON object over HttpStream and words network failures for the
 * user. In fetchObject, transport exceptions pass straight through, then the status is judged,
 * then the shape of the body; a caller can hand what it caught to unreachableText.
 */
#include "services/network/github_request.h"

#include "services/network/http_stream.h"
#include "services/network/network_failure.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/bounded_json.h"

#include <QNetworkAccessManager>

namespace GitHubRequest {

QNetworkRequest make(const QUrl& url, const QByteArray& userAgent) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/vnd.github+json");
    request.setRawHeader("X-GitHub-Api-Version", "2022-11-28");
    request.setRawHeader("User-Agent", userAgent);
    return request;
}

QCoro::Task<nlohmann::ordered_json> fetchObject(QUrl url, QByteArray userAgent, std::chrono::milliseconds limit,
                                                std::function<QString(int status)> statusFailure) {
    // The client lives in the coroutine frame and so outlasts the awaited transfer. The URL and
    // user agent are taken by value for the same reason: a caller's temporaries may be gone after
    // a suspension.
    QNetworkAccessManager client;
    const HttpStream::Whole response = co_await HttpStream::fetch(client, make(url, userAgent), limit);
    if (response.status != 200) {
        throw HttpError(statusFailure(response.status));
    }
    // A release document is a peer's answer: one nested past any sane depth is refused unread.
    const auto body = BoundedJson::parseOrDiscarded<nlohmann::ordered_json>(response.body);
    // Arrays, plain values and nlohmann's discarded value all fail this one test.
    if (!body.is_object()) {
        throw FormatError(QStringLiteral("GitHub returned an invalid release document"));
    }
    co_return body;
}

std::optional<QString> unreachableText(const std::exception_ptr& failure) {
    if (!NetworkFailure::isUnreachable(failure)) {
        return std::nullopt;
    }
    return QStringLiteral("Could not reach GitHub. Check the connection and try again.");
}

QUrl endpoint(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString basePath = url.path();
    // The appended path brings its own leading slash, so those ending the base are dropped:
    // "/api/" and "/repos/x" give "/api/repos/x", not "/api//repos/x".
    while (basePath.endsWith(QLatin1Char('/'))) {
        basePath.chop(1);
    }
    url.setPath(basePath + path);
    return url;
}

}  // namespace GitHubRequest
