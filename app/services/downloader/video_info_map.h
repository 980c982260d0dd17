#pragma once

#include "shared/models/resolved_media_source.h"
#include "shared/models/video_format.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The video-information map the probe hands to the screens (and that is stored with a recent
// link), built from yt-dlp's "--dump-single-json" document, and the formats read from it.
namespace VideoInfoMap {

using Json = nlohmann::ordered_json;

// The first object of a non-empty "entries" list (a playlist's first entry), else the document.
Json representativeEntry(const Json& probe);
// The map in its fixed key order: title, id, thumbnail, duration, uploader, filesize,
// isPlaylist, playlistCount, then subtitles and automatic_captions when present.
Json fromProbe(const Json& probe);
// The usable formats of the representative entry, in yt-dlp's order.
QList<VideoFormat> formatsFromData(const Json& probe);
// A copy of `map` with the resolved source's title, cover, provider, notice and catalog tracks.
Json decorate(const Json& map, const ResolvedMediaSource& source);
// The link yt-dlp downloads for a matched search result: its web page, else the watch page of
// its id, else the candidate itself.
QString youtubePlaybackUrl(const QString& candidate, const Json& id, const Json& webpageUrl);

}  // namespace VideoInfoMap
