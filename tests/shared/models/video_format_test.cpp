/*
 * Checks how a yt-dlp format entry becomes a VideoFormat and which texts it shows. Probe documents
 * run through expectFormats, which compares the media flags and display texts of each entry and
 * then sends it through toJson and back. Small inline JSON cases cover the edges: which field
 * decides that video or audio is present, how loose numbers and texts are read, and how sizes,
 * rates, channels and language badges are rounded and worded.
 */
#include "shared/models/video_format.h"
#include "probe_documents.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The tables below fill this by position, so the order of the fields matters. An empty optional
// means that no text is shown, unlike size and bit rate, which have a text for the unknown case.
struct Expected {
    QString formatId;
    bool hasVideo;
    bool hasAudio;
    bool usable;
    QString displayName;
    QString filesize;
    QString bitrate;
    std::optional<QString> channels;
    std::optional<QString> sampleRate;
    std::optional<QString> badge;
};

void expectFormats(const Json& document, const std::vector<Expected>& expected) {
    // The count must match before indexing, as a const Json array may not be read past its end. A
    // fatal check leaves just this helper; the calling test goes on.
    ASSERT_EQ(document["formats"].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const VideoFormat format = VideoFormat::fromJson(document["formats"][i]);
        const Expected& e = expected[i];
        // Adds the format id to failure messages, since one call checks many formats at the same
        // source lines.
        SCOPED_TRACE(e.formatId.toStdString());
        EXPECT_EQ(format.formatId(), e.formatId);
        EXPECT_EQ(format.hasVideo(), e.hasVideo);
        EXPECT_EQ(format.hasAudio(), e.hasAudio);
        EXPECT_EQ(format.isUsableMedia(), e.usable);
        EXPECT_EQ(format.displayName(), e.displayName);
        EXPECT_EQ(format.filesizeDisplay(), e.filesize);
        EXPECT_EQ(format.bitrateDisplay(), e.bitrate);
        EXPECT_EQ(format.channelDisplay(), e.channels);
        EXPECT_EQ(format.sampleRateDisplay(), e.sampleRate);
        EXPECT_EQ(format.languageBadge(), e.badge);
        // What the download screens store with a recent link reads back as the same format.
        EXPECT_EQ(VideoFormat::fromJson(format.toJson()), format);
    }
}

const QString unknownSize = QStringLiteral("Unknown size");
const QString unknownRate = QStringLiteral("Unknown");

TEST(VideoFormat, ReadsYtDlpDirectFileProbe) {
    // Video and audio are both reported although vcodec is absent, as checked below: without
    // codecs, a video file extension is enough to assume both.
    expectFormats(probeDocument(QStringLiteral("probe_direct_mp4.json")),
                  {{"mp4", true, true, true, QString::fromUtf8("Video • MP4"), unknownSize, unknownRate, {}, {}, {}}});
    const VideoFormat format =
        VideoFormat::fromJson(probeDocument(QStringLiteral("probe_direct_mp4.json"))["formats"][0]);
    EXPECT_EQ(format.dynamicRange(), QStringLiteral("SDR"));
    EXPECT_EQ(format.protocol(), QStringLiteral("http"));
    EXPECT_FALSE(format.vcodec().has_value());
}

TEST(VideoFormat, ReadsYtDlpDashManifestProbe) {
    // Sound alone gives "audio only" as the first part and still adds "+ audio" at the end. A
    // picture without sound shows its size, extension, note and codec, and no such ending.
    expectFormats(probeDocument(QStringLiteral("probe_dash_manifest.json")),
                  {
                      {"2",
                       false,
                       true,
                       true,
                       QString::fromUtf8("audio only • M4A • DASH audio • + audio"),
                       unknownSize,
                       QStringLiteral("96 kbps"),
                       {},
                       QStringLiteral("48 kHz"),
                       {}},
                      {"1",
                       true,
                       false,
                       true,
                       QString::fromUtf8("320x180 • MP4 • DASH video • avc1.64000c"),
                       unknownSize,
                       QStringLiteral("150 kbps"),
                       {},
                       {},
                       {}},
                      {"0",
                       true,
                       false,
                       true,
                       QString::fromUtf8("640x360 • MP4 • DASH video • avc1.64001e"),
                       unknownSize,
                       QStringLiteral("400 kbps"),
                       {},
                       {},
                       {}},
                  });
    const VideoFormat video =
        VideoFormat::fromJson(probeDocument(QStringLiteral("probe_dash_manifest.json"))["formats"][2]);
    // Index 2 is the format with id "0": entries keep the order of the document, not that of their
    // ids.
    EXPECT_EQ(video.width(), 640);
    EXPECT_EQ(video.height(), 360);
    EXPECT_EQ(video.container(), QStringLiteral("mp4_dash"));
}

