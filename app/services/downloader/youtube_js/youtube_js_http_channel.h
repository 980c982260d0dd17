#pragma once

#include "services/downloader/youtube_js/youtube_endpoints.h"
#include "services/downloader/youtube_js/youtube_js_http_client.h"

#include "jarvel/host_value.h"

#include <QString>
#include <QStringList>

#include <memory>

#include <qcoro/qcorotask.h>

class WindowsSystemProxyService;

// The host side of the script's "TavraneYoutubeHttp" channel: only HTTPS GET and POST requests to
// YouTube's internal client API leave, with a fixed set of headers and bounded bodies, and the
// answer comes back in a form a script can read.
namespace YoutubeJsHttpChannel {

inline constexpr const char* kChannelName = "TavraneYoutubeHttp";

// The header names a script may set; all others are dropped.
const QStringList& allowedRequestHeaders();

// The request a script's message asks for, checked. Throws FormatError "Invalid YouTube.js HTTP
// request." for a message that is no object, StateError for a link, method or body that may not
// leave.
YoutubeJsHttpExchange::Request readRequest(const jarvel::HostValue& message, const YoutubeEndpoints& endpoints,
                                           const YoutubeJsHttpLimits& limits);

// The channel's answer to one message: a deferred value that settles with {status, statusText,
// url, headers, bodyBase64} or fails (a missing client fails with "YouTube.js HTTP bridge is not
// active.").
jarvel::HostValue handleMessage(const jarvel::HostValue& message, std::shared_ptr<YoutubeJsHttpClient> client,
                                const YoutubeEndpoints& endpoints);

// The client of one resolution: the settings' proxy, else the system proxy for the client API,
// else the platform's default. Throws YoutubeJsFallbackException for a proxy it cannot use.
QCoro::Task<std::shared_ptr<YoutubeJsHttpClient>> createClient(QString settingsProxy,
                                                               const WindowsSystemProxyService& systemProxy,
                                                               YoutubeEndpoints endpoints,
                                                               QList<QSslCertificate> extraAuthorities,
                                                               YoutubeJsHttpLimits limits);

}  // namespace YoutubeJsHttpChannel
