#pragma once

#include "services/downloader/youtube_js/youtube_endpoints.h"
#include "services/downloader/youtube_js_fallback.h"

#include <QString>

#include <nlohmann/json.hpp>

// Checks the payload the YouTube.js script answers for one video and turns it into the
// video-information map, the stream formats and a yt-dlp information document. The script is
// not ours, so nothing is taken on trust: it must identify itself, describe the requested video,
// and every link must lead to YouTube's own hosts. Throws YoutubeJsFallbackException.
YoutubeJsMediaInfo parseBridgePayload(const nlohmann::ordered_json& payload, const QString& requestedLink,
                                      const YoutubeEndpoints& endpoints);
