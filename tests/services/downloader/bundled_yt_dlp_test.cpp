// The yt-dlp the build bundles, put in place by the first start as the managed copy: the system's
// python3 runs it, it reports the version the build recorded, and the engine gives it what a
// current release takes (the JavaScript runtime found on PATH among it) for an inspection and a
// download of a clip served on 127.0.0.1.
#include "engine_fixture.h"

#include "bundled_yt_dlp.h"

namespace engine_test {
namespace {

using test_support::await;

class BundledYtDlpTest : public EngineTest {
protected:
    YtDlpManager bundled{YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")),
                                              QStringLiteral(TAVRANE_BUNDLED_YT_DLP_FOLDER)}};
    DownloadEngine bundledEngine{parts.with(bundled, ffmpeg, database)};
};

TEST_F(BundledYtDlpTest, TheFirstStartInstallsItAndItTakesTheCurrentOptions) {
    await(bundledEngine.runner.initialize());
    ASSERT_TRUE(bundledEngine.tools.ytDlpPath().has_value());
    EXPECT_EQ(bundledEngine.tools.ytDlpPath(), bundled.getYtDlpPath());
    EXPECT_EQ(await(bundled.getCurrentVersion()), QStringLiteral(TAVRANE_BUNDLED_YT_DLP_VERSION));
    EXPECT_TRUE(logText().contains(
        QStringLiteral("Installed bundled yt-dlp " TAVRANE_BUNDLED_YT_DLP_VERSION " without a download")));

    const YtDlpSettings settings = settingsIn({});
    const QString link = url(QStringLiteral("/clip.mp4"));
    ASSERT_TRUE(await(bundledEngine.probe.ensureYtDlpReady({}, {}, settings.updateChannel())));
    EXPECT_EQ(await(bundledEngine.probe.extractVideoInfo(link, false, settings))["title"], "clip");
    EXPECT_EQ(await(bundledEngine.probe.getAvailableFormats(link, false, settings)).size(), 1);
    Updates updates;
    await(bundledEngine.runner.startDownload(storedItem(link), updates.callback(), settings));
    ASSERT_EQ(updates.last().status(), DownloadStatus::completed)
        << updates.last().errorMessage().value_or("").toStdString();
    EXPECT_TRUE(QFileInfo::exists(*updates.last().filePath()));

    EXPECT_EQ(bundledEngine.probe.takeOptionGapNotice(), std::nullopt);
    EXPECT_TRUE(logText().contains(QStringLiteral("--js-runtimes node"))) << "Node.js is on the PATH setup leaves";
}

}  // namespace
}  // namespace engine_test
