// The download run against a stand-in for yt-dlp that records how it was started, prints a
// progress line and waits for a child of its own, as yt-dlp waits for ffmpeg.
#include "engine_fixture.h"

#include "fake_tools.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "support/test_files.h"

namespace engine_test {
namespace {

using test_support::await;
using test_support::waitUntil;

class FakeYtDlpTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const QString tool = QDir(tools.folder()).filePath(QStringLiteral("yt-dlp"));
        QFile::remove(tool);
        const QByteArray dir = QDir(appData.path(QStringLiteral("fake"))).absolutePath().toUtf8();
        QDir().mkpath(QString::fromUtf8(dir));
        test_support::writeExecutable(tool, R"sh(#!/bin/sh
PATH=/usr/bin:/bin
[ "$1" = "--version" ] && { echo 2023.03.04; exit 0; }
tr '\0' ' ' < /proc/$$/cmdline >> ')sh" + dir + R"sh(/cmdlines'
echo >> ')sh" + dir + R"sh(/cmdlines'
previous=
for arg in "$@"; do
    if [ "$previous" = "--config-locations" ]; then
        cat "$arg" >> ')sh" + dir + R"sh(/configs'
        stat -c '%a' "$arg" "$(dirname "$arg")" >> ')sh" +
                                                dir + R"sh(/modes'
    fi
    previous=$arg
done
case " $* " in *" --dump-single-json "*)
    echo '{"id": "x", "title": "Fake", "formats": [{"format_id": "18", "ext": "mp4", "vcodec": "avc1", "acodec": "mp4a"}]}'
    exit 0;;
esac
sleep 60 &
echo $! > ')sh" + dir + R"sh(/child.pid'
echo 'KOVRA_PROGRESS: 5.0%'
wait
)sh");
        _dir = QString::fromUtf8(dir);
    }

    QString recorded(const char* name) const {
        return QString::fromUtf8(test_support::readFile(QDir(_dir).filePath(QString::fromLatin1(name))));
    }

    // Starts a download in the background and waits until the stand-in runs with its child.
    qint64 startRun(const DownloadItem& item, const YtDlpSettings& settings) {
        _run.emplace(runInBackground(&engine.runner, item, &updates, settings, &ended));
        EXPECT_TRUE(waitUntil([&] {
            return std::any_of(updates.seen.begin(), updates.seen.end(),
                               [](const DownloadItem& update) { return update.progress() > 0; });
        }));
        return recorded("child.pid").trimmed().toLongLong();
    }

    Updates updates;
    bool ended = false;

private:
    QString _dir;
    std::optional<QCoro::Task<>> _run;
};

TEST_F(FakeYtDlpTest, CancellingARunEndsTheProcessesYtDlpStarted) {
    const DownloadItem item = storedItem(url(QStringLiteral("/clip.mp4")));
    const qint64 child = startRun(item, settingsIn({}));
    ASSERT_GT(child, 0);
    ASSERT_TRUE(fake_tools::processRuns(child));

    await(engine.runner.cancelDownload(*item.id()));
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(fake_tools::processRuns(child)) << "yt-dlp's own child outlived the cancellation";
    EXPECT_EQ(updates.last().status(), DownloadStatus::cancelled);
}

// Every local user can read a command line; the proxy's password reaches yt-dlp only through a
// file of the user's own, in the probe and in the run, and the file goes with the run.
TEST_F(FakeYtDlpTest, CredentialsReachYtDlpOnlyThroughAPrivateFile) {
    YtDlpSettings::Changes changes;
    changes.proxy = QStringLiteral("http://proxyuser:pr0xy-s3cret@127.0.0.1:9");
    const YtDlpSettings settings = settingsIn(changes);
    const QString link = url(QStringLiteral("/clip.mp4"));
    EXPECT_EQ(await(engine.probe.extractVideoInfo(link, false, settings))["title"], "Fake");
    const DownloadItem item = storedItem(link);
    startRun(item, settings);

    const QStringList cmdlines = recorded("cmdlines").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(cmdlines.size(), 2);
    for (const QString& cmdline : cmdlines) {
        EXPECT_FALSE(cmdline.contains(QStringLiteral("s3cret"))) << cmdline.toStdString();
        EXPECT_FALSE(cmdline.contains(QStringLiteral("--proxy"))) << cmdline.toStdString();
        EXPECT_TRUE(cmdline.contains(QStringLiteral("--config-locations ") + YtDlpCredentialFile::folder()))
            << cmdline.toStdString();
    }
    EXPECT_EQ(recorded("configs").count(QStringLiteral("'--proxy'\n'http://proxyuser:pr0xy-s3cret@127.0.0.1:9'")), 2);
    EXPECT_EQ(recorded("modes"), QStringLiteral("600\n700\n600\n700\n"));

    await(engine.runner.cancelDownload(*item.id()));
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_TRUE(QDir(YtDlpCredentialFile::folder()).isEmpty()) << "the files go with their runs";
    EXPECT_FALSE(logText().contains(QStringLiteral("pr0xy-s3cret")));
}

}  // namespace
}  // namespace engine_test
