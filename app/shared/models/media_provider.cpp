/*
 * Gives each provider two texts through parallel switches: a label for people and a name for data.
 * A new provider needs a case in both, or it is presented as a direct link.
 */
#include "shared/models/media_provider.h"

QString mediaProviderLabel(MediaProvider provider) {
    // Without a default label, compilers that check switches over enumerations can warn when a
    // provider has no case.
    switch (provider) {
    case MediaProvider::youtube: return QStringLiteral("YouTube");
    case MediaProvider::youtubeMusic: return QStringLiteral("YouTube Music");
    case MediaProvider::spotify: return QStringLiteral("Spotify");
    case MediaProvider::soundCloud: return QStringLiteral("SoundCloud");
    case MediaProvider::bandcamp: return QStringLiteral("Bandcamp");
    case MediaProvider::audiomack: return QStringLiteral("Audiomack");
    case MediaProvider::audius: return QStringLiteral("Audius");
    case MediaProvider::mixcloud: return QStringLiteral("Mixcloud");
    case MediaProvider::applePodcasts: return QStringLiteral("Apple Podcasts");
    case MediaProvider::internetArchive: return QStringLiteral("Internet Archive");
    // Leaves the switch for the shared return below, which also serves a value outside the
    // enumeration.
    case MediaProvider::direct: break;
    }
    return QStringLiteral("Supported website");
}

// Spelled exactly like the enumerators, unlike the label: youtubeMusic gives "youtubeMusic" here
// and "YouTube Music" above. Rewording a label therefore leaves the names untouched.
QString mediaProviderName(MediaProvider provider) {
    switch (provider) {
    case MediaProvider::youtube: return QStringLiteral("youtube");
    case MediaProvider::youtubeMusic: return QStringLiteral("youtubeMusic");
    case MediaProvider::spotify: return QStringLiteral("spotify");
    case MediaProvider::soundCloud: return QStringLiteral("soundCloud");
    case MediaProvider::bandcamp: return QStringLiteral("bandcamp");
    case MediaProvider::audiomack: return QStringLiteral("audiomack");
    case MediaProvider::audius: return QStringLiteral("audius");
    case MediaProvider::mixcloud: return QStringLiteral("mixcloud");
    case MediaProvider::applePodcasts: return QStringLiteral("applePodcasts");
    case MediaProvider::internetArchive: return QStringLiteral("internetArchive");
    case MediaProvider::direct: break;
    }
    return QStringLiteral("direct");
}
