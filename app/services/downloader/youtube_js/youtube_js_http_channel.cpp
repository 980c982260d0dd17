/*
 * Checks the HTTP requests a script asks for, passes them to the client and turns the outcome into
 * values the script can read. handleMessage makes a future, has readRequest turn the message into
 * a checked request, and starts a coroutine that sends it and settles the future. A failure in
 * checking or in sending reaches the script through that same future, not as an exception out of
 * handleMessage. createClient stands apart from this path: it settles which proxy applies and
 * builds the kind of client that handleMessage works with.
 */
#include "services/downloader/youtube_js/youtube_js_http_channel.h"

#include "services/downloader/youtube_js_exceptions.h"
#include "services/network/windows_system_proxy_service.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/bounded_json.h"

#include "jarvel/js_future.h"

namespace YoutubeJsHttpChannel {

namespace {

using jarvel::HostValue;

// A null link becomes an empty string and so fails the validity check in readRequest; a null
// header value is kept as an empty one.
QString textOf(const HostValue& value) {
    return value.isNull() ? QString() : value.toText();
}

// A map passes through as it is, while text has to parse to a JSON object. The text "[1]", broken
// JSON and a plain number all end in the same FormatError.
HostValue decodedMessage(const HostValue& message) {
    if (message.is<jarvel::HostMapPtr>()) {
        return message;
    }
    if (const QString* text = message.get<QString>()) {
        const auto decoded = BoundedJson::parseOrDiscarded<nlohmann::ordered_json>(text->toUtf8());
        if (!decoded.is_discarded() && decoded.is_object()) {
            return HostValue::fromJson(decoded);
        }
    }
    throw FormatError(QStringLiteral("Invalid YouTube.js HTTP request."));
}

// The request goes out with its path's dot segments resolved ("/youtubei/../watch" is sent as
// "/watch"), so the path is judged as sent, and one that has such segments at all is refused.
bool isClientApiPath(const QUrl& url) {
    // Decoding first means an encoded dot or slash is judged as the character it stands for:
    // "/youtubei/%2e%2e/watch" splits into "", "youtubei", ".." and "watch", and is refused at the
    // third part.
    const QString path = url.path(QUrl::FullyDecoded);
    for (const QStringView segment : QStringView(path).split(QLatin1Char('/'))) {
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            return false;
        }
    }
    const QString sent = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded);
    // The slash after the name is part of the prefix, so neither "/youtubei" alone nor
    // "/youtubeix/v1" passes.
    return path.startsWith(QLatin1String("/youtubei/")) && sent.startsWith(QLatin1String("/youtubei/"));
}

// Text and XML bodies are declared as UTF-8 unless the script named a character set.
QByteArray declaredContentType(const std::optional<QByteArray>& given) {
    if (!given) {
        return QByteArrayLiteral("text/plain; charset=utf-8");
    }
    const QByteArray lower = given->toLower();
    // The type is judged on a lower-case copy without its parameters, but the addition goes onto
    // the value as given: "Application/Atom+XML" becomes "Application/Atom+XML; charset=utf-8",
    // while "application/json" stays as it is.
    const QByteArray mediaType = lower.split(';').first().trimmed();
    const bool textual = mediaType.startsWith("text/") || mediaType.endsWith("/xml") || mediaType.endsWith("+xml");
    if (textual && !lower.contains("charset=")) {
        return *given + "; charset=utf-8";
    }
    return *given;
}

