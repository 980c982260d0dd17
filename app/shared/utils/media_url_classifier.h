#pragma once

#include "shared/models/media_provider.h"
#include "shared/utils/service_hosts.h"

#include <QString>

// Tells from a link's host which supported service it belongs to, and whether it looks like a
// playlist. Static operations only; none fails.
class MediaUrlClassifier {
public:
    MediaUrlClassifier() = delete;

    static MediaProvider providerFor(const QString& link);
    static bool isYouTubeUrl(const QString& link);
    static bool isSpotifyUrl(const QString& link);
    static bool isLikelyPlaylistUrl(const QString& link);

    // The host table in use; tests may point it elsewhere and put it back.
    static const ServiceHosts& hosts();
    static void setHosts(const ServiceHosts& hosts);
};
