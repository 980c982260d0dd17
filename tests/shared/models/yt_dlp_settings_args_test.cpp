/*
 * Checks the argument lists that an option set turns into for yt-dlp, one for a download and one
 * for a probe that only reads information. Each test holds a table that puts an option set beside
 * the two exact lists it must give, and a loop converts the set with toYtDlpArgs and
 * toExtractionArgs and compares whole lists, so a missing, extra or moved argument fails. The
 * expected lists are joined from shared pieces in the order the converters emit them. The first
 * table takes built-in presets, and the second starts from default settings and changes options
 * through copyWith.
 */
#include "shared/models/custom_preset.h"
#include "shared/models/yt_dlp_settings.h"

#include <gtest/gtest.h>

namespace {

// Each literal is copied into a QString of its own, so the result does not depend on the
// initializer_list, whose array is gone once the calling expression ends. No items give an empty
// list.
QStringList list(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items) {
        result << QString::fromUtf8(item);
    }
    return result;
}

// Every expected download list ends with these four, so an option added to the converter has to
// come out before them or all the rows fail. The probe lists keep only --no-color of the four, and
// have it second, right after --ignore-config.
const QStringList closing = list({"--continue", "--no-overwrites", "--embed-metadata", "--no-color"});

// One option set and the two lists it must give.
struct Row {
    // Label for SCOPED_TRACE. The loop checks all rows on the same two lines, so a failure needs
    // it to tell which row broke.
    const char* name;
    // Made from the default settings with copyWith, so a row's lists differ from those of the
    // defaults row only through the fields it names.
    YtDlpSettings settings;
    QStringList download;
    // Expected from toExtractionArgs. Options that act on the media transfer, such as -N, -R and
    // -r, are absent here even when the settings hold them.
    QStringList probe;
};

}  // namespace

TEST(YtDlpArgs, BuiltInPresetsGiveTheirExactLists) {
    // Like Row, but the preset supplies both the settings and, through its id, the label for a
    // failure.
    struct Expected {
        CustomPreset preset;
        QStringList download;
        QStringList probe;
    };
    // An option at its default is mostly left out, while -R, --extractor-retries and
    // --socket-timeout are written each time. The resilient preset therefore shows
    // --fragment-retries 30 and --file-access-retries 10, but the default preset, which keeps 10
    // and 3, shows neither. For the gentle preset the probe keeps --sleep-requests 1 and drops the
    // 5 to 10 second sleep between downloads.
    const Expected presets[] = {
        {CustomPreset::defaultPreset(),
         list({"--ignore-config", "-N", "4", "-R", "10", "--extractor-retries", "3", "--socket-timeout", "20"}) +
             closing,
         list({"--ignore-config", "--no-color", "--extractor-retries", "3", "--socket-timeout", "20"})},
        {CustomPreset::speedPreset(),
         list({"--ignore-config", "-N", "8", "-R", "10", "--extractor-retries", "3", "--socket-timeout", "20"}) +
             closing,
         list({"--ignore-config", "--no-color", "--extractor-retries", "3", "--socket-timeout", "20"})},
        {CustomPreset::resilientPreset(),
         list({"--ignore-config", "-R", "30", "--fragment-retries", "30", "--file-access-retries", "10",
               "--extractor-retries", "10", "--socket-timeout", "60", "--retry-sleep", "http:exp=1:20"}) +
             closing,
         list({"--ignore-config", "--no-color", "--extractor-retries", "10", "--socket-timeout", "60", "--retry-sleep",
               "http:exp=1:20"})},
        {CustomPreset::gentleYouTubePreset(),
         list({"--ignore-config", "-R", "10", "--extractor-retries", "5", "--socket-timeout", "30",
               "--min-sleep-interval", "5", "--max-sleep-interval", "10", "--sleep-requests", "1"}) +
             closing,
         list({"--ignore-config", "--no-color", "--extractor-retries", "5", "--socket-timeout", "30",
               "--sleep-requests", "1"})},
        {CustomPreset::limitedBandwidthPreset(),
         list({"--ignore-config", "-R", "20", "--fragment-retries", "20", "--file-access-retries", "5",
               "--extractor-retries", "5", "-r", "2M", "--socket-timeout", "60"}) +
             closing,
         list({"--ignore-config", "--no-color", "--extractor-retries", "5", "--socket-timeout", "60"})},
    };
    // The checks are EXPECT, not ASSERT, so one wrong preset does not hide the results of those
    // after it.
    for (const Expected& e : presets) {
        SCOPED_TRACE(e.preset.id().toStdString());
        // QStringList equality compares length, order and text, so an option and its value must be
        // neighbours and in the right place.
        EXPECT_EQ(e.preset.settings().toYtDlpArgs(), e.download);
        EXPECT_EQ(e.preset.settings().toExtractionArgs(), e.probe);
    }
}

