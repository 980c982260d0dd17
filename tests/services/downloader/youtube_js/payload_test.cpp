// The YouTube.js payload is checked value by value before anything of it is used.
#include "services/downloader/youtube_js/youtube_js_payload.h"
#include "services/downloader/youtube_js_exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

const QString kRequested = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=PL1");
const char* kMediaLink = "https://rr1---sn-abc.googlevideo.com/videoplayback?itag=%d&sig=x%2Cy";
const char* kAgent = "com.google.ios.youtube/20.11.6 (iPhone10,4; U; CPU iOS 16_7_7 like Mac OS X)";

std::string mediaLink(int itag) {
    return QString::asprintf(kMediaLink, itag).toStdString();
}

Json videoOnly(int itag = 137) {
    return {{"formatId", std::to_string(itag)},
            {"url", mediaLink(itag)},
            {"mimeType", "video/mp4; codecs=\"avc1.640028\""},
            {"hasVideo", true},
            {"hasAudio", false},
            {"codecs", {"avc1.640028"}},
            {"width", 1920},
            {"height", "1080"},
            {"averageBitrate", 4400000},
            {"bitrate", 5000000},
            {"contentLength", "117000000"},
            {"qualityLabel", "1080p"},
            {"fps", 30}};
}

Json audioOnly(int itag = 140) {
    return {{"formatId", std::to_string(itag)},
            {"url", mediaLink(itag)},
            {"mimeType", "audio/mp4; codecs=\"mp4a.40.2\""},
            {"hasVideo", false},
            {"hasAudio", true},
            {"codecs", {"mp4a.40.2"}},
            {"bitrate", 130000},
            {"audioChannels", 2},
            {"audioSampleRate", "44100"},
            {"language", "en"}};
}

Json payload() {
    return {
        {"engine", "youtubejs"},
        {"libraryVersion", "18.0.0"},
        {"client", "IOS"},
        {"isLive", false},
        {"videoId", "dQw4w9WgXcQ"},
        {"title", "Never\tGonna\n"},
        {"description", "About"},
        {"duration", "213"},
        {"channel", "Rick"},
        {"mediaUserAgent", kAgent},
        {"thumbnails",
         Json::array({"not an object",
                      {{"url", "https://i.ytimg.com/vi/dQw4w9WgXcQ/default.jpg"}, {"width", 120.9}, {"height", "90"}},
                      {{"url", "https://evil.example/x.jpg"}},
                      {{"url", "https://i.ytimg.com/vi/dQw4w9WgXcQ/hq.jpg"}, {"width", 0}, {"height", "tall"}}})},
        {"captions",
         Json::array({{{"languageCode", "en"},
                       {"baseUrl", "https://www.youtube.com/api/timedtext?v=dQw4w9WgXcQ&fmt=srv3&lang=en&lang=en-GB"},
                       {"name", "English"}},
                      {{"languageCode", "de-orig"},
                       {"baseUrl", "https://www.youtube.com/api/timedtext?lang=de"},
                       {"isAutomatic", true}},
                      {{"languageCode", "fr"}, {"baseUrl", "https://www.youtube.com/api/other?lang=fr"}},
                      {{"languageCode", "es"},
                       {"baseUrl", "https://www.youtube.com/api/timedtext?lang=es"},
                       {"name", "Spanish (ORIGINAL)"},
                       {"isAutomatic", "true"}}})},
        {"formats", Json::array({videoOnly(), audioOnly()})}};
}

YoutubeJsMediaInfo parse(const Json& value) {
    return parseBridgePayload(value, kRequested, YoutubeEndpoints());
}

QString refusal(const Json& value) {
    try {
        parse(value);
    } catch (const YoutubeJsFallbackException& error) {
        return error.message();
    }
    return QStringLiteral("accepted");
}

