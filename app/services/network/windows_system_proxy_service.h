#pragma once

#include "platform/system_proxy_settings.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// Follows the proxy the user configured for the system: picks the proxy that applies to a link,
// honours the bypass list and answers the yt-dlp arguments for it. Only a manually configured
// proxy is used; automatic configuration is not evaluated. The configuration is read afresh on
// every call, so a change applies to the next run or probe.
class WindowsSystemProxyService {
public:
    using SettingsReader = std::function<std::optional<SystemProxySettings>()>;

    // Tests read the settings from their own reader; the default reads the system's.
    explicit WindowsSystemProxyService(SettingsReader reader = readSystemProxySettings);

    // ["--proxy", address] or an empty list. Never fails: a configuration that cannot be read
    // means a direct connection.
    QCoro::Task<QStringList> ytDlpArgsFor(const QString& link) const;
    // The same choice, synchronously.
    QStringList argsFor(const QString& link) const;

    static std::optional<QString> selectProxy(const QString& proxyList, const QString& scheme);
    static bool isBypassed(const QUrl& link, const QString& bypassList);
    // The address with any user information replaced by "***".
    static QString redact(const QString& proxyAddress);

private:
    SettingsReader _reader;
};
