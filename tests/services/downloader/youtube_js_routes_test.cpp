// The YouTube.js branches of the probe and of the download run, through a scripted resolver in
// place of YouTube.js. Every link resolves to a YouTube video that the local server plays.
#include "engine_fixture.h"

#include "services/downloader/engine_exceptions.h"
#include "services/downloader/media_source_resolving.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/youtube_js_fallback.h"

namespace engine_test {
namespace {

using test_support::await;
using Json = nlohmann::ordered_json;

// Returns the link unchanged for both addresses but labels it as YouTube, so local links take the
// YouTube branches without any network lookup.
class LocalYouTube : public MediaSourceResolving {
public:
    QCoro::Task<ResolvedMediaSource> resolve(QString link) override {
        co_return ResolvedMediaSource(link, link, {}, MediaProvider::youtube);
    }
};

// Answers with `media` (fails when there is none) and notes what it was asked.
class ScriptedYoutubeJs : public YoutubeJsFallback {
public:
    explicit ScriptedYoutubeJs(QString infoFolder) : _infoFolder(std::move(infoFolder)) {}

    // Tests change this between calls. While it is empty, each resolution fails.
    std::optional<YoutubeJsMediaInfo> media;
    // Separate from `media`, so a test can tell by the content which of the two answered.
    std::optional<YoutubeJsMediaInfo> cached;
    QList<bool> resolved;  // forceRefresh of each resolution
    QStringList written;
    QList<std::optional<QString>> deleted;

    bool isAvailable() const override { return true; }
    bool canHandle(const QString&) const override { return true; }
    std::optional<YoutubeJsMediaInfo> cachedFor(const QString&) override { return cached; }
    QCoro::Task<YoutubeJsMediaInfo> resolve(QString, YtDlpSettings, bool forceRefresh) override {
        // Noted before the failure check, so failed resolutions are counted too.
        resolved << forceRefresh;
        if (!media) {
            throw YoutubeJsFallbackException(QStringLiteral("the resolver found no streams"));
        }
        const YoutubeJsMediaInfo answer = *media;
        co_return answer;
    }
    QCoro::Task<QString> writeInfoJson(YoutubeJsMediaInfo info) override {
        // The number of files written so far makes the name unique: info-0.json, then info-1.json.
        const QString path = QDir(_infoFolder).filePath(QStringLiteral("info-%1.json").arg(written.size()));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(info.infoJson.dump()));
        written << path;
        co_return path;
    }
    QCoro::Task<> deleteInfoJson(std::optional<QString> file) override {
        // A call without a file is noted as well, which lets a test see that cleanup ran although
        // nothing had been written.
        deleted << file;
        if (file) {
            QFile::remove(*file);
        }
        co_return;
    }

private:
    QString _infoFolder;
};

// A missing height or language leaves its key out of the JSON instead of storing null. "none" as a
// codec marks a stream without that part.
VideoFormat format(const char* id, bool video, bool audio, std::optional<qint64> height, const char* language) {
    Json json{
        {"format_id", id}, {"ext", "mp4"}, {"vcodec", video ? "avc1" : "none"}, {"acodec", audio ? "mp4a" : "none"}};
    if (height) {
        json["height"] = *height;
    }
    if (language) {
        json["language"] = language;
    }
    return VideoFormat::fromJson(json);
}

class YoutubeJsRoutes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        YoutubeJsMediaInfo info;
        info.videoInfo = Json{{"title", "From YouTube.js"}, {"id", "dQw4w9WgXcQ"}};
        // One stream has only a picture, 120 lines high, and the other only English sound. The
        // expected selector and the format counts in the tests below follow from these two.
        info.formats = {format("136", true, false, 120, nullptr), format("140", false, true, std::nullopt, "en-US")};
        fallback.media = info;
        await(youtube.runner.initialize());
    }

    // Copies a stored item field by field, because the engine name is set through `Fields`. The id
    // is kept so that the run still refers to the stored row; it is dereferenced, so the item must
    // already have been saved.
    DownloadItem youtubeJsItem(const QString& link) {
        const DownloadItem stored = storedItem(link);
        DownloadItem::Fields fields{*stored.id(), stored.url(), stored.title()};
        fields.createdAt = stored.createdAt();
        fields.status = stored.status();
        fields.currentPhase = stored.currentPhase();
        fields.sourceEngine = QStringLiteral("youtubejs");
        return DownloadItem(fields);
    }

    // The two doubles are declared before the engine that receives them, so they are constructed
    // first and destroyed last. Tests change `fallback` after that point and the engine sees it.
    LocalYouTube resolver;
    ScriptedYoutubeJs fallback{appData.path(QString())};
    DownloadEngine youtube{
        {ytDlp, ffmpeg, database, parts.cookies, parts.proxy, resolver, fallback, parts.downloadFolders}};
};

