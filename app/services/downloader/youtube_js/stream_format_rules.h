#pragma once

#include "services/downloader/youtube_js/youtube_endpoints.h"

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>

// The rules one stream format of the YouTube.js payload must pass to be offered and handed to
// yt-dlp, and the yt-dlp format map it becomes.
namespace StreamFormatRules {

using Json = nlohmann::ordered_json;

// An HTTPS link without user information on the media domain (or below it) that is no
// storyboard and no ".mhtml" page.
bool isMediaStreamLink(const QUrl& url, const YoutubeEndpoints& endpoints);
bool isVideoCodec(const QString& codec);
bool isAudioCodec(const QString& codec);

// The yt-dlp format map of a payload format, or none when the format breaks a rule. A `codecs`
// value that is present but no list throws (the payload is then not what the bridge writes).
std::optional<Json> normalizeFormat(const Json& format, const QString& mediaUserAgent,
                                    const YoutubeEndpoints& endpoints);

}  // namespace StreamFormatRules
