/*
 * Builds a complete player answer as one JSON object, from the inside out. A common stream entry
 * is made first, the video and audio helpers add their own fields to it, and the finished entries
 * go into the streaming part of the answer. The caller chooses the video id, the origin of the
 * caption links and the size; the rest is constant, so equal arguments give equal JSON. Nothing is
 * shared between calls, and keys stay in insertion order because the JSON type is the ordered one.
 */
#pragma once

// The answer of YouTube's client API to a player request, shaped like the real one (the parts the
// YouTube.js library reads and a share of those it only carries along), made by the tests.

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

namespace youtube_js_test {

using Json = nlohmann::ordered_json;

// Fields in `extra` are applied last, so a key that is already present is overwritten and a new
// one is appended. The default empty object adds nothing.
inline Json streamFormat(int itag, const char* mimeType, int bitrate, Json extra = Json::object()) {
    // Sizes and times are strings while itag and bitrates are numbers, so a reader has to accept
    // both kinds. The first five characters of the MIME type give the link's `mime` value:
    // "video/mp4; ..." becomes "video". The length follows from the duration: 213 seconds / 8 bits
    // is about 27, so a bitrate of 130000 gives "3510000". The product is computed as an int,
    // which limits the bitrate to about 79 million.
    Json format{{"itag", itag},
                {"url",
                 "https://rr3---sn-4g5ednsz.googlevideo.com/videoplayback?expire=1767225600&ei=abc&ip=127.0.0.1"
                 "&id=o-AB12&itag=" +
                     std::to_string(itag) + "&source=youtube&mime=" + std::string(mimeType).substr(0, 5) +
                     "&sparams=expire%2Cei%2Cip%2Cid%2Citag%2Csource&sig=AJfQdSswRQIh"},
                {"mimeType", mimeType},
                {"bitrate", bitrate},
                {"averageBitrate", bitrate - 1000},
                {"lastModified", "1700000000000000"},
                {"contentLength", std::to_string(bitrate * 27)},
                {"approxDurationMs", "213000"}};
    for (auto& [key, value] : extra.items()) {
        format[key] = value;
    }
    return format;
}

// The quality and frame rate are the same for all sizes; callers tell entries apart by itag,
// codec, dimensions and label.
inline Json videoFormat(int itag, const char* mimeType, int bitrate, int width, int height, const char* label) {
    return streamFormat(
        itag, mimeType, bitrate,
        {{"width", width}, {"height", height}, {"quality", "hd720"}, {"fps", 30}, {"qualityLabel", label}});
}

// The sample rate is a string but the channel count is a number, the same mix of types as in the
// common fields.
inline Json audioFormat(int itag, const char* mimeType, int bitrate) {
    return streamFormat(itag, mimeType, bitrate,
                        {{"quality", "tiny"},
                         {"audioQuality", "AUDIO_QUALITY_MEDIUM"},
                         {"audioSampleRate", "48000"},
                         {"audioChannels", 2},
                         {"loudnessDb", -1.5}});
}

// A player answer for `videoId` with `webOrigin` in its caption links. `extraFormats` more video
// formats and a description of `descriptionBytes` make answers of realistic and larger sizes.
inline Json playerResponse(const std::string& videoId, const std::string& webOrigin, int extraFormats = 0,
                           std::size_t descriptionBytes = 200) {
    // Three entries without sound and two without a picture, so a playable result from this list
    // needs one of each. The one entry with both codecs, itag 18, sits in `formats` below.
    Json adaptive = Json::array({videoFormat(137, "video/mp4; codecs=\"avc1.640028\"", 4400000, 1920, 1080, "1080p"),
                                 videoFormat(248, "video/webm; codecs=\"vp9\"", 2600000, 1920, 1080, "1080p"),
                                 videoFormat(136, "video/mp4; codecs=\"avc1.4d401f\"", 2300000, 1280, 720, "720p"),
                                 audioFormat(140, "audio/mp4; codecs=\"mp4a.40.2\"", 130000),
                                 audioFormat(251, "audio/webm; codecs=\"opus\"", 140000)});
    // Zero or a negative count adds nothing. With 2, itags 400 and 401 follow the audio entries
    // with bitrates 1000000 and 1000001, so no itag repeats.
    for (int index = 0; index < extraFormats; ++index) {
        adaptive.push_back(
            videoFormat(400 + index, "video/mp4; codecs=\"av01.0.08M.08\"", 1000000 + index, 1280, 720, "720p"));
    }
    // One ASCII letter repeated needs no JSON escaping, so each requested byte adds exactly one
    // byte to the serialized answer.
    std::string description(descriptionBytes, 'd');
    // A braced list whose elements are all pairs starting with a string becomes an object, so
    // lists are spelled out with Json::array. `webOrigin` is joined directly to "/api", hence it
    // must not end in a slash. The indices 0 and 1 under `audioTracks` are positions in
    // `captionTracks`, so reordering or removing a track means changing them too.
    return Json{
        {"responseContext", {{"visitorData", "CgtVUEdfM0V4Z3B4YyiAgJLBBg%3D%3D"}, {"maxAgeSeconds", 0}}},
        {"playabilityStatus", {{"status", "OK"}, {"playableInEmbed", true}}},
        {"streamingData",
         {{"expiresInSeconds", "21540"},
          {"formats",
           Json::array({videoFormat(18, "video/mp4; codecs=\"avc1.42001E, mp4a.40.2\"", 500000, 640, 360, "360p")})},
          {"adaptiveFormats", adaptive}}},
        {"captions",
         {{"playerCaptionsTracklistRenderer",
           {{"captionTracks",
             Json::array({{{"baseUrl", webOrigin + "/api/timedtext?v=" + videoId + "&ei=abc&lang=en&fmt=srv3"},
                           {"name", {{"runs", Json::array({{{"text", "English"}}})}}},
                           {"vssId", ".en"},
                           {"languageCode", "en"},
                           {"isTranslatable", true}},
                          {{"baseUrl", webOrigin + "/api/timedtext?v=" + videoId + "&ei=abc&lang=de&kind=asr"},
                           {"name", {{"runs", Json::array({{{"text", "German (auto-generated)"}}})}}},
                           {"vssId", "a.de"},
                           {"languageCode", "de"},
                           {"kind", "asr"},
                           {"isTranslatable", true}}})},
            {"audioTracks", Json::array({{{"captionTrackIndices", Json::array({0, 1})}}})}}}}},
        {"videoDetails",
         {{"videoId", videoId},
          {"title", "Test clip \u00e9t\u00e9"},
          {"lengthSeconds", "213"},
          {"channelId", "UCuAXFkgsw1L7xaCfnd5JJOw"},
          {"isOwnerViewing", false},
          {"shortDescription", description},
          {"isCrawlable", true},
          {"thumbnail",
           {{"thumbnails",
             Json::array(
                 {{{"url", "https://i.ytimg.com/vi/" + videoId + "/hqdefault.jpg"}, {"width", 480}, {"height", 360}},
                  {{"url", "https://i.ytimg.com/vi/" + videoId + "/default.jpg"}, {"width", 120}, {"height", 90}}})}}},
          {"allowRatings", true},
          {"viewCount", "1600000000"},
          {"author", "Test Channel"},
          {"isPrivate", false},
          {"isUnpluggedCorpus", false},
          {"isLiveContent", false}}},
        {"playerConfig", {{"audioConfig", {{"loudnessDb", -1.5}, {"perceptualLoudnessDb", -15.5}}}}},
        {"trackingParams", "CAAQu2kiEwj"},
    };
}

}  // namespace youtube_js_test