TEST_F(YoutubeJsRoutes, TheProbeTakesTheChosenYouTubeJsRouteWithoutYtDlp) {
    const QString link = url(QStringLiteral("/clip.mp4"));
    const Json info = await(youtube.probe.extractVideoInfo(link, true, YtDlpSettings()));
    EXPECT_EQ(info["title"], "From YouTube.js");
    // The scripted information has no such key; it is added on the way through the probe, from the
    // resolved provider.
    EXPECT_EQ(info["sourceProvider"], "youtube");
    EXPECT_EQ(await(youtube.probe.getAvailableFormats(link, true, YtDlpSettings())).size(), 2);
    // Asking for the information forces a fresh resolution, while asking for the formats accepts
    // an earlier one.
    EXPECT_EQ(fallback.resolved, (QList<bool>{true, false}));
    // No request for the clip reached the server, so yt-dlp never looked at the link.
    EXPECT_EQ(server.requestCount("/clip.mp4"), 0);
}

TEST_F(YoutubeJsRoutes, AFailedYtDlpProbeFallsBackToYouTubeJsAndReportsBothFailures) {
    // The missing page makes the real yt-dlp fail, which is what opens the way to the fallback.
    server.serve("/gone", test_support::HttpResponse::withStatus(404));
    const QString link = url(QStringLiteral("/gone"));
    EXPECT_EQ(await(youtube.probe.extractVideoInfo(link, false, YtDlpSettings()))["title"], "From YouTube.js");
    EXPECT_EQ(await(youtube.probe.getAvailableFormats(link, false, YtDlpSettings())).size(), 2);
    // As a fallback, neither question forces a refresh, unlike the chosen route above.
    EXPECT_EQ(fallback.resolved, (QList<bool>{false, false}));

    // A result of the last five minutes answers the formats without yt-dlp.
    YoutubeJsMediaInfo recent;
    // One format here against two in `media`, so a count of 1 proves that the cached result
    // answered.
    recent.formats = {format("18", true, true, 360, nullptr)};
    fallback.cached = recent;
    const int probes = server.requestCount("/gone");
    EXPECT_EQ(await(youtube.probe.getAvailableFormats(link, false, YtDlpSettings())).size(), 1);
    // An unchanged request count shows that yt-dlp was not started for this answer.
    EXPECT_EQ(server.requestCount("/gone"), probes);

    // `cached` is still set, yet the next probe is expected to fail: a recent result serves the
    // format list but not the video information.
    fallback.media.reset();
    try {
        await(youtube.probe.extractVideoInfo(link, false, YtDlpSettings()));
        FAIL() << "both methods fail";
    } catch (const YoutubeFallbackExhaustedException& error) {
        EXPECT_STREQ(error.what(),
                     "yt-dlp could not download this YouTube video, and the YouTube.js fallback also "
                     "failed: the resolver found no streams");
    }
}

// The chosen YouTube.js formats become a portable yt-dlp selector; the subtitles come from the
// information document in a pass of their own and are embedded into the video.
TEST_F(YoutubeJsRoutes, TheYouTubeJsRouteDownloadsWithTheMappedSelectorAndItsOwnSubtitles) {
    // A real yt-dlp describes the test page without downloading it. Its output stands in for the
    // information document, so the subtitle pass later reads a document in yt-dlp's own form.
    const QStringList args{QStringLiteral("--ignore-config"), QStringLiteral("--dump-single-json"),
                           QStringLiteral("--skip-download"), servePage()};
    const CollectedOutput page = await(runCollected(QStringLiteral("yt-dlp"), args, std::nullopt, 60s));
    ASSERT_EQ(page.exitCode, 0) << page.standardError.toStdString();
    fallback.media->infoJson = Json::parse(page.standardOutput.toStdString());

    YtDlpSettings::Changes changes;
    // Picture and sound are chosen by the ids of the two scripted formats; the run has to
    // translate them, as the served clip does not offer those ids.
    changes.selectedFormatId = QStringLiteral("136+140");
    changes.downloadSubtitlesEnabled = true;
    changes.embedSubtitles = true;
    Updates updates;
    await(youtube.runner.startDownload(youtubeJsItem(url(QStringLiteral("/clip.mp4"))), updates.callback(),
                                       settingsIn(changes)));

    const DownloadItem& done = updates.last();
    ASSERT_EQ(done.status(), DownloadStatus::completed) << done.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(done.subtitlePaths().size(), 1);
    // A download resolves once and forces a refresh.
    EXPECT_EQ(fallback.resolved, QList<bool>{true});
    ASSERT_EQ(fallback.written.size(), 1);
    // The one document written is also the one deleted, so no temporary file remains after a
    // successful run.
    EXPECT_EQ(fallback.deleted, (QList<std::optional<QString>>{fallback.written.first()}));
    // Stream 136 is 120 high, giving `height<=120`; stream 140 has the language "en-US", giving
    // `language^=en`. The alternatives after each slash loosen this step by step: any language,
    // then a combined file of that height, then whatever is best.
    const QString selector = QStringLiteral(
        "bestvideo[height<=120]+bestaudio[language^=en]/bestvideo[height<=120]+bestaudio/best[height<=120]/best");
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("YouTube.js mapped the selected quality to yt-dlp selector: ") + selector));
    // Takes the text after the first logged "yt-dlp args: " up to the end of that line, so
    // arguments of later passes cannot satisfy or spoil the checks.
    const QString argsLine = log.section(QStringLiteral("yt-dlp args: "), 1).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(argsLine.contains(selector)) << argsLine.toStdString();
    EXPECT_FALSE(argsLine.contains(QStringLiteral("--write-subs"))) << "the subtitles come from their own pass";
    EXPECT_TRUE(log.contains(QStringLiteral("Downloading YouTube.js subtitles from fallback metadata")));
}

