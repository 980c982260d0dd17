/*
 * Turns the proxy environment variables into semicolon-joined proxy and bypass lists. The
 * environment comes in as a parameter, so the conversion works on any set of variables, and the
 * system-wide read simply passes it the process's own. Without a proxy variable the answer is
 * none, even when no_proxy has entries.
 */
#include "platform/linux/environment_proxy_settings.h"

namespace {

// The lower-case name wins; a missing or blank value falls back to the upper-case one.
QString variable(const QProcessEnvironment& environment, const QString& name) {
    const QString value = environment.value(name).trimmed();
    return value.isEmpty() ? environment.value(name.toUpper()).trimmed() : value;
}

// no_proxy entries are comma-separated domains, addresses or "*"; "example.com" and
// ".example.com" both cover the domain and everything below it. Address ranges (CIDR) have no
// WinINet form and are left out.
QString bypassList(const QString& noProxy) {
    QStringList entries;
    for (QString entry : noProxy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed();
        if (entry.isEmpty() || entry.contains(QLatin1Char('/'))) {
            continue;
        }
        // Kept as it stands, since the steps below would turn it into "*;*.*".
        if (entry == QLatin1String("*")) {
            entries << entry;
            continue;
        }
        // Dots go first so that both spellings give the same pair: ".example.com" becomes
        // "example.com;*.example.com". An entry of dots alone ends up empty and is dropped.
        while (entry.startsWith(QLatin1Char('.'))) {
            entry.remove(0, 1);
        }
        if (!entry.isEmpty()) {
            entries << entry << QStringLiteral("*.") + entry;
        }
    }
    return entries.join(QLatin1Char(';'));
}

}  // namespace

std::optional<SystemProxySettings> proxySettingsFromEnvironment(const QProcessEnvironment& environment) {
    QStringList proxies;
    const QString http = variable(environment, QStringLiteral("http_proxy"));
    const QString https = variable(environment, QStringLiteral("https_proxy"));
    const QString all = variable(environment, QStringLiteral("all_proxy"));
    if (!http.isEmpty()) {
        proxies << QStringLiteral("http=") + http;
    }
    if (!https.isEmpty()) {
        proxies << QStringLiteral("https=") + https;
    }
    // Without a scheme prefix this entry stands for every scheme, as in "http=a:1;c:3".
    if (!all.isEmpty()) {
        proxies << all;
    }
    if (proxies.isEmpty()) {
        return std::nullopt;
    }
    return SystemProxySettings{proxies.join(QLatin1Char(';')),
                               bypassList(variable(environment, QStringLiteral("no_proxy")))};
}

std::optional<SystemProxySettings> readSystemProxySettings() {
    return proxySettingsFromEnvironment(QProcessEnvironment::systemEnvironment());
}