TEST(VideoFormat, ReadsYtDlpHtml5PageProbe) {
    expectFormats(probeDocument(QStringLiteral("probe_html5_page.json")),
                  {
                      {"0", true, true, true, QString::fromUtf8("Video • WEBM"), unknownSize, unknownRate, {}, {}, {}},
                      {"1", true, true, true, QString::fromUtf8("Video • MP4"), unknownSize, unknownRate, {}, {}, {}},
                  });
}

TEST(VideoFormat, ReadsHandMadeFieldsTheGenericExtractorLeavesEmpty) {
    // The storyboard has neither picture nor sound and is not usable, yet still gets a full
    // display name. A leading ~ marks an approximate size. One and two channels are worded as Mono
    // and Stereo, while higher counts are shown as a plain number, as in "6 channels".
    expectFormats(probeDocument(QStringLiteral("probe_hand_made.json")),
                  {
                      {"sb0",
                       false,
                       false,
                       false,
                       QString::fromUtf8("48x27 • MHTML • storyboard"),
                       unknownSize,
                       unknownRate,
                       {},
                       {},
                       {}},
                      {"139", false, true, true, QString::fromUtf8("audio only • M4A • low, Portuguese • + audio"),
                       QStringLiteral("1.2 MB"), QStringLiteral("49 kbps"), QString::fromUtf8("Stereo · 2 ch"),
                       QStringLiteral("22.1 kHz"), QString::fromUtf8("🇧🇷 PT-BR")},
                      {"251", false, true, true, QString::fromUtf8("audio only • WEBM • medium • + audio"),
                       QStringLiteral("~1.0 MB"), QStringLiteral("129 kbps"), QStringLiteral("6 channels"),
                       QStringLiteral("48 kHz"), QString::fromUtf8("🇺🇸 EN")},
                      {"137",
                       true,
                       false,
                       true,
                       QString::fromUtf8("1920x1080 • MP4 • 1080p • avc1.640028"),
                       QStringLiteral("1.50 GB"),
                       QStringLiteral("4501 kbps"),
                       {},
                       {},
                       {}},
                      {"18", true, true, true, QString::fromUtf8("640x360 • MP4 • 360p • avc1.42001E • + audio"),
                       unknownSize, QStringLiteral("1128 kbps"), QString::fromUtf8("Mono · 1 ch"),
                       QStringLiteral("1000 Hz"), QString::fromUtf8("🌐 UND")},
                  });
    const Json formats = probeDocument(QStringLiteral("probe_hand_made.json"))["formats"];
    const VideoFormat portuguese = VideoFormat::fromJson(formats[1]);
    // 1234567 / 1048576 is about 1.18, which gives the "1.2 MB" expected above.
    EXPECT_EQ(portuguese.filesize(), 1234567);
    // A negative preference is a real value and is kept, whereas a negative height is read as
    // absent.
    EXPECT_EQ(portuguese.languagePreference(), -1.0);
    EXPECT_EQ(portuguese.quality(), 2.0);
    const VideoFormat fullHd = VideoFormat::fromJson(formats[3]);
    EXPECT_EQ(fullHd.height(), 1080);
    EXPECT_EQ(fullHd.fps(), 29.97);
    const VideoFormat combined = VideoFormat::fromJson(formats[4]);
    // There is no total bit rate here, so the "1128 kbps" expected above has to come from the
    // separate video and audio rates.
    EXPECT_FALSE(combined.tbr().has_value());
    EXPECT_FALSE(combined.filesizeApprox().has_value());
    EXPECT_EQ(combined.sourceEngine(), QStringLiteral("youtubejs"));
}