// Covers what the presets do not reach: options that exclude or depend on each other, blank and
// empty texts, and fields that yield no argument.
TEST(YtDlpArgs, OptionCombinations) {
    // Default settings, not the default preset: they hold one concurrent fragment, so no -N
    // appears, whereas the preset gives -N 4.
    const YtDlpSettings base;
    // The pieces below are what default settings yield, kept apart because options land between
    // them: the selector and the runtime options go between head and retries, the downloader
    // between extractor and timeout, and -4 or -6 after timeout.
    const QStringList head = list({"--ignore-config"});
    const QStringList retries = list({"-R", "10"});
    const QStringList extractor = list({"--extractor-retries", "3"});
    const QStringList timeout = list({"--socket-timeout", "20"});
    // The probe has its own head because --no-color comes at the front there and at the end of a
    // download list.
    const QStringList probeHead = list({"--ignore-config", "--no-color"});

    // Retry counts are left out by comparison with their defaults, not with zero, so 0 is written
    // as --fragment-retries 0. Runtime paths are trimmed: three spaces count as no path and give
    // "deno", while "  /opt/node bin/node " gives the single element "node:/opt/node bin/node"
    // with its inner space. Only the exact text "auto" means no runtime option. Rate limit and
    // user agent are not trimmed, so " " is still passed. A maximum sleep needs a minimum to be
    // written. In the last row the probe also puts the sleep options before --user-agent, the
    // reverse of the download order.
    const Row rows[] = {
        {"defaults", base, head + retries + extractor + timeout + closing, probeHead + extractor + timeout},
        {"one fragment, default retry counts written only when changed",
         base.copyWith({.concurrentFragments = 1, .fragmentRetries = 0, .fileAccessRetries = 0}),
         head + retries + list({"--fragment-retries", "0", "--file-access-retries", "0"}) + extractor + timeout +
             closing,
         probeHead + extractor + timeout},
        {"runtime without a path",
         base.copyWith({.jsRuntime = QStringLiteral("deno"), .jsRuntimePath = QStringLiteral("   ")}),
         head + list({"--no-js-runtimes", "--js-runtimes", "deno"}) + retries + extractor + timeout + closing,
         probeHead + list({"--no-js-runtimes", "--js-runtimes", "deno"}) + extractor + timeout},
        {"runtime path trimmed and joined",
         base.copyWith({.jsRuntime = QStringLiteral("node"), .jsRuntimePath = QStringLiteral("  /opt/node bin/node ")}),
         head + list({"--no-js-runtimes", "--js-runtimes", "node:/opt/node bin/node"}) + retries + extractor + timeout +
             closing,
         probeHead + list({"--no-js-runtimes", "--js-runtimes", "node:/opt/node bin/node"}) + extractor + timeout},
        {"auto in capitals is a runtime name", base.copyWith({.jsRuntime = QStringLiteral("AUTO")}),
         head + list({"--no-js-runtimes", "--js-runtimes", "AUTO"}) + retries + extractor + timeout + closing,
         probeHead + list({"--no-js-runtimes", "--js-runtimes", "AUTO"}) + extractor + timeout},
        {"path alone is ignored under auto", base.copyWith({.jsRuntimePath = QStringLiteral("/usr/bin/node")}),
         head + retries + extractor + timeout + closing, probeHead + extractor + timeout},
        {"remote components", base.copyWith({.allowRemoteComponents = true}),
         head + list({"--remote-components", "ejs:github"}) + retries + extractor + timeout + closing,
         probeHead + list({"--remote-components", "ejs:github"}) + extractor + timeout},
        {"IPv4 wins over IPv6", base.copyWith({.forceIpv4 = true, .forceIpv6 = true}),
         head + retries + extractor + timeout + list({"-4"}) + closing, probeHead + extractor + timeout + list({"-4"})},
        {"IPv6 alone", base.copyWith({.forceIpv6 = true}),
         head + retries + extractor + timeout + list({"-6"}) + closing, probeHead + extractor + timeout + list({"-6"})},
        {"maximum sleep without a minimum", base.copyWith({.maxSleepInterval = QStringLiteral("10")}),
         head + retries + extractor + timeout + closing, probeHead + extractor + timeout},
        {"empty selector", base.copyWith({.selectedFormatId = QString()}),
         head + retries + extractor + timeout + closing, probeHead + extractor + timeout},
        {"selector", base.copyWith({.selectedFormatId = QStringLiteral("137+140")}),
         head + list({"-f", "137+140"}) + retries + extractor + timeout + closing, probeHead + extractor + timeout},
        {"aria2c", base.copyWith({.useAria2c = true}),
         head + retries + extractor +
             list({"--downloader", "aria2c", "--downloader-args", "aria2c:\"-x 16 -s 16 -k 1M\""}) + timeout + closing,
         probeHead + extractor + timeout},
        {"blank texts pass unchanged",
         base.copyWith({.rateLimit = QStringLiteral(" "), .userAgent = QStringLiteral("  ")}),
         head + retries + extractor + list({"-r", " "}) + timeout + list({"--user-agent", "  "}) + closing,
         probeHead + extractor + timeout + list({"--user-agent", "  "})},
        {"per-download and stored-only fields give nothing",
         base.copyWith({.downloadType = QStringLiteral("audio"),
                        .downloadSubtitlesEnabled = true,
                        .downloadPath = QStringLiteral("/d"),
                        .cookiesFile = QStringLiteral("/c"),
                        .outputTemplate = QStringLiteral("%(id)s"),
                        .embedSubtitles = true,
                        .extractAudio = true,
                        .cookiesFromBrowser = QStringLiteral("firefox")}),
         head + retries + extractor + timeout + closing, probeHead + extractor + timeout},
        {"everything",
         base.copyWith({.jsRuntime = QStringLiteral("bun"),
                        .allowRemoteComponents = true,
                        .selectedFormatId = QStringLiteral("best"),
                        .concurrentFragments = 3,
                        .retries = 2,
                        .fragmentRetries = 4,
                        .fileAccessRetries = 5,
                        .extractorRetries = 6,
                        .checkFormats = true,
                        .hlsUseMpegTs = true,
                        .rateLimit = QStringLiteral("1M"),
                        .throttledRate = QStringLiteral("100K"),
                        .useAria2c = true,
                        .bufferSize = QStringLiteral("16K"),
                        .httpChunkSize = QStringLiteral("10M"),
                        .proxy = QStringLiteral("socks5://127.0.0.1:1080"),
                        .socketTimeout = 7,
                        .forceIpv6 = true,
                        .verbose = true,
                        .userAgent = QStringLiteral("UA"),
                        .minSleepInterval = QStringLiteral("1"),
                        .maxSleepInterval = QStringLiteral("2"),
                        .retrySleep = QStringLiteral("linear=1"),
                        .sleepRequests = QStringLiteral("0.5"),
                        .sleepSubtitles = QStringLiteral("3"),
                        .extractorArgs = QStringLiteral("youtube:player_client=web"),
                        .impersonateTarget = QStringLiteral("chrome"),
                        .liveFromStart = true,
                        .waitForVideo = QStringLiteral("5-60")}),
         list({"--ignore-config",
               "-f",
               "best",
               "--no-js-runtimes",
               "--js-runtimes",
               "bun",
               "--remote-components",
               "ejs:github",
               "-N",
               "3",
               "-R",
               "2",
               "--fragment-retries",
               "4",
               "--file-access-retries",
               "5",
               "--extractor-retries",
               "6",
               "--check-formats",
               "--hls-use-mpegts",
               "-r",
               "1M",
               "--throttled-rate",
               "100K",
               "--buffer-size",
               "16K",
               "--http-chunk-size",
               "10M",
               "--downloader",
               "aria2c",
               "--downloader-args",
               "aria2c:\"-x 16 -s 16 -k 1M\"",
               "--proxy",
               "socks5://127.0.0.1:1080",
               "--socket-timeout",
               "7",
               "-6",
               "-v",
               "--user-agent",
               "UA",
               "--min-sleep-interval",
               "1",
               "--max-sleep-interval",
               "2",
               "--retry-sleep",
               "linear=1",
               "--sleep-requests",
               "0.5",
               "--sleep-subtitles",
               "3",
               "--extractor-args",
               "youtube:player_client=web",
               "--impersonate",
               "chrome",
               "--live-from-start",
               "--wait-for-video",
               "5-60"}) +
             closing,
         list({"--ignore-config",
               "--no-color",
               "--no-js-runtimes",
               "--js-runtimes",
               "bun",
               "--remote-components",
               "ejs:github",
               "--extractor-retries",
               "6",
               "--check-formats",
               "--proxy",
               "socks5://127.0.0.1:1080",
               "--socket-timeout",
               "7",
               "-6",
               "--retry-sleep",
               "linear=1",
               "--sleep-requests",
               "0.5",
               "--user-agent",
               "UA",
               "--extractor-args",
               "youtube:player_client=web",
               "--impersonate",
               "chrome",
               "--live-from-start",
               "--wait-for-video",
               "5-60"})},
    };
    // Each row goes through both converters, so a change meant for one list that leaks into the
    // other shows up here.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.settings.toYtDlpArgs(), row.download);
        EXPECT_EQ(row.settings.toExtractionArgs(), row.probe);
    }
    // The downloader arguments are one element of 26 characters.
    EXPECT_EQ(base.copyWith({.useAria2c = true}).toYtDlpArgs().at(8).size(), 26);
}
