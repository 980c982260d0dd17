#pragma once

#include <QString>

// Only web links (http and https, with a host) and the resolver's own YouTube search texts
// ("ytsearch1:...") are handed to yt-dlp: anything else could be read by yt-dlp as an option, a
// local file or another of its many input kinds. Throws PlainException for any other text.
void requireDownloadableLink(const QString& link);
