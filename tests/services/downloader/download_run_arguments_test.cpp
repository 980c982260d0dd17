#include "services/downloader/download_run_arguments.h"

#include <gtest/gtest.h>

namespace {

YtDlpSettings settingsWith(YtDlpSettings::Changes changes) {
    return YtDlpSettings().copyWith(changes);
}

// A run with every optional part present: three streams, embedded subtitles, a cover, FFmpeg,
// cookies, a detected runtime and the system proxy.
DownloadRunInputs fullRun() {
    YtDlpSettings::Changes changes;
    changes.selectedFormatId = QStringLiteral("137+140+251");
    changes.downloadSubtitlesEnabled = true;
    changes.downloadThumbnailEnabled = true;
    changes.embedSubtitles = true;
    DownloadRunInputs inputs{settingsWith(changes), QStringLiteral("https://media.example/watch?v=1"),
                             DownloadRunFolders::below(QStringLiteral("/d"))};
    inputs.ffmpegFolder = QStringLiteral("/opt/ffmpeg");
    inputs.videoExtension = QStringLiteral("mp4");
    inputs.detectedJsRuntime = {QStringLiteral("--js-runtimes"), QStringLiteral("node")};
    inputs.cookieFile = QStringLiteral("/tmp/auth/a.cookies.txt");
    inputs.systemProxy = {QStringLiteral("--proxy"), QStringLiteral("http://127.0.0.1:3128")};
    return inputs;
}

// The arguments after the option set's own, joined with spaces.
std::string tail(const DownloadRunInputs& inputs) {
    const QStringList args = DownloadRunArguments::build(inputs);
    const QStringList own = inputs.settings.toYtDlpArgs();
    EXPECT_EQ(args.mid(0, own.size()), own) << "the option set's own arguments come first";
    return args.mid(own.size()).join(QLatin1Char(' ')).toStdString();
}

TEST(DownloadRunArguments, AFullRunInItsOrder) {
    EXPECT_EQ(tail(fullRun()),
              "--audio-multistreams --no-keep-video --no-keep-fragments --windows-filenames --trim-filenames 180 "
              "--newline --progress --progress-template download:KOVRA_PROGRESS:%(progress._percent_str)s "
              "--print after_move:KOVRA_FILE:%(filepath)j -P temp:/d/temp --ffmpeg-location /opt/ffmpeg "
              "-P home:/d/temp -o %(title)s [%(id)s] [%(format_id)s].%(ext)s "
              "--ignore-errors --retries 10 --fragment-retries 10 --file-access-retries 3 --retry-sleep http:exp=1:30 "
              "--sleep-subtitles 1 --write-subs --write-auto-subs --sub-langs all --sub-format best --convert-subs srt "
              "--embed-subs -P subtitle:/d/Subtitle "
              "--write-thumbnail --convert-thumbnails jpg -P thumbnail:/d/Cover "
              "--js-runtimes node --ffmpeg-location /opt/ffmpeg --cookies /tmp/auth/a.cookies.txt "
              "--proxy http://127.0.0.1:3128 https://media.example/watch?v=1");
}

TEST(DownloadRunArguments, LeavesOutWhatTheRunDoesNotNeed) {
    const std::string fixed =
        "--windows-filenames --trim-filenames 180 --newline --progress --progress-template "
        "download:KOVRA_PROGRESS:%(progress._percent_str)s --print after_move:KOVRA_FILE:%(filepath)j -P temp:/d/temp ";
    DownloadRunInputs bare{YtDlpSettings(), QStringLiteral("https://x/1"), DownloadRunFolders::below("/d")};
    EXPECT_EQ(tail(bare), fixed + "-P home:/d/temp -o %(title)s [%(id)s] [%(format_id)s].%(ext)s https://x/1");

    // Audio-only with two audio streams: no merge; the YouTube.js route fetches the subtitles
    // itself.
    YtDlpSettings::Changes audio;
    audio.selectedFormatId = QStringLiteral("140+251");
    audio.downloadType = QStringLiteral("audio");
    audio.downloadSubtitlesEnabled = true;
    DownloadRunInputs audioRun = fullRun();
    audioRun.settings = settingsWith(audio);
    audioRun.subtitlesFromYoutubeJs = true;
    audioRun.ffmpegFolder.reset();
    audioRun.cookieFile.reset();
    EXPECT_EQ(tail(audioRun), "--audio-multistreams " + fixed +
                                  "-P home:/d/temp -o %(title)s [%(id)s] [%(format_id)s].%(ext)s --js-runtimes node "
                                  "--proxy http://127.0.0.1:3128 https://media.example/watch?v=1");
}

TEST(DownloadRunArguments, AnOptionSetWithItsOwnRuntimeOrProxyTakesNeitherFromOutside) {
    YtDlpSettings::Changes own;
    own.jsRuntime = QStringLiteral("deno");
    own.proxy = QStringLiteral("socks5://127.0.0.1:1080");
    DownloadRunInputs inputs = fullRun();
    inputs.settings = settingsWith(own);
    EXPECT_FALSE(DownloadRunArguments::takesDetectedJsRuntime(inputs.settings));
    EXPECT_FALSE(DownloadRunArguments::takesSystemProxy(inputs.settings));
    const QStringList args = DownloadRunArguments::build(inputs);
    EXPECT_EQ(args.count(QStringLiteral("--js-runtimes")), 1);
    EXPECT_EQ(args.count(QStringLiteral("--proxy")), 1);
    EXPECT_FALSE(args.contains(QStringLiteral("node")));
    EXPECT_FALSE(args.contains(QStringLiteral("http://127.0.0.1:3128")));
    EXPECT_TRUE(DownloadRunArguments::takesDetectedJsRuntime(YtDlpSettings()));
    EXPECT_TRUE(DownloadRunArguments::takesSystemProxy(YtDlpSettings()));

    YtDlpSettings::Changes extract;
    extract.extractAudio = true;
    EXPECT_TRUE(DownloadRunArguments::isAudioOnly(settingsWith(extract)));
    EXPECT_FALSE(DownloadRunArguments::isAudioOnly(YtDlpSettings()));
}

}  // namespace
