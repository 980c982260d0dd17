#pragma once

#include <QString>

#include <optional>

// The proxy the user configured for the whole system, in the WinINet notation: a proxy list
// ("http=host:port;https=host:port" or a bare "host:port" for every scheme) and a bypass list
// ("*.example.com;<local>"). Windows reads it from WinINet; Linux builds the same notation from
// the usual proxy environment variables.
struct SystemProxySettings {
    QString proxyList;
    QString bypassList;
};

// The configured manual proxy, or none when the system uses a direct connection (or only
// automatic configuration). Throws StateError when the configuration cannot be read.
std::optional<SystemProxySettings> readSystemProxySettings();