TEST(YoutubeJsPayload, AWellFormedPayloadBecomesInformationFormatsAndCaptions) {
    const YoutubeJsMediaInfo media = parse(payload());

    ASSERT_EQ(media.formats.size(), 2);
    const Json& video = media.infoJson["formats"][0];
    EXPECT_EQ(video.dump(), Json({{"format_id", "137"},
                                  {"url", mediaLink(137)},
                                  {"protocol", "https"},
                                  {"ext", "mp4"},
                                  {"width", 1920},
                                  {"height", 1080},
                                  {"resolution", "1920x1080"},
                                  {"fps", 30.0},
                                  {"tbr", 4400.0},
                                  {"vbr", 4400.0},
                                  {"filesize", 117000000},
                                  {"vcodec", "avc1.640028"},
                                  {"acodec", "none"},
                                  {"format_note", "1080p"},
                                  {"container", "mp4"},
                                  {"dynamic_range", "SDR"},
                                  {"source_engine", "youtubejs"},
                                  {"http_headers",
                                   {{"User-Agent", kAgent},
                                    {"Referer", "https://www.youtube.com/"},
                                    {"Origin", "https://www.youtube.com"}}}})
                                .dump());
    const Json& audio = media.infoJson["formats"][1];
    EXPECT_EQ(audio["ext"], "m4a");
    EXPECT_EQ(audio["container"], "mp4");
    EXPECT_EQ(audio["resolution"], "audio only");
    EXPECT_EQ(audio["abr"], 130.0);
    EXPECT_FALSE(audio.contains("vbr"));
    EXPECT_EQ(audio["asr"], 44100.0);
    EXPECT_EQ(audio["audio_channels"], 2);
    EXPECT_EQ(audio["format_note"], "en");
    EXPECT_EQ(media.formats[1].formatId(), QStringLiteral("140"));

    const Json& info = media.infoJson;
    EXPECT_EQ(info["title"], "Never Gonna");
    EXPECT_EQ(info["duration"], 213.0);
    EXPECT_EQ(info["webpage_url"], "https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    EXPECT_EQ(
        info["thumbnails"].dump(),
        Json::array(
            {{{"id", "1"}, {"url", "https://i.ytimg.com/vi/dQw4w9WgXcQ/default.jpg"}, {"width", 120}, {"height", 90}},
             {{"id", "3"}, {"url", "https://i.ytimg.com/vi/dQw4w9WgXcQ/hq.jpg"}}})
            .dump());
    EXPECT_EQ(info["thumbnail"], "https://i.ytimg.com/vi/dQw4w9WgXcQ/hq.jpg");
    // One value per name, fmt replaced in place; the automatic caption whose code is marked
    // original; "true" as a text is not an automatic mark.
    EXPECT_EQ(info["subtitles"].dump(),
              Json({{"en",
                     {{{"url", "https://www.youtube.com/api/timedtext?v=dQw4w9WgXcQ&fmt=vtt&lang=en-GB"},
                       {"ext", "vtt"},
                       {"name", "English"},
                       {"is_original", false}}}},
                    {"es",
                     {{{"url", "https://www.youtube.com/api/timedtext?lang=es&fmt=vtt"},
                       {"ext", "vtt"},
                       {"name", "Spanish (ORIGINAL)"},
                       {"is_original", true}}}}})
                  .dump());
    EXPECT_EQ(info["automatic_captions"]["de-orig"][0]["is_original"], true);
    EXPECT_EQ(info["automatic_captions"]["de-orig"][0]["name"], "de-orig");
    std::vector<std::string> keys;
    for (const auto& item : info.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"_type", "id", "title", "description", "duration", "channel", "uploader",
                                              "webpage_url", "original_url", "extractor", "extractor_key", "thumbnail",
                                              "thumbnails", "subtitles", "automatic_captions", "formats", "_version"}));

    EXPECT_EQ(media.videoInfo.dump(), Json({{"title", "Never Gonna"},
                                            {"id", "dQw4w9WgXcQ"},
                                            {"thumbnail", "https://i.ytimg.com/vi/dQw4w9WgXcQ/hq.jpg"},
                                            {"duration", 213.0},
                                            {"uploader", "Rick"},
                                            {"filesize", nullptr},
                                            {"isPlaylist", false},
                                            {"playlistCount", nullptr},
                                            {"sourceEngine", "youtubejs"},
                                            {"subtitles", info["subtitles"]},
                                            {"automatic_captions", info["automatic_captions"]}})
                                          .dump());
}