TEST(VideoFormat, MediaFlagsAndUsability) {
    struct Case {
        const char* json;
        bool hasVideo;
        bool hasAudio;
        bool usable;
    };
    // A video extension alone implies both picture and sound, but m4a alone implies neither. A
    // video_ext of mp4 outweighs a vcodec of "none", while a known audio codec keeps the extension
    // from adding video, as in the webm case. Media is still unusable when the id is like SB1, the
    // extension is an image type or the protocol is mhtml; these are matched without regard to
    // case.
    const std::vector<Case> cases{
        {R"({"format_id":"a","ext":"mp4"})", true, true, true},
        {R"({"format_id":"a","ext":"MKV"})", true, true, true},
        {R"({"format_id":"a","ext":"m4a"})", false, false, false},
        {R"({"format_id":"a","ext":"mp4","video_ext":"none","audio_ext":"none"})", true, true, true},
        {R"({"format_id":"a","vcodec":"none","video_ext":"mp4","acodec":"opus"})", true, true, true},
        {R"({"format_id":"a","vcodec":"NONE","acodec":"aac","ext":"mp4"})", false, true, true},
        {R"({"format_id":"SB1","vcodec":"avc1"})", true, false, false},
        {R"({"format_id":"a","vcodec":"avc1","ext":"JPG"})", true, false, false},
        {R"({"format_id":"a","vcodec":"avc1","protocol":"MHTML"})", true, false, false},
        {R"({"format_id":"a","acodec":"opus","ext":"webm","protocol":"https"})", false, true, true},
    };
    for (const Case& c : cases) {
        const VideoFormat format = VideoFormat::fromJson(Json::parse(c.json));
        EXPECT_EQ(format.hasVideo(), c.hasVideo) << c.json;
        EXPECT_EQ(format.hasAudio(), c.hasAudio) << c.json;
        EXPECT_EQ(format.isUsableMedia(), c.usable) << c.json;
    }
}

TEST(VideoFormat, ValuesAreReadLeniently) {
    // A numeric id becomes text, and sizes of zero or below are read as absent. When format_id is
    // missing or null, "id" takes its place.
    const VideoFormat numbered = VideoFormat::fromJson(Json::parse(R"({"format_id":18,"height":-1,"width":0})"));
    EXPECT_EQ(numbered.formatId(), QStringLiteral("18"));
    EXPECT_FALSE(numbered.height().has_value());
    EXPECT_FALSE(numbered.width().has_value());
    EXPECT_EQ(VideoFormat::fromJson(Json::parse(R"({"id":7})")).formatId(), QStringLiteral("7"));
    EXPECT_EQ(VideoFormat::fromJson(Json::parse(R"({"format_id":null,"id":"x"})")).formatId(), QStringLiteral("x"));

    // No id is needed to build a format. The name then ends in a space because nothing follows the
    // word "Format", and a document that is not an object reads like an empty one.
    const VideoFormat nameless = VideoFormat::fromJson(Json::object());
    EXPECT_EQ(nameless.formatId(), QString());
    EXPECT_EQ(nameless.displayName(), QStringLiteral("Format "));
    EXPECT_EQ(VideoFormat::fromJson(Json::array()).displayName(), QStringLiteral("Format "));

    // Text is trimmed and its thousands commas removed before parsing, so "1,000.5" gives 1000.5.
    // Trailing letters, infinity and a value too large for a double, such as 1e400, give absent;
    // true does not count as 1. A plain 0 stays a present zero.
    const std::vector<std::pair<Json, std::optional<double>>> numbers{
        {"1e3", 1000.0},
        {" -2.5 ", -2.5},
        {"1,000.5", 1000.5},
        {" NA ", std::nullopt},
        {"n/a", std::nullopt},
        {"Unknown", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"Infinity", std::nullopt},
        {"1e400", std::nullopt},
        {true, std::nullopt},
        {Json::array({1}), std::nullopt},
        {0, 0.0},
    };
    for (const auto& [value, expected] : numbers) {
        Json map = Json::object();
        map["tbr"] = value;
        EXPECT_EQ(VideoFormat::fromJson(map).tbr(), expected) << value.dump();
    }
    // The id keeps its spaces, so it still equals the id in the document, while ext is trimmed.
    // "NULL" is read as absent whatever its case.
    const VideoFormat texts =
        VideoFormat::fromJson(Json::parse(R"({"format_id":" a ","ext":" mp4 ","language":"NULL","format_note":""})"));
    EXPECT_EQ(texts.formatId(), QStringLiteral(" a "));
    EXPECT_EQ(texts.ext(), QStringLiteral("mp4"));
    EXPECT_FALSE(texts.language().has_value());
    EXPECT_FALSE(texts.formatNote().has_value());
}

