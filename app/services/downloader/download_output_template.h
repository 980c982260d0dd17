#pragma once

#include <QString>

// The name yt-dlp gives a download's main file: the title, the video id and the format, and
// " (copy N)" when N - 1 finished downloads of the same link and format came before it, so that
// the new file lands beside the earlier ones instead of being taken for one of them (yt-dlp keeps
// a file that is already there and reports it as the download's result).
namespace DownloadOutputTemplate {

// "%(title).120s [%(id)s] [%(format_id)s]", " (copy N+1)" after N earlier downloads, ".%(ext)s".
QString afterEarlierDownloads(int earlierDownloads);

}  // namespace DownloadOutputTemplate
