#pragma once

#include <QString>

// The supported service a pasted link belongs to; `direct` is every other link, which yt-dlp is
// given unchanged. The order of declaration is part of the stored data.
enum class MediaProvider {
    youtube,
    youtubeMusic,
    spotify,
    soundCloud,
    bandcamp,
    audiomack,
    audius,
    mixcloud,
    applePodcasts,
    internetArchive,
    direct,
};

// The text shown to the user ("sourceProviderLabel" in the video information).
QString mediaProviderLabel(MediaProvider provider);
// The value's name ("sourceProvider" in the video information).
QString mediaProviderName(MediaProvider provider);