TEST(VideoFormat, DisplayTexts) {
    struct Case {
        const char* json;
        const char* displayName;
        const char* filesize;
        const char* bitrate;
    };
    // A resolution of "0p" is passed over for the height, giving 720p, and notes of "unknown" or
    // "none" are left out. Units change at 1024: 1023 stays in bytes and 1024 becomes 1.0 KB;
    // gigabytes get two decimals. An exact size beats an approximate one. Without tbr the rates
    // are added, so 1000 + 128.4 gives 1128, and halves round up: 700.5 gives 701 and 0.5 gives 1.
    const std::vector<Case> cases{
        {R"({"format_id":"a","resolution":"0p","height":720,"vcodec":"vp9","acodec":"none","ext":"webm"})",
         "720p • WEBM • vp9", "Unknown size", "Unknown"},
        {R"({"format_id":"a","resolution":"unknown","acodec":"opus","vcodec":"none","format_note":"unknown"})",
         "Audio • + audio", "Unknown size", "Unknown"},
        {R"({"format_id":"a","filesize":1023,"format_note":"none","abr":96})", "Format a", "1023 B", "96 kbps"},
        {R"({"format_id":"a","filesize":1024,"vbr":1000,"abr":128.4})", "Format a", "1.0 KB", "1128 kbps"},
        {R"({"format_id":"a","filesize_approx":1048576,"vbr":700.5})", "Format a", "~1.0 MB", "701 kbps"},
        {R"({"format_id":"a","filesize":1073741824,"filesize_approx":5,"tbr":0.5})", "Format a", "1.00 GB", "1 kbps"},
        {R"({"format_id":"a","filesize_approx":900})", "Format a", "~900 B", "Unknown"},
    };
    for (const Case& c : cases) {
        const VideoFormat format = VideoFormat::fromJson(Json::parse(c.json));
        EXPECT_EQ(format.displayName(), QString::fromUtf8(c.displayName)) << c.json;
        EXPECT_EQ(format.filesizeDisplay(), QString::fromUtf8(c.filesize)) << c.json;
        EXPECT_EQ(format.bitrateDisplay(), QString::fromUtf8(c.bitrate)) << c.json;
    }
}

TEST(VideoFormat, SampleRatesChannelsAndLanguageBadges) {
    // The unit is chosen before rounding: 999.5 is below 1000, so it stays in Hz and shows as
    // "1000 Hz". From 1000 Hz on, one decimal is kept unless it is zero, so 22050 gives 22.1 and
    // 48000 gives 48. Zero and negative rates show nothing.
    const std::vector<std::pair<Json, std::optional<QString>>> rates{
        {999.5, QStringLiteral("1000 Hz")},
        {999.4, QStringLiteral("999 Hz")},
        {48000, QStringLiteral("48 kHz")},
        {44100, QStringLiteral("44.1 kHz")},
        {22050, QStringLiteral("22.1 kHz")},
        {0, std::nullopt},
        {-8000, std::nullopt},
    };
    for (const auto& [asr, expected] : rates) {
        Json map = Json::object();
        map["asr"] = asr;
        EXPECT_EQ(VideoFormat::fromJson(map).sampleRateDisplay(), expected) << asr.dump();
    }
    EXPECT_FALSE(VideoFormat::fromJson(Json::parse(R"({"audio_channels":0})")).channelDisplay().has_value());
    // A count given as text is read as a number, like the bit rates above.
    EXPECT_EQ(VideoFormat::fromJson(Json::parse(R"({"audio_channels":"8"})")).channelDisplay(),
              QStringLiteral("8 channels"));

    // The flag follows the region part when it is a country, skipping the script in zh-Hant-TW.
    // Otherwise it follows the language: es-419 gets the flag of es, and "und" gets a globe. The
    // label is upper-cased with _ turned into -, and a blank language has no badge.
    const std::vector<std::pair<const char*, std::optional<QString>>> badges{
        {"en", QString::fromUtf8("🇺🇸 EN")},         {"en-us", QString::fromUtf8("🇺🇸 EN-US")},
        {"pt_BR", QString::fromUtf8("🇧🇷 PT-BR")},   {"zh-Hant-TW", QString::fromUtf8("🇹🇼 ZH-HANT-TW")},
        {"es-419", QString::fromUtf8("🇪🇸 ES-419")}, {"fa", QString::fromUtf8("🇮🇷 FA")},
        {"und", QString::fromUtf8("🌐 UND")},        {"   ", std::nullopt},
    };
    for (const auto& [language, expected] : badges) {
        Json map = Json::object();
        map["language"] = language;
        EXPECT_EQ(VideoFormat::fromJson(map).languageBadge(), expected) << language;
    }
}

}  // namespace
