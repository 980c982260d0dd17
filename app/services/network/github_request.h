#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

namespace GitHubRequest {

// A request to the GitHub REST API (or to a release asset) with the headers GitHub asks for:
// its JSON media type, the pinned API version and the caller's User-Agent.
QNetworkRequest make(const QUrl& url, const QByteArray& userAgent);

// GETs a GitHub API document, which must arrive whole within `limit` and be a JSON object. A
// status other than 200 fails with the HttpError `statusFailure(status)`; a body that is not a
// JSON object with a FormatError.
QCoro::Task<nlohmann::ordered_json> fetchObject(QUrl url, QByteArray userAgent, std::chrono::milliseconds limit,
                                                std::function<QString(int status)> statusFailure);

// What the user is told when a request to GitHub came to nothing for the network: no connection
// (refused, unknown host, broken off), no answer in time, or an answer other than the one asked
// for. None for a failure of anything else, which its caller words itself.
std::optional<QString> unreachableText(const std::exception_ptr& failure);

// `base` with `path` appended (base "https://host/api" + "/repos/x" -> "https://host/api/repos/x").
QUrl endpoint(const QUrl& base, const QString& path);

}  // namespace GitHubRequest