// Nobody awaits this coroutine, so it takes its arguments by value: the shared pointer keeps the
// client alive until the answer is in. For the same reason it catches everything, since an
// exception that left it would reach no one and the future would stay unsettled.
QCoro::Task<> answer(jarvel::JsFuturePtr future, std::shared_ptr<YoutubeJsHttpClient> client,
                     YoutubeJsHttpExchange::Request request) {
    try {
        // The link is taken before the request is moved into send. As the client follows no
        // redirects, the link asked for is also the one that answered.
        const QString link = request.url.toString(QUrl::FullyEncoded);
        const YoutubeJsHttpExchange::Response response = co_await client->send(std::move(request));
        jarvel::HostMap headers;
        for (const auto& [name, value] : response.headers) {
            headers.emplace_back(QString::fromLatin1(name), QString::fromLatin1(value));
        }
        // The body may hold arbitrary bytes, which a text value could not carry unchanged; Base64
        // turns each 3 bytes into 4 plain characters.
        future->complete(HostValue::map({{"status", response.status},
                                         {"statusText", response.statusText},
                                         {"url", link},
                                         {"headers", HostValue::map(std::move(headers))},
                                         {"bodyBase64", QString::fromLatin1(response.body.toBase64())}}));
    } catch (...) {
        future->fail(jarvel::failureValue(std::current_exception()));
    }
}

}  // namespace

// Entries must be in lower case, because readRequest lowers a script's header name before looking
// it up here; an entry with a capital would never match.
const QStringList& allowedRequestHeaders() {
    static const QStringList names{
        QStringLiteral("accept"),
        QStringLiteral("accept-language"),
        QStringLiteral("content-type"),
        QStringLiteral("origin"),
        QStringLiteral("referer"),
        QStringLiteral("user-agent"),
        QStringLiteral("x-goog-api-format-version"),
        QStringLiteral("x-goog-visitor-id"),
        QStringLiteral("x-origin"),
        QStringLiteral("x-youtube-bootstrap-logged-in"),
        QStringLiteral("x-youtube-client-name"),
        QStringLiteral("x-youtube-client-version"),
        QStringLiteral("x-youtube-utc-offset"),
    };
    return names;
}

YoutubeJsHttpExchange::Request readRequest(const HostValue& message, const YoutubeEndpoints& endpoints,
                                           const YoutubeJsHttpLimits& limits) {
    const HostValue request = decodedMessage(message);
    // Strict parsing leaves a malformed link invalid, where QUrl's default tolerant mode would try
    // to repair it.
    const QUrl url(textOf(request[QStringLiteral("url")]), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !endpoints.isWebHost(url.host(), url.port()) ||
        !isClientApiPath(url)) {
        throw StateError(QStringLiteral("Blocked an unexpected YouTube.js request."));
    }
    const HostValue methodValue = request[QStringLiteral("method")];
    // A null method counts as GET, and case does not matter: "post" is sent as "POST".
    const QByteArray method = (methodValue.isNull() ? QStringLiteral("GET") : methodValue.toText()).toUpper().toUtf8();
    if (method != "GET" && method != "POST") {
        throw StateError(QStringLiteral("Blocked an unexpected YouTube.js HTTP method."));
    }
    std::optional<QByteArray> body;
    // Null means no body at all. An empty string still counts as a body and gets a content type
    // further down.
    if (const HostValue bodyValue = request[QStringLiteral("body")]; !bodyValue.isNull()) {
        body = bodyValue.toText().toUtf8();
        // The size is taken after encoding, so the limit counts bytes and not characters: "é"
        // counts as 2. A body of exactly the limit passes.
        if (body->size() > limits.requestBodyBytes) {
            throw StateError(QStringLiteral("Blocked an oversized YouTube.js request."));
        }
    }
    YoutubeJsHttpExchange::Headers headers;
    // Replacing the value in place keeps each name at most once in the list: if the script gives
    // both "Accept" and "accept", the later value wins at the earlier position. The content type
    // below relies on this to overwrite the script's own.
    const auto put = [&headers](const QByteArray& name, const QByteArray& value) {
        auto existing =
            std::find_if(headers.begin(), headers.end(), [&name](const auto& pair) { return pair.first == name; });
        if (existing == headers.end()) {
            headers.append({name, value});
        } else {
            existing->second = value;
        }
    };
    const HostValue headerValues = request[QStringLiteral("headers")];
    // A headers value that is not a map counts as no headers, not as an error.
    if (const auto* entries = headerValues.get<jarvel::HostMapPtr>(); entries && *entries) {
        for (const auto& [key, value] : **entries) {
            const QString name = key.toText().trimmed().toLower();
            if (!allowedRequestHeaders().contains(name)) {
                continue;
            }
            const QByteArray text = textOf(value).toUtf8();
            // A line break would end the header and start one the script chose.
            if (text.contains('\r') || text.contains('\n')) {
                throw StateError(QStringLiteral("Blocked a YouTube.js request header with a line break."));
            }
            // Converting to Latin-1 loses nothing, as the name has just matched an entry of the
            // allowed list and those are plain ASCII.
            put(name.toLatin1(), text);
        }
    }
    // Only a request with a body has its content type filled in or completed; without a body,
    // whatever the script gave stays untouched.
    if (body) {
        const auto given =
            std::find_if(headers.begin(), headers.end(), [](const auto& pair) { return pair.first == "content-type"; });
        put(QByteArrayLiteral("content-type"),
            declaredContentType(given == headers.end() ? std::nullopt : std::optional(given->second)));
    }
    return YoutubeJsHttpExchange::Request{url, method, headers, body};
}