TEST(YoutubeJsPayload, ChecksRefuseInTheirOrder) {
    const struct {
        const char* name;
        std::function<void(Json&)> change;
        const char* message;
    } cases[] = {
        {"another library build", [](Json& p) { p["libraryVersion"] = "18.0.1"; },
         "The bundled YouTube.js bridge did not identify itself correctly."},
        {"engine as a number", [](Json& p) { p["engine"] = 1; },
         "The bundled YouTube.js bridge did not identify itself correctly."},
        {"identity before liveness",
         [](Json& p) {
             p["client"] = "WEB";
             p["isLive"] = true;
         },
         "The bundled YouTube.js bridge did not identify itself correctly."},
        {"live", [](Json& p) { p["isLive"] = true; }, "Live streams are not supported by the YouTube.js fallback."},
        {"live as text passes", [](Json& p) { p["isLive"] = "true"; }, "accepted"},
        {"short id", [](Json& p) { p["videoId"] = "dQw4w9WgXc"; }, "YouTube.js returned an invalid video ID."},
        {"missing id", [](Json& p) { p.erase("videoId"); }, "YouTube.js returned an invalid video ID."},
        {"another video", [](Json& p) { p["videoId"] = "aaaaaaaaaaa"; },
         "YouTube.js returned a different video than requested."},
        {"formats not a list", [](Json& p) { p["formats"] = Json::object(); }, "YouTube.js returned no media formats."},
        {"short client identity", [](Json& p) { p["mediaUserAgent"] = "curl/8"; },
         "YouTube.js returned an invalid media client identity."},
        {"identity with a line break", [](Json& p) { p["mediaUserAgent"] = std::string(kAgent) + "\r\nX-Evil: 1"; },
         "YouTube.js returned an invalid media client identity."},
        {"audio only", [](Json& p) { p["formats"] = Json::array({audioOnly()}); },
         "YouTube.js returned no usable video and audio streams."},
        {"video only", [](Json& p) { p["formats"] = Json::array({videoOnly()}); },
         "YouTube.js returned no usable video and audio streams."},
        {"nothing usable",
         [](Json& p) {
             p["formats"] = Json::array({1, "x"});
         },
         "YouTube.js returned no usable video and audio streams."},
    };
    for (const auto& testCase : cases) {
        Json changed = payload();
        testCase.change(changed);
        EXPECT_EQ(refusal(changed), QString::fromLatin1(testCase.message)) << testCase.name;
    }

    // A numeric id of 11 digits is taken by its text form.
    Json numeric = payload();
    numeric["videoId"] = 12345678901;
    EXPECT_EQ(parseBridgePayload(numeric, QStringLiteral("not a link"), YoutubeEndpoints()).infoJson["id"],
              "12345678901");
}

