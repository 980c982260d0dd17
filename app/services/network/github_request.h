#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

namespace GitHubRequest {

// A request to the GitHub REST API (or to a release asset) with the headers GitHub asks for:
// its JSON media type, the pinned API version and the caller's User-Agent.
QNetworkRequest make(const QUrl& url, const QByteArray& userAgent);

// `base` with `path` appended (base "https://host/api" + "/repos/x" -> "https://host/api/repos/x").
QUrl endpoint(const QUrl& base, const QString& path);

}  // namespace GitHubRequest
