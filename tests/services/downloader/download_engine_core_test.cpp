/*
 * Exercises the download engine end to end against a local server: the runner's subtitle pass on
 * its own, then probing and downloading through a media source resolver under the test's control.
 * The subtitle part feeds the pass a JSON document saved from a yt-dlp run. The resolver part
 * builds a second engine from the fixture's parts with only the resolver swapped, so a link is
 * turned into candidate URLs that the server answers or refuses. The candidates have to be set
 * before the engine first resolves a link, and that engine is initialized before it is used.
 */
#include "engine_fixture.h"

#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/media_source_resolving.h"

class YtDlpDownloadRunnerInspector {
public:
    // Blocks until the pass has finished, so a test gets its result as a plain bool.
    static bool subtitlePass(YtDlpDownloadRunner& runner, const QString& infoPath, const YtDlpSettings& settings,
                             const QString& subtitleFolder, const QString& tempFolder) {
        return test_support::await(runner.downloadYoutubeJsSubtitles(std::nullopt, std::nullopt, infoPath, settings,
                                                                     subtitleFolder, tempFolder));
    }
};

namespace engine_test {
namespace {

using test_support::await;

// The subtitle pass of the YouTube.js route reads a yt-dlp information document; here it is the
// document yt-dlp writes for the local page, whose subtitle track the pass fetches.
TEST_F(EngineTest, TheSubtitlePassFetchesSubtitlesFromAnInformationDocument) {
    const QStringList args{QStringLiteral("--ignore-config"), QStringLiteral("--dump-single-json"),
                           QStringLiteral("--skip-download"), servePage()};
    const CollectedOutput probe = await(runCollected(QStringLiteral("yt-dlp"), args, std::nullopt, 60s));
    // Stops here with yt-dlp's own error text, since without a document the later checks would
    // only fail in a confusing way.
    ASSERT_EQ(probe.exitCode, 0) << probe.standardError.toStdString();
    const QString infoPath = appData.path(QStringLiteral("info.json"));
    QFile info(infoPath);
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(probe.standardOutput.toUtf8());
    // Closing flushes the buffered bytes; the pass opens the document by its path and could
    // otherwise read it cut short.
    info.close();

    const QString subtitles = appData.path(QStringLiteral("Subtitle"));
    YtDlpSettings::Changes changes;
    // The name filter and the ".en.srt" ending checked below both depend on this choice.
    changes.subtitleFormat = QStringLiteral("srt");
    EXPECT_TRUE(YtDlpDownloadRunnerInspector::subtitlePass(engine.runner, infoPath, YtDlpSettings().copyWith(changes),
                                                           subtitles, appData.path(QStringLiteral("temp"))));
    const QStringList written = QDir(subtitles).entryList({QStringLiteral("*.srt")}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().endsWith(QStringLiteral(".en.srt")));
    // A document that does not exist has to give false; an exception would fail the test as well.
    EXPECT_FALSE(YtDlpDownloadRunnerInspector::subtitlePass(engine.runner, appData.path(QStringLiteral("missing.json")),
                                                            YtDlpSettings(), subtitles,
                                                            appData.path(QStringLiteral("temp"))));
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// Stands in for the streaming-service resolver: a two-track album whose first track's precise
// candidate fails and whose second candidate (a page on the local server) matches.
class AlbumResolver : public MediaSourceResolving {
public:
    // Read each time a link is resolved, so a test can fill these in after constructing the
    // resolver.
    QString precise;
    QString fallback;
    int calls = 0;
    QCoro::Task<ResolvedMediaSource> resolve(QString link) override {
        ++calls;
        // Both tracks share the precise candidate, but only the first has a fallback. When the
        // precise one fails, the second track has nothing left to match.
        const QList<ResolvedMediaTrack> tracks{
            ResolvedMediaTrack(QStringLiteral("https://open.spotify.com/track/one"), precise, {fallback},
                               QStringLiteral("Track one"), QStringLiteral("Artist"),
                               QStringLiteral("https://i/c.jpg")),
            ResolvedMediaTrack(QStringLiteral("https://open.spotify.com/track/two"), precise, {},
                               QStringLiteral("Track two"))};
        co_return ResolvedMediaSource(link.trimmed(), precise, {fallback}, MediaProvider::spotify,
                                      QStringLiteral("Album"), QStringLiteral("https://i/album.jpg"),
                                      QStringLiteral("Notice"), tracks);
    }
};

TEST_F(EngineTest, ASpotifySourceIsMatchedOnceThroughItsCandidatesAndDownloaded) {
    // The precise candidate gets a 404, so matching has to move on: precise is candidate 1, the
    // clip is candidate 2, hence "2/2" in the log text expected below.
    server.serve("/nothing.mp4", test_support::HttpResponse::withStatus(404));
    AlbumResolver album;
    album.precise = url(QStringLiteral("/nothing.mp4"));
    album.fallback = url(QStringLiteral("/clip.mp4"));
    // The resolver is declared before the engine that is given it, so it is destroyed after it.
    DownloadEngine spotify(
        {ytDlp, ffmpeg, database, parts.cookies, parts.proxy, album, parts.youtubeJs, parts.downloadFolders});
    await(spotify.runner.initialize());
    const QString link = QStringLiteral("https://open.spotify.com/album/x");

    const nlohmann::ordered_json info = await(spotify.probe.extractVideoInfo(link, false, YtDlpSettings()));
    EXPECT_EQ(info["title"], "Album");
    EXPECT_EQ(info["thumbnail"], "https://i/album.jpg");
    EXPECT_EQ(info["isPlaylist"], true);
    EXPECT_EQ(info["playlistCount"], 2);
    EXPECT_EQ(info["catalogTracks"].size(), 2u);
    EXPECT_EQ(info["sourceProvider"], "spotify");
    // Taken after the first probe and compared with itself, so it doesn't matter how many requests
    // that probe made. Matching again would try the precise candidate first and raise the count.
    const int probes = server.requestCount("/nothing.mp4");
    EXPECT_FALSE(await(spotify.probe.getAvailableFormats(link, false, YtDlpSettings())).isEmpty());
    EXPECT_EQ(server.requestCount("/nothing.mp4"), probes) << "the match is kept for the link";
    EXPECT_TRUE(logText().contains(QStringLiteral("Matched Spotify metadata using title fallback 2/2")));

    Updates updates;
    await(spotify.runner.startDownload(storedItem(link), updates.callback(), settingsIn({})));
    EXPECT_EQ(updates.last().status(), DownloadStatus::completed);
}

TEST_F(EngineTest, ASpotifySourceWithoutAMatchFailsWithTheMatchText) {
    server.serve("/nothing.mp4", test_support::HttpResponse::withStatus(404));
    AlbumResolver album;
    album.precise = url(QStringLiteral("/nothing.mp4"));
    // Differs from the precise link only in its query, giving two distinct candidates of which
    // neither is the clip.
    album.fallback = url(QStringLiteral("/nothing.mp4?again"));
    DownloadEngine spotify(
        {ytDlp, ffmpeg, database, parts.cookies, parts.proxy, album, parts.youtubeJs, parts.downloadFolders});
    await(spotify.runner.initialize());
    try {
        await(spotify.probe.getAvailableFormats(QStringLiteral("https://open.spotify.com/album/y"), false,
                                                YtDlpSettings()));
        // Reached only if the call returns normally. FAIL records the failure and returns, and an
        // exception of a type other than the one caught below also fails the test.
        FAIL() << "no candidate matches";
    } catch (const PlainException& error) {
        EXPECT_EQ(DownloadErrorMapper::from(error).title(), QStringLiteral("No matching audio source was found"));
    }
}

}  // namespace
}  // namespace engine_test
