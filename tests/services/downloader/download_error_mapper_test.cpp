#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"

#include "corvane/channel_error.h"

#include <gtest/gtest.h>

namespace {

// The titles of the fixed rows, by row number.
const char* rowTitle(int row) {
    static const char* titles[] = {
        "",
        "No matching audio source was found",
        "Media tools are unavailable",
        "That quality is no longer available",
        "YouTube sign-in is required",
        "Media is unavailable",
        "This link is not supported",
        "The website is rate-limiting requests",
        "The website blocked this request",
        "Region restriction",
        "Storage is full",
        "Folder access was denied",
        "Network connection failed",
        "Audio and video could not be combined",
        "Download could not be completed",
    };
    return titles[row];
}

struct MapperCase {
    const char* name;
    const char* text;
    int row;
    bool signIn;
    bool retryable;  // as the message of a failed yt-dlp run
};

void PrintTo(const MapperCase& row, std::ostream* out) {
    *out << row.name;
}

class MapperTable : public ::testing::TestWithParam<MapperCase> {};

TEST_P(MapperTable, MapsRealYtDlpTexts) {
    const MapperCase& c = GetParam();
    const YtDlpDownloadFailure failure(QString::fromUtf8(c.text));
    const FriendlyDownloadError mapped = DownloadErrorMapper::from(failure);
    EXPECT_EQ(mapped.title().toStdString(), rowTitle(c.row));
    EXPECT_EQ(DownloadErrorMapper::isYouTubeAuthenticationError(failure), c.signIn);
    EXPECT_EQ(DownloadErrorMapper::isRetryableWithYoutubeJs(failure), c.retryable);
}

// Texts printed by yt-dlp 2023.03 against a local server (403, 404, 429, a bad address, a
// missing format, a missing ffmpeg) and YouTube's sign-in and bot-check texts.
INSTANTIATE_TEST_SUITE_P(
    Rows, MapperTable,
    ::testing::Values(
        MapperCase{
            "http403",
            "[generic] 403: Downloading webpage\nERROR: [generic] None: Unable to download webpage: HTTP Error 403: "
            "Forbidden (caused by <HTTPError 403: 'Forbidden'>); please report this issue on  "
            "https://github.com/yt-dlp/yt-dlp/issues?q= , filling out the appropriate issue template. Confirm you "
            "are on the latest version using  yt-dlp -U",
            8, false, true},
        MapperCase{"http404",
                   "ERROR: [generic] None: Unable to download webpage: HTTP Error 404: Not Found (caused by <HTTPError "
                   "404: 'Not Found'>)",
                   5, false, true},
        MapperCase{"http410",
                   "ERROR: [generic] None: Unable to download webpage: HTTP Error 410: Gone (caused by <HTTPError 410: "
                   "'Gone'>)",
                   5, false, true},
        MapperCase{"http429",
                   "ERROR: [generic] None: Unable to download webpage: HTTP Error 429: Too Many Requests (caused by "
                   "<HTTPError 429: 'Too Many Requests'>)",
                   7, false, true},
        MapperCase{"unknownHost",
                   "ERROR: [generic] None: Unable to download webpage: <urlopen error [Errno -2] Name or service not "
                   "known> (caused by URLError(gaierror(-2, 'Name or service not known')))",
                   12, false, true},
        // The YouTube.js route offline: the network layer's own text for a host it cannot look up.
        MapperCase{"youtubeJsUnknownHost", "Host www.youtube.com not found", 12, false, true},
        MapperCase{"youtubeJsUnknownHostAfterYtDlp",
                   "yt-dlp could not download this YouTube video, and the YouTube.js fallback also failed: Host "
                   "www.youtube.com not found",
                   12, false, true},
        MapperCase{"notAUrl",
                   "ERROR: [generic] None: 'notaurl' is not a valid URL. Set --default-search \"ytsearch\" (or run  "
                   "yt-dlp \"ytsearch:notaurl\" ) to search YouTube",
                   6, false, true},
        MapperCase{"unsupported", "ERROR: Unsupported URL: https://example.com/page", 6, false, true},
        MapperCase{
            "formatMissing",
            "ERROR: [generic] 200: Requested format is not available. Use --list-formats for a list of available "
            "formats",
            3, false, true},
        MapperCase{
            "botCheckCurly",
            "ERROR: [youtube] dQw4w9WgXcQ: Sign in to confirm you\u2019re not a bot. Use --cookies-from-browser or "
            "--cookies for the authentication.",
            4, true, true},
        MapperCase{"botCheckPlainUpper", "ERROR: [youtube] x: CONFIRM YOU'RE NOT A BOT", 4, true, true},
        // "not a bot" alone maps to the sign-in row but is not a sign-in problem.
        MapperCase{"notABotAlone", "ERROR: please prove you are not a bot", 4, false, true},
        MapperCase{"loginRequired", "ERROR: [instagram] x: Login required to access this content", 4, true, true},
        MapperCase{"privateVideo", "ERROR: [youtube] abc: Private video. Sign in if you've been granted access", 5,
                   false, true},
        MapperCase{"diskFull", "ERROR: unable to write data: [Errno 28] No space left on device", 10, false, false},
        MapperCase{"permission", "ERROR: unable to open for writing: [Errno 13] Permission denied: '/media/x.mp4.part'",
                   11, false, false},
        MapperCase{"ffmpegMissing",
                   "ERROR: Postprocessing: ffprobe and ffmpeg not found. Please install or provide the path using "
                   "--ffmpeg-location",
                   2, false, false},
        MapperCase{"mergeFailed", "ERROR: Postprocessing: Conversion failed!", 13, false, false},
        MapperCase{"exitCode", "yt-dlp exited with code 1", 14, false, true}, MapperCase{"empty", "", 14, false, true},
        // An earlier warning never decides anything when yt-dlp closes with its own error line:
        // the row, the sign-in question and the retry question all read the error lines.
        MapperCase{
            "warningBeforeError",
            "WARNING: ffmpeg-location /nonexist does not exist! Continuing without ffmpeg\nERROR: [generic] None: "
            "Unable to download webpage: HTTP Error 403: Forbidden",
            8, false, true},
        MapperCase{"signInWarningBeforeFormatError",
                   "WARNING: [youtube] x: Sign in to confirm you\u2019re not a bot. This helps protect our community\n"
                   "ERROR: [youtube] x: Requested format is not available. Use --list-formats for a list of available "
                   "formats",
                   3, false, true},
        MapperCase{
            "ffmpegWarningBeforeSignInError",
            "WARNING: ffmpeg not found. The downloaded format may not be the best available\nERROR: [youtube] x: "
            "Sign in to confirm you're not a bot. Use --cookies-from-browser or --cookies for the authentication.",
            4, true, true},
        MapperCase{"fileExistsWarningBeforeRateLimit",
                   "WARNING: unable to rename file: file exists\nERROR: [youtube] x: Unable to download webpage: HTTP "
                   "Error 429: Too Many Requests",
                   7, false, true},
        MapperCase{"warningOnly", "WARNING: ffmpeg-location /x does not exist! Continuing without ffmpeg", 2, false,
                   false}),
    [](const ::testing::TestParamInfo<MapperCase>& info) { return std::string(info.param.name); });

// yt-dlp refuses a setting before it reaches any site: its own reason is shown, as it says it.
TEST(DownloadErrorMapper, ARefusedYtDlpOptionShowsYtDlpsOwnReason) {
    const YtDlpDownloadFailure refused(QStringLiteral(
        "Usage: yt-dlp [OPTIONS] URL [URL...]\n\nyt-dlp: error: wrong --extractor-args formatting; it should be "
        "IE_KEY:ARGS, not \"garbage\""));
    const FriendlyDownloadError mapped = DownloadErrorMapper::from(refused);
    EXPECT_EQ(mapped.title(), QStringLiteral("yt-dlp refused a setting"));
    EXPECT_EQ(mapped.detail(),
              QStringLiteral("wrong --extractor-args formatting; it should be IE_KEY:ARGS, not \"garbage\"."));
    EXPECT_EQ(
        mapped.displayText(),
        QStringLiteral("yt-dlp refused a setting: wrong --extractor-args formatting; it should be IE_KEY:ARGS, not "
                       "\"garbage\". Correct it in Settings \u203A Quick presets & yt-dlp, then retry."));
    EXPECT_EQ(DownloadErrorMapper::fromText(QStringLiteral("yt-dlp: error: invalid download retry count \"abc\" given"))
                  .detail(),
              QStringLiteral("invalid download retry count \"abc\" given."));
    // A site's page that merely quotes such a line is no refusal.
    EXPECT_EQ(DownloadErrorMapper::fromText(QStringLiteral("ERROR: page says yt-dlp: error: x")).title(),
              QStringLiteral("Download could not be completed"));
}

TEST(DownloadErrorMapper, DisplayTextJoinsTitleDetailAndHint) {
    EXPECT_EQ(
        DownloadErrorMapper::fromText(QStringLiteral("No space left")).displayText(),
        QStringLiteral("Storage is full: There is not enough free space to finish the download. Free some storage "
                       "or choose another download folder."));
    EXPECT_EQ(DownloadErrorMapper::fromText(QStringLiteral("ffmpeg-location and HTTP Error 403")).title(),
              QStringLiteral("Media tools are unavailable"));
    EXPECT_EQ(DownloadErrorMapper::fromText(QStringLiteral("Access denied; permission denied")).title(),
              QStringLiteral("The website blocked this request"));
}

TEST(DownloadErrorMapper, OnlyYtDlpFailuresAreRetryable) {
    const PlainException plain(QStringLiteral("SPOTIFY MATCH UNAVAILABLE: metadata loaded"));
    EXPECT_EQ(DownloadErrorMapper::rawText(plain),
              QStringLiteral("Exception: SPOTIFY MATCH UNAVAILABLE: metadata loaded"));
    EXPECT_EQ(DownloadErrorMapper::from(plain).title(), QStringLiteral("No matching audio source was found"));
    EXPECT_FALSE(DownloadErrorMapper::isRetryableWithYoutubeJs(plain));
    const PlainException botCheck(QStringLiteral("Sign in to confirm you're not a bot"));
    EXPECT_TRUE(DownloadErrorMapper::isYouTubeAuthenticationError(botCheck));
    EXPECT_FALSE(DownloadErrorMapper::isRetryableWithYoutubeJs(botCheck));

    const auto captured = std::make_exception_ptr(YtDlpDownloadFailure(QStringLiteral("HTTP Error 403")));
    EXPECT_EQ(DownloadErrorMapper::rawText(captured), QStringLiteral("HTTP Error 403"));
    EXPECT_TRUE(DownloadErrorMapper::isRetryableWithYoutubeJs(captured));
    EXPECT_EQ(DownloadErrorMapper::rawText(std::make_exception_ptr(42)), QStringLiteral("unknown error"));
    EXPECT_FALSE(DownloadErrorMapper::isRetryableWithYoutubeJs(std::make_exception_ptr(42)));
}

// A plug-in's channel error reads as code, message and details, each after a space, empty parts
// included; the mapper reads that text as it reads any other.
TEST(DownloadErrorMapper, AChannelErrorReadsAsItsCodeMessageAndDetails) {
    const struct {
        corvane::ChannelError error;
        const char* raw;
    } cases[] = {
        {corvane::ChannelError(QStringLiteral("unavailable"), {}), "unavailable  "},
        {corvane::ChannelError(QStringLiteral("error"), QStringLiteral("no space left"), QStringLiteral("errno 28")),
         "error no space left errno 28"},
        {corvane::ChannelError(QStringLiteral("denied"), {}, QStringLiteral("Sign in to confirm you're not a bot")),
         "denied  Sign in to confirm you're not a bot"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadErrorMapper::rawText(c.error), QString::fromUtf8(c.raw));
        EXPECT_EQ(DownloadErrorMapper::rawText(std::make_exception_ptr(c.error)), QString::fromUtf8(c.raw));
    }
    EXPECT_EQ(DownloadErrorMapper::from(cases[1].error).title(), QStringLiteral("Storage is full"));
    EXPECT_TRUE(DownloadErrorMapper::isYouTubeAuthenticationError(std::make_exception_ptr(cases[2].error)));
    EXPECT_FALSE(DownloadErrorMapper::isRetryableWithYoutubeJs(cases[2].error));
}

}  // namespace