HostValue handleMessage(const HostValue& message, std::shared_ptr<YoutubeJsHttpClient> client,
                        const YoutubeEndpoints& endpoints) {
    jarvel::JsFuturePtr future = jarvel::JsFuture::create();
    try {
        if (!client || client->isClosed()) {
            throw StateError(QStringLiteral("YouTube.js HTTP bridge is not active."));
        }
        // readRequest runs before the coroutine starts, so a refused request never reaches the
        // client and its exception lands in the handler below. The coroutine is not awaited: the
        // future usually goes back to the script unsettled and is completed later.
        answer(future, client, readRequest(message, endpoints, client->limits()));
    } catch (...) {
        future->fail(jarvel::failureValue(std::current_exception()));
    }
    return future;
}

QCoro::Task<std::shared_ptr<YoutubeJsHttpClient>> createClient(QString settingsProxy,
                                                               const WindowsSystemProxyService& systemProxy,
                                                               YoutubeEndpoints endpoints,
                                                               QList<QSslCertificate> extraAuthorities,
                                                               YoutubeJsHttpLimits limits) {
    QString proxyText = settingsProxy.trimmed();
    if (proxyText.isEmpty()) {
        // The system proxy is asked only when the settings name none. Its answer comes as
        // command-line arguments, so the value is the item after "--proxy"; a "--proxy" at the
        // very end has no value and is passed over.
        const QStringList args = co_await systemProxy.ytDlpArgsFor(QStringLiteral("https://") + endpoints.webHost +
                                                                   QStringLiteral("/youtubei/v1/player"));
        const qsizetype at = args.indexOf(QStringLiteral("--proxy"));
        if (at >= 0 && at + 1 < args.size()) {
            proxyText = args.at(at + 1);
        }
    }
    if (proxyText.isEmpty()) {
        co_return std::make_shared<YoutubeJsHttpClient>(std::nullopt, extraAuthorities, limits);
    }
    // Without a scheme, "host:8080" would be read as scheme "host" with path "8080"; the prefix
    // makes it a host and a port.
    if (!proxyText.contains(QLatin1String("://"))) {
        proxyText.prepend(QStringLiteral("http://"));
    }
    const QUrl proxyUrl(proxyText, QUrl::StrictMode);
    if (!proxyUrl.isValid() || proxyUrl.host().isEmpty() || proxyUrl.port() < 0) {
        throw YoutubeJsFallbackException(
            QStringLiteral("The configured proxy is invalid for the YouTube.js fallback."));
    }
    const QString scheme = proxyUrl.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        throw YoutubeJsFallbackException(
            QStringLiteral("The YouTube.js fallback supports HTTP proxies or a system VPN; the selected SOCKS proxy is "
                           "only available to yt-dlp."));
    }
    // Credentials are offered when the proxy asks for them.
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, proxyUrl.host(), static_cast<quint16>(proxyUrl.port()),
                              proxyUrl.userName(QUrl::FullyDecoded), proxyUrl.password(QUrl::FullyDecoded));
    co_return std::make_shared<YoutubeJsHttpClient>(proxy, extraAuthorities, limits);
}

}  // namespace YoutubeJsHttpChannel
