// The argument lists go through the real yt-dlp (the Debian package) against a clip served on
// 127.0.0.1, to show that yt-dlp accepts every option they carry. This yt-dlp (2023.03) predates
// --js-runtimes, --no-js-runtimes, --remote-components and --impersonate, so the runs leave
// those options off through the settings (the engine leaves them out for such a release).

#include "shared/models/custom_preset.h"
#include "shared/models/yt_dlp_settings.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Standard output and standard error are kept apart because the probe test parses the first as
// JSON and the tests print the second when a run fails.
struct ToolRun {
    // -1 stands for a run that did not end normally, so a check for 0 fails on it.
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs one program to its end and blocks meanwhile. The arguments go to the process as a list with
// no shell between, so spaces and characters such as %( need no quoting.
ToolRun runTool(const QString& program, const QStringList& args, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    // The limit is 120000 ms, two minutes, so a stuck download fails its test instead of hanging
    // the whole run. QProcess keeps collecting both output channels while it waits, so a talkative
    // program does not block on a full pipe.
    if (!process.waitForFinished(120000)) {
        process.kill();
        // kill only requests the end. This second wait lets the process finish before its status
        // is read and before the QProcess is destroyed.
        process.waitForFinished();
    }
    // The exit code means something only after a normal exit. A killed or crashed process is
    // reported as -1, and what it wrote until then is still returned for the failure message.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Makes a small clip, serves it over HTTP and gives each test a fresh output directory path.
// GoogleTest builds a new fixture object per test, so files and recorded requests do not carry
// over from one test to the next.
class YtDlpRealRun : public ::testing::Test {
protected:
    void SetUp() override {
        // findExecutable searches PATH and gives an empty string when nothing is found, which the
        // assertions below turn into a clear message. A fatal failure in SetUp also keeps the test
        // body from running.
        ytDlp = QStandardPaths::findExecutable(QStringLiteral("yt-dlp"));
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
        ASSERT_FALSE(ytDlp.isEmpty()) << "yt-dlp is not installed (scripts/setup installs it)";
        ASSERT_FALSE(ffmpeg.isEmpty() || ffprobe.isEmpty()) << "ffmpeg is not installed";

        // The tools inherit the test's own environment, PATH included, so yt-dlp can find ffmpeg
        // by itself. It must be set before the first runTool call.
        environment = QProcessEnvironment::systemEnvironment();

        const QString clip = data.path(QStringLiteral("clip.mp4"));
        // Generates the clip from ffmpeg's built-in sources, so no media file is needed: one
        // second of 64x48 picture at 5 frames a second, thus 5 frames, with a 440 Hz tone. It
        // carries both video and audio.
        const ToolRun made = runTool(
            ffmpeg,
            {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
             QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=duration=1:size=64x48:rate=5"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:duration=1"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
             QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"), clip},
            environment);
        ASSERT_EQ(made.exitCode, 0) << made.errors.toStdString();
        server.serveFile("/clip.mp4", clip, "video/mp4");
        // Separate from the place of the source clip, which is also named clip.mp4. Were the two
        // the same, the file would be listed even if nothing had been downloaded.
        output = data.path(QStringLiteral("out"));
    }

    // A download run: the settings' arguments, then what the download run itself adds.
    ToolRun download(const YtDlpSettings& settings) {
        QStringList args = settings.toYtDlpArgs();
        // The title of a direct link comes from its file name, so this template turns /clip.mp4
        // into clip.mp4, the name the tests expect.
        args << QStringLiteral("-P") << output << QStringLiteral("-o") << QStringLiteral("%(title)s.%(ext)s")
             << server.url(QStringLiteral("/clip.mp4")).toString();
        return runTool(ytDlp, args, environment);
    }

    // A directory that does not exist gives an empty list. Leftover partial files would be listed
    // too, so comparing with one exact name also shows that the run finished cleanly.
    QStringList downloadedFiles() const { return QDir(output).entryList(QDir::Files); }

    // Declared before the server and so destroyed after it, as the server serves a file stored
    // under this location.
    TempAppData data;
    test_support::TestHttpServer server;
    QProcessEnvironment environment;
    QString ytDlp;
    QString output;
};

}  // namespace

TEST_F(YtDlpRealRun, DefaultPresetDownloadsTheClip) {
    const ToolRun run = download(CustomPreset::defaultPreset().settings());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList files = downloadedFiles();
    // ASSERT is needed here because files.first() below must not be called on an empty list.
    ASSERT_EQ(files, QStringList{QStringLiteral("clip.mp4")}) << run.errors.toStdString();
    EXPECT_GT(QFileInfo(QDir(output).filePath(files.first())).size(), 1000);
}

TEST_F(YtDlpRealRun, DefaultPresetProbeListIsAccepted) {
    QStringList args = CustomPreset::defaultPreset().settings().toExtractionArgs();
    args << QStringLiteral("--dump-single-json") << QStringLiteral("--skip-download")
         << server.url(QStringLiteral("/clip.mp4")).toString();
    const ToolRun run = runTool(ytDlp, args, environment);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // parse throws on anything but one JSON document, so a stray message on standard output fails
    // the test as well.
    const auto info = nlohmann::json::parse(run.output.toStdString());
    EXPECT_EQ(info.value("ext", ""), "mp4");
}

// Every option this yt-dlp knows, at once (aria2c and a proxy need programs this machine lacks).
TEST_F(YtDlpRealRun, EveryOptionThisYtDlpKnowsIsAccepted) {
    // The zero sleeps, the high 50M limit and the low 1K throttling threshold keep the run short
    // while their options are still exercised. The retry counts of 2 differ from the defaults of
    // 10 and 3, otherwise their options would be left out. IPv4 is forced, not IPv6, to match the
    // server's address.
    const YtDlpSettings settings =
        CustomPreset::defaultPreset().settings().copyWith({.selectedFormatId = QStringLiteral("best"),
                                                           .fragmentRetries = 2,
                                                           .fileAccessRetries = 2,
                                                           .extractorRetries = 1,
                                                           .checkFormats = true,
                                                           .hlsUseMpegTs = true,
                                                           .rateLimit = QStringLiteral("50M"),
                                                           .throttledRate = QStringLiteral("1K"),
                                                           .bufferSize = QStringLiteral("16K"),
                                                           .httpChunkSize = QStringLiteral("64K"),
                                                           .socketTimeout = 10,
                                                           .forceIpv4 = true,
                                                           .verbose = true,
                                                           .userAgent = QStringLiteral("TavraneTest/1.0"),
                                                           .minSleepInterval = QStringLiteral("0"),
                                                           .maxSleepInterval = QStringLiteral("0"),
                                                           .retrySleep = QStringLiteral("http:exp=1:2"),
                                                           .sleepRequests = QStringLiteral("0"),
                                                           .sleepSubtitles = QStringLiteral("0"),
                                                           .extractorArgs = QStringLiteral("youtube:player_client=web"),
                                                           .liveFromStart = true,
                                                           .waitForVideo = QStringLiteral("1")});
    const ToolRun run = download(settings);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(downloadedFiles(), QStringList{QStringLiteral("clip.mp4")});
    // The user agent reached the server.
    bool sawAgent = false;
    // One matching request is enough, as a run may send several. It proves that the value took
    // effect, which an exit code of 0 alone would not.
    for (const auto& request : server.requests()) {
        sawAgent = sawAgent || request.header("user-agent") == "TavraneTest/1.0";
    }
    EXPECT_TRUE(sawAgent);
}
