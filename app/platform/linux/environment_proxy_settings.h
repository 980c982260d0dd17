#pragma once

#include "platform/system_proxy_settings.h"

#include <QProcessEnvironment>

// The proxy environment variables (https_proxy, http_proxy, all_proxy, no_proxy; the upper-case
// names when the lower-case ones are unset) in the WinINet notation the proxy rules read:
// keyed entries for http and https, all_proxy as the entry for every other scheme, and no_proxy
// as a bypass list in which each domain also covers its sub-domains. None when no proxy is set.
std::optional<SystemProxySettings> proxySettingsFromEnvironment(const QProcessEnvironment& environment);
