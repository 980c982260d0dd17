/*
 * Each builder fills a small JSON map and passes it to VideoFormat::fromJson, so a sample goes
 * through the model's own parsing. The two codec fields decide its kind: "none" in one leaves a
 * single stream, real names in both make a format with picture and sound. request() then packs
 * such formats, with earlier download counts and subtitle tracks, into what the chooser is opened
 * with.
 */
#pragma once

// Formats as yt-dlp lists them, for the format chooser's tests.

#include "shared/models/format_selection_result.h"
#include "shared/models/video_format.h"

#include <nlohmann/json.hpp>

namespace format_samples {

using Json = nlohmann::ordered_json;

// A video stream: height, total bit rate and codec.
inline VideoFormat video(const char* id, int height, double tbr, const char* vcodec = "avc1.640028") {
    // The width is whole-number arithmetic, multiplied before it is divided: 1080 * 16 / 9 is
    // 1920.
    return VideoFormat::fromJson(Json{{"format_id", id},
                                      {"height", height},
                                      {"width", height * 16 / 9},
                                      {"tbr", tbr},
                                      {"vcodec", vcodec},
                                      {"acodec", "none"},
                                      {"ext", "mp4"}});
}

inline VideoFormat audio(const char* id, double abr, const char* acodec = "mp4a.40.2", const char* language = nullptr) {
    Json map{{"format_id", id}, {"abr", abr}, {"vcodec", "none"}, {"acodec", acodec}, {"ext", "m4a"}};
    // Without a language the key is left out, not set to null.
    if (language) {
        map["language"] = language;
    }
    return VideoFormat::fromJson(map);
}

// Real names in both codec fields make this a complete file. It has no width.
inline VideoFormat ready(const char* id, int height, double tbr) {
    return VideoFormat::fromJson(Json{{"format_id", id},
                                      {"height", height},
                                      {"tbr", tbr},
                                      {"vcodec", "avc1.42001E"},
                                      {"acodec", "mp4a.40.2"},
                                      {"ext", "mp4"}});
}

// The counts are pairs of selector and number; a selector may name one format or several joined
// with plus signs.
inline FormatSelectionRequest request(QList<VideoFormat> formats, QList<QPair<QString, int>> used = {},
                                      QList<SubtitleTrack> tracks = {}) {
    FormatSelectionRequest made;
    made.formats = std::move(formats);
    made.title = QStringLiteral("Clip");
    made.usedFormatCounts = std::move(used);
    made.subtitleTracks = std::move(tracks);
    return made;
}

// Tracks of a video-information map: published English, automatic German.
inline QList<SubtitleTrack> englishAndGermanTracks() {
    return SubtitleTrack::fromVideoInfo(
        Json::parse(R"({"subtitles": {"en": [{"url": "https://example.com/s.vtt", "ext": "vtt", "name": "English"}]},
        "automatic_captions": {"de": [{"url": "https://example.com/s.vtt", "ext": "vtt", "name": "German"}]}})"));
}

}  // namespace format_samples
