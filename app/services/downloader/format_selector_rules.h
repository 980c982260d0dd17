#pragma once

#include "services/downloader/youtube_js_fallback.h"

#include <QString>

#include <optional>

// What a yt-dlp format selector asks for, and how a choice made among YouTube.js formats is
// carried over to a selector yt-dlp can apply to the same video.
namespace FormatSelectorRules {

// The number of streams the selector's first alternative joins with "+" ("137+140/best": 2).
int primaryStreamCount(const std::optional<QString>& selector);
// Several audio streams: two or more for an audio-only run, three or more otherwise.
bool requestsMultipleAudio(bool audioOnly, const std::optional<QString>& selector);
// Separate video and audio streams are merged: not audio-only and two or more streams.
bool mergesStreams(bool audioOnly, const std::optional<QString>& selector);

// A portable selector for the chosen YouTube.js formats: by height for the video and by
// language (else format id) for each audio stream, with fallbacks that always match something.
QString youtubeJsPortableSelector(const YoutubeJsMediaInfo& media, const std::optional<QString>& chosenSelector,
                                  const std::optional<QString>& downloadType);

}  // namespace FormatSelectorRules
