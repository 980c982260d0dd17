/*
 * Turns the system proxy settings into a "--proxy" argument pair for one link. Each call reads the
 * settings afresh through the injected reader, drops out if the bypass list covers the link's
 * host, and otherwise lets selectProxy() choose an address by the link's scheme. An empty list
 * means that no proxy argument is passed, which is also the outcome when an exception is caught.
 */
#include "services/network/windows_system_proxy_service.h"

#include "shared/log/app_logger.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QRegularExpression& entrySeparator() {
    // Both the proxy list and the bypass list are split here, at semicolons, white space or a run
    // of both: "http=a:80; https=b:81" gives two entries.
    static const QRegularExpression pattern(QStringLiteral(R"([;\s]+)"));
    return pattern;
}

QStringList entries(const QString& list) {
    QStringList result;
    for (const QString& entry : list.split(entrySeparator(), Qt::SkipEmptyParts)) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty()) {
            result << trimmed;
        }
    }
    return result;
}

// A parsed link counts only with a scheme and a host; anything else is "does not parse".
std::optional<QUrl> parseLink(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    // "example.com/x" has no scheme and yields none, even though QUrl accepts it as a relative
    // link.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

}  // namespace

WindowsSystemProxyService::WindowsSystemProxyService(SettingsReader reader) : _reader(std::move(reader)) {}

QCoro::Task<QStringList> WindowsSystemProxyService::ytDlpArgsFor(const QString& link) const {
    co_return argsFor(link);
}

QStringList WindowsSystemProxyService::argsFor(const QString& link) const {
    try {
        // The reader runs inside the try block so that a failure to read the settings costs only
        // the proxy, not the caller's operation.
        const std::optional<SystemProxySettings> settings = _reader();
        if (!settings || settings->proxyList.trimmed().isEmpty()) {
            return {};
        }
        const std::optional<QUrl> parsed = parseLink(link);
        if (parsed && isBypassed(*parsed, settings->bypassList)) {
            AppLogger::debug(QStringLiteral("Windows system proxy bypassed for ") + parsed->host());
            return {};
        }
        // A link that does not parse has no host to hold against the bypass list, so it skips that
        // check and is treated as https.
        const QString scheme = parsed ? parsed->scheme() : QStringLiteral("https");
        const std::optional<QString> proxy = selectProxy(settings->proxyList, scheme);
        if (!proxy) {
            return {};
        }
        // Only the log line is masked; the returned argument keeps any user name and password,
        // which the proxy needs.
        AppLogger::info(QStringLiteral("Using Windows system proxy: ") + redact(*proxy));
        return {QStringLiteral("--proxy"), *proxy};
    } catch (const std::exception& error) {
        AppLogger::warning(QStringLiteral("Could not read Windows system proxy; using direct connection"),
                           AppLogger::describe(error));
        return {};
    }
}

std::optional<QString> WindowsSystemProxyService::selectProxy(const QString& proxyList, const QString& scheme) {
    const QString list = proxyList.trimmed();
    if (list.isEmpty()) {
        return std::nullopt;
    }
    QHash<QString, QString> keyed;
    std::optional<QString> fallback;
    for (const QString& entry : entries(list)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // "http=proxy:80" is stored under "http", split at its first equals sign; a bare
        // "proxy:80" becomes the fallback. A repeated key keeps its last value, while among bare
        // entries the first one stays.
        if (equals > 0) {
            keyed.insert(entry.left(equals).toLower(), entry.mid(equals + 1));
        } else if (!fallback) {
            fallback = entry;
        }
    }
    const QString wanted = scheme.toLower();
    const QString sibling = wanted == QLatin1String("https") ? QStringLiteral("http") : QStringLiteral("https");
    std::optional<QString> chosen;
    // The link's own scheme wins, then its sibling, then socks, and a bare entry comes last. For
    // an https link, "http=a:80;socks=b:1080" gives a:80.
    for (const QString& key : {wanted, sibling, QStringLiteral("socks")}) {
        if (keyed.contains(key)) {
            chosen = keyed.value(key);
            break;
        }
    }
    if (!chosen) {
        chosen = fallback;
    }
    if (!chosen || chosen->trimmed().isEmpty()) {
        return std::nullopt;
    }
    const QString value = chosen->trimmed();
    if (value.contains(QLatin1String("://"))) {
        return value;
    }
    const bool socks = keyed.contains(QStringLiteral("socks")) && *chosen == keyed.value(QStringLiteral("socks"));
    return (socks ? QStringLiteral("socks5://") : QStringLiteral("http://")) + value;
}

bool WindowsSystemProxyService::isBypassed(const QUrl& link, const QString& bypassList) {
    static const QRegularExpression schemePrefix(QStringLiteral("^https?://"));
    static const QRegularExpression portSuffix(QStringLiteral(R"(:\d+$)"));
    const QString host = link.host().toLower();
    if (host.isEmpty() || bypassList.trimmed().isEmpty()) {
        return false;
    }
    for (const QString& raw : entries(bypassList)) {
        // Lowered first, because the scheme prefix removed below is matched case-sensitively.
        const QString entry = raw.toLower();
        // "<local>" stands for host names without a dot, such as "intranet".
        if (entry == QLatin1String("<local>") && !host.contains(QLatin1Char('.'))) {
            return true;
        }
        QString hostPattern = entry;
        hostPattern.remove(schemePrefix).remove(portSuffix);
        // Escaping comes first so that dots are literal; only then is the escaped star turned into
        // a wildcard. The match covers the whole host: "*.example.com" fits "a.example.com" but
        // not "example.com".
        QString pattern = QRegularExpression::escape(hostPattern);
        pattern.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
        const QRegularExpression matcher(QRegularExpression::anchoredPattern(pattern),
                                         QRegularExpression::CaseInsensitiveOption);
        if (matcher.match(host).hasMatch()) {
            return true;
        }
    }
    return false;
}

QString WindowsSystemProxyService::redact(const QString& proxyAddress) {
    QUrl url(proxyAddress, QUrl::StrictMode);
    // An address without user information is returned exactly as written, not rebuilt by QUrl.
    if (!url.isValid() || url.userInfo().isEmpty()) {
        return proxyAddress;
    }
    url.setUserInfo(QStringLiteral("***"));
    return url.toString();
}