TEST(YoutubeJsPayload, FormatsThatBreakARuleAreDropped) {
    const struct {
        const char* name;
        std::function<void(Json&)> change;
    } dropped[] = {
        {"drm", [](Json& f) { f["isDrm"] = true; }},
        {"otf", [](Json& f) { f["isOtf"] = true; }},
        {"bad id", [](Json& f) { f["formatId"] = "13 7"; }},
        {"plain http", [](Json& f) { f["url"] = "http://rr1---sn-abc.googlevideo.com/videoplayback"; }},
        {"user information", [](Json& f) { f["url"] = "https://user:pw@rr1---sn-abc.googlevideo.com/videoplayback"; }},
        {"another host", [](Json& f) { f["url"] = "https://googlevideo.com.example.org/videoplayback"; }},
        {"storyboard", [](Json& f) { f["url"] = "https://i.googlevideo.com/sb/ID/storyboard3_L1/M0.jpg"; }},
        {"mhtml", [](Json& f) { f["url"] = "https://rr1.googlevideo.com/page.MHTML"; }},
        {"text mime type", [](Json& f) { f["mimeType"] = "text/vtt"; }},
        {"neither flag", [](Json& f) { f["hasVideo"] = "true"; }},
        {"video flag with an audio codec only", [](Json& f) { f["codecs"] = {"mp4a.40.2"}; }},
        {"no codecs", [](Json& f) { f.erase("codecs"); }},
    };
    for (const auto& testCase : dropped) {
        Json changed = payload();
        Json extra = videoOnly(299);
        testCase.change(extra);
        changed["formats"].push_back(extra);
        EXPECT_EQ(parse(changed).formats.size(), 2) << testCase.name;
    }

    // The bare media domain is a media host; the first of two equal ids wins; a muxed format
    // keeps both codec texts as they are.
    Json changed = payload();
    Json muxed = videoOnly(18);
    muxed["url"] = "https://googlevideo.com/videoplayback?itag=18";
    muxed["hasAudio"] = true;
    muxed["codecs"] = {" avc1.42001E ", "mp4a.40.2"};
    muxed["isDrc"] = true;
    muxed["language"] = "en";
    muxed.erase("averageBitrate");
    Json duplicate = audioOnly(18);
    changed["formats"] = Json::array({muxed, duplicate, audioOnly(251)});
    const YoutubeJsMediaInfo media = parse(changed);
    ASSERT_EQ(media.formats.size(), 2);
    const Json& kept = media.infoJson["formats"][0];
    EXPECT_EQ(kept["vcodec"], "avc1.42001E");
    EXPECT_EQ(kept["acodec"], "mp4a.40.2");
    EXPECT_EQ(kept["tbr"], 5000.0);
    EXPECT_EQ(kept["format_note"], "1080p \u00b7 en \u00b7 DRC");
    EXPECT_FALSE(kept.contains("abr"));

    Json brokenCodecs = payload();
    brokenCodecs["formats"][0]["codecs"] = "avc1";
    EXPECT_THROW(parse(brokenCodecs), std::exception);
    try {
        parse(brokenCodecs);
    } catch (const YoutubeJsFallbackException&) {
        ADD_FAILURE() << "a codecs value that is no list is an unexpected error, not a refusal";
    } catch (const std::exception&) {
    }
}

TEST(YoutubeJsPayload, TextsAndThumbnailsFallBack) {
    Json blank = payload();
    blank["title"] = "   ";
    blank["thumbnails"] =
        Json::array({{{"url", "http://i.ytimg.com/vi/x/1.jpg"}}, {{"url", "https://ytimg.com/vi/x/2.jpg"}}});
    blank["thumbnail"] = "https://yt3.ggpht.com/channel.jpg";
    blank.erase("captions");
    blank.erase("duration");
    blank.erase("channel");
    const YoutubeJsMediaInfo media = parse(blank);
    EXPECT_EQ(media.infoJson["title"], "dQw4w9WgXcQ");
    EXPECT_EQ(media.infoJson["thumbnail"], "https://yt3.ggpht.com/channel.jpg");
    EXPECT_FALSE(media.infoJson.contains("thumbnails"));
    EXPECT_FALSE(media.infoJson.contains("subtitles"));
    EXPECT_FALSE(media.videoInfo.contains("automatic_captions"));
    EXPECT_TRUE(media.infoJson["duration"].is_null());
    EXPECT_EQ(media.infoJson["channel"], "");

    Json noImage = payload();
    noImage.erase("thumbnails");
    noImage["thumbnail"] = "https://img.youtube.com.evil.example/x.jpg";
    EXPECT_FALSE(parse(noImage).videoInfo.contains("thumbnail"));
}

}  // namespace
