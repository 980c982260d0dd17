/*
 * Compares host names; the added dot keeps "notspotify.com" from matching "spotify.com".
 */
#include "shared/utils/service_hosts.h"

bool ServiceHosts::matchesDomain(const QString& host, const QString& domain) {
    if (host.isEmpty() || domain.isEmpty()) {
        return false;
    }
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}