TEST_F(YoutubeJsRoutes, AFailedYtDlpRunIsRetriedThroughYouTubeJs) {
    YtDlpSettings::Changes changes;
    // No format has this id, so the first yt-dlp run fails. The retry completes although the id
    // matches neither scripted format.
    changes.selectedFormatId = QStringLiteral("nonexistent");
    Updates updates;
    await(youtube.runner.startDownload(storedItem(url(QStringLiteral("/clip.mp4"))), updates.callback(),
                                       settingsIn(changes)));

    QList<DownloadStatus> ends;
    for (const DownloadItem& update : updates.seen) {
        // Progress updates vary in number from run to run, so just the other states are compared,
        // in order.
        if (update.status() != DownloadStatus::downloading) {
            ends << update.status();
        }
    }
    EXPECT_EQ(ends, (QList<DownloadStatus>{DownloadStatus::failed, DownloadStatus::failed, DownloadStatus::completed}));
    // The retry asks for a fresh resolution, and does so once.
    EXPECT_EQ(fallback.resolved, QList<bool>{true});
    // No information document is made in this run, in contrast to the subtitle test.
    EXPECT_TRUE(fallback.written.isEmpty());
    EXPECT_TRUE(logText().contains(
        QStringLiteral("Primary yt-dlp YouTube download failed; retrying with YouTube.js media information")));
}

// The user's own choice of YouTube.js fails as itself: nothing in its text says yt-dlp failed.
TEST_F(YoutubeJsRoutes, AFailedYouTubeJsRouteFailsAsItselfAndLeavesNoFile) {
    fallback.media.reset();
    Updates updates;
    // Three outcomes are kept apart: no exception and the combined exception each add a failure,
    // while the resolver's own exception is the expected one and has its text checked.
    try {
        await(youtube.runner.startDownload(youtubeJsItem(url(QStringLiteral("/clip.mp4"))), updates.callback(),
                                           settingsIn({})));
        ADD_FAILURE() << "the route did not fail";
    } catch (const YoutubeFallbackExhaustedException& error) {
        ADD_FAILURE() << "the user's choice failed as a yt-dlp failure: " << error.what();
    } catch (const YoutubeJsFallbackException& error) {
        EXPECT_FALSE(QString::fromUtf8(error.what()).contains(QStringLiteral("yt-dlp"))) << error.what();
    }
    // Cleanup ran once with no file, because the resolution failed before a document could be
    // written.
    EXPECT_EQ(fallback.deleted, (QList<std::optional<QString>>{std::nullopt}));
    EXPECT_EQ(server.requestCount("/clip.mp4"), 0);

    // A failure that is not a failed yt-dlp run is not retried.
    YtDlpSettings::Changes unwritable;
    // No folder can be created below a file of /proc, so the run fails on its download folder. The
    // settings are built directly, since this path has to replace the usual test folder.
    unwritable.downloadPath = QStringLiteral("/proc/version/Downloads");
    EXPECT_THROW(await(youtube.runner.startDownload(storedItem(url(QStringLiteral("/clip.mp4"))), updates.callback(),
                                                    YtDlpSettings().copyWith(unwritable))),
                 PlainException);
    // Still the single entry from the first half, so the second failure did not reach the
    // resolver.
    EXPECT_EQ(fallback.resolved, QList<bool>{true});
}

}  // namespace
}  // namespace engine_test
