// The link probe against a stand-in for yt-dlp that says far too much, or never ends: what it
// writes is capped, Cancel ends it, and what is kept of an answer is bounded and logged as cut.
#include "engine_fixture.h"

#include "fake_tools.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/probe_answer_bounds.h"
#include "support/test_files.h"

namespace engine_test {
namespace {

using test_support::await;
using test_support::waitUntil;
using Json = nlohmann::ordered_json;

class ProbeBoundsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _dir = QDir(appData.path(QStringLiteral("fake"))).absolutePath();
        QDir().mkpath(_dir);
        const QByteArray dir = _dir.toUtf8();
        test_support::writeFile(_dir + QStringLiteral("/large.py"), R"py(import json
print(json.dumps({"id": "x", "title": "T" * 100000, "formats": [
    {"format_id": str(i), "ext": "mp4", "vcodec": "avc1", "acodec": "mp4a", "url": "https://example.invalid/%d" % i}
    for i in range(2500)]}))
)py");
        test_support::writeFile(_dir + QStringLiteral("/error.py"), R"py(import sys
sys.stderr.write("WARNING: noise " * 10000 + "\nERROR: Unsupported URL: https://example.invalid/\n")
sys.exit(1)
)py");
        const QString tool = QDir(tools.folder()).filePath(QStringLiteral("yt-dlp"));
        QFile::remove(tool);
        test_support::writeExecutable(tool, R"sh(#!/bin/sh
PATH=/usr/bin:/bin
[ "$1" = "--version" ] && { echo 2023.03.04; exit 0; }
echo $$ > ')sh" + dir + R"sh(/probe.pid'
case "$TAVRANE_FAKE_PROBE" in
endless) exec yes 'an endless line of output' ;;
endless-error) yes 'WARNING: an endless warning' >&2 ;;
hang) sleep 600 & echo $! > ')sh" + dir + R"sh(/child.pid'; wait ;;
large) exec python3 ')sh" + dir + R"sh(/large.py' ;;
error) exec python3 ')sh" + dir + R"sh(/error.py' ;;
*) echo '{"id": "x", "title": "Fake", "formats": [{"format_id": "18", "ext": "mp4", "vcodec": "avc1", "acodec": "mp4a"}]}' ;;
esac
)sh");
    }
    void TearDown() override {
        qunsetenv("TAVRANE_FAKE_PROBE");
        EngineTest::TearDown();
    }

    void behave(const char* mode) { qputenv("TAVRANE_FAKE_PROBE", mode); }
    qint64 recordedPid(const char* name) const {
        return test_support::readFile(_dir + QLatin1Char('/') + QString::fromLatin1(name)).trimmed().toLongLong();
    }
    QString link() const { return url(QStringLiteral("/clip.mp4")); }

    QString _dir;
};

TEST_F(ProbeBoundsTest, OutputPastTheCapStopsTheProbe) {
    for (const char* mode : {"endless", "endless-error"}) {
        SCOPED_TRACE(mode);
        behave(mode);
        try {
            await(engine.probe.extractVideoInfo(link(), false, YtDlpSettings()));
            ADD_FAILURE() << "an endless probe returned";
        } catch (const InputLimitError& error) {
            EXPECT_TRUE(error.message().contains(
                QStringLiteral("wrote more than %1 bytes of output").arg(ProbeAnswerBounds::maxOutputBytes)))
                << error.what();
        }
        EXPECT_FALSE(fake_tools::processRuns(recordedPid("probe.pid"))) << "the stopped yt-dlp runs on";
    }
}

TEST_F(ProbeBoundsTest, CancelEndsAProbeThatWouldNeverEnd) {
    behave("hang");
    auto probe = engine.probe.extractVideoInfo(link(), false, YtDlpSettings());
    ASSERT_TRUE(waitUntil([&] { return recordedPid("child.pid") > 0; }));
    engine.probe.cancelProbes();
    EXPECT_THROW(await(std::move(probe), 10s), CancelledError);
    EXPECT_FALSE(fake_tools::processRuns(recordedPid("probe.pid")));
    // The kill reaches yt-dlp's child at once, but a loaded machine may take a moment to end it.
    const qint64 child = recordedPid("child.pid");
    EXPECT_TRUE(waitUntil([&] { return !fake_tools::processRuns(child); }, 10s))
        << "what yt-dlp started outlived the cancel";

    // The cancel ended that probe only: the next one runs as usual.
    behave("plain");
    EXPECT_EQ(await(engine.probe.extractVideoInfo(link(), false, YtDlpSettings()))["title"], "Fake");
}

TEST_F(ProbeBoundsTest, AnAnswerKeepsABoundedTitleAndFormatListAndTheLogSaysWhatWasCut) {
    behave("large");
    const Json info = await(engine.probe.extractVideoInfo(link(), false, YtDlpSettings()));
    const QString title = QString::fromStdString(info["title"].get<std::string>());
    EXPECT_EQ(title, QString(ProbeAnswerBounds::maxTitleLength, QLatin1Char('T')) + QChar(0x2026));
    const QList<VideoFormat> formats = await(engine.probe.getAvailableFormats(link(), false, YtDlpSettings()));
    EXPECT_EQ(formats.size(), qsizetype(ProbeAnswerBounds::maxFormats));
    EXPECT_EQ(formats.last().formatId(), QString::number(ProbeAnswerBounds::maxFormats - 1));
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("The title of the probed link was cut from 100000 to 1000 characters")));
    EXPECT_TRUE(log.contains(QStringLiteral("the probed link listed 2500 formats; the first 1000 were kept")));
}

TEST_F(ProbeBoundsTest, AHugeErrorKeepsItsEndAndSaysHowMuchWasCut) {
    behave("error");
    try {
        await(engine.probe.extractVideoInfo(link(), false, YtDlpSettings()));
        ADD_FAILURE() << "a failed probe returned";
    } catch (const PlainException& error) {
        const QString text = error.message();
        EXPECT_LE(text.size(), ProbeAnswerBounds::maxErrorLength + 100);
        EXPECT_TRUE(text.startsWith(QStringLiteral("[yt-dlp's error output was cut to its last 16000 of ")))
            << text.left(100).toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("ERROR: Unsupported URL: https://example.invalid/")));
        EXPECT_EQ(DownloadErrorMapper::from(error).title(), QStringLiteral("This link is not supported"));
    }
}

}  // namespace
}  // namespace engine_test
