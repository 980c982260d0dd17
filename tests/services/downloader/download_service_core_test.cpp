#include "engine_fixture.h"

#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/media_source_resolving.h"
#include "support/test_files.h"

#include <QThread>

class DownloadServiceInspector {
public:
    static QStringList detectJsRuntime(DownloadService& service) {
        return test_support::await(service.detectJsRuntime());
    }
    static bool subtitlePass(DownloadService& service, const QString& infoPath, const YtDlpSettings& settings,
                             const QString& subtitleFolder, const QString& tempFolder) {
        return test_support::await(service.downloadYoutubeJsSubtitles(std::nullopt, std::nullopt, infoPath, settings,
                                                                       subtitleFolder, tempFolder));
    }
};

namespace engine_test {
namespace {

using test_support::await;

void writeScript(const QString& path, int exitCode) {
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nexit %1\n").arg(exitCode).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

TEST_F(EngineTest, InitializeFindsYtDlpOnPathWhenNoManagedCopyExists) {
    EXPECT_EQ(service.ytDlpPath(), QStringLiteral("yt-dlp"));
    EXPECT_TRUE(logText().contains(QStringLiteral("yt-dlp found in system PATH: version 2023")));

    const QByteArray saved = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    DownloadService without(parts.with(ytDlp, ffmpeg, database));
    await(without.initialize());
    qputenv("PATH", saved);
    EXPECT_FALSE(without.ytDlpPath().has_value());
    EXPECT_TRUE(logText().contains(QStringLiteral("yt-dlp not found. Will be downloaded on first use.")));
}

// The start-up check may still run behind the interface when the first link is inspected: the
// inspection takes its answer instead of running the Python yt-dlp a second time, and no later
// preparation runs it again while the executable stays the same.
TEST_F(EngineTest, AnInspectionDuringTheStartupCheckSharesItsRunOfYtDlp) {
    const QString runs = appData.path(QStringLiteral("yt-dlp runs"));
    DownloadService starting(parts.with(ytDlp, ffmpeg, database));
    EXPECT_FALSE(starting.toolsInPlace()) << "no managed yt-dlp yet: the first run puts it in place";
    QFile managed(ytDlp.getYtDlpFile());
    ASSERT_TRUE(managed.open(QIODevice::WriteOnly));
    managed.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\nsleep 0.3\necho 2025.06.30\n").arg(runs).toUtf8());
    managed.close();
    managed.setPermissions(managed.permissions() | QFileDevice::ExeOwner);
    EXPECT_TRUE(starting.toolsInPlace());

    QCoro::Task<> check = starting.initialize();
    EXPECT_TRUE(await(starting.ensureYtDlpReady({}, {}, QStringLiteral("stable"))));
    await(std::move(check));
    EXPECT_EQ(starting.ytDlpPath(), ytDlp.getYtDlpFile());
    EXPECT_TRUE(await(starting.ensureYtDlpReady({}, {}, QStringLiteral("stable"))));
    QFile counted(runs);
    ASSERT_TRUE(counted.open(QIODevice::ReadOnly));
    EXPECT_EQ(counted.readAll().count("run"), 1);
}

// Whether to leave out an option an older yt-dlp lacks is decided on the yt-dlp that will run:
// its version is read again when the start-up read found none, or when its file was replaced
// since (an update from the tool's card).
TEST_F(EngineTest, TheVersionIsReadAgainBeforeDecidingWhenUnknownOrReplaced) {
    const QString given = appData.path(QStringLiteral("given"));
    // The managed yt-dlp: an old release that records what a download gives it.
    const QByteArray oldRelease = QStringLiteral("#!/bin/sh\n"
                                                 "if [ \"$1\" = --version ]; then echo 2023.03.04; exit 0; fi\n"
                                                 "printf '%s\\n' \"$@\" > '%1'\n")
                                      .arg(given)
                                      .toUtf8();
    struct Case {
        const char* name;
        QByteArray atStart;  // the managed yt-dlp the start-up reads
    };
    const QList<Case> cases{
        {"unknown", "#!/bin/sh\nexit 1\n"},
        {"replaced", "#!/bin/sh\necho 2025.11.12\n"},
    };
    YtDlpSettings::Changes node;
    node.jsRuntime = QStringLiteral("node");
    for (const Case& entry : cases) {
        QFile::remove(given);
        test_support::writeExecutable(ytDlp.getYtDlpFile(), entry.atStart);
        DownloadService engine(parts.with(ytDlp, ffmpeg, database));
        await(engine.initialize());
        ASSERT_EQ(engine.ytDlpPath(), ytDlp.getYtDlpFile()) << entry.name;
        QThread::msleep(20);  // a replaced file differs in its time as well
        test_support::writeExecutable(ytDlp.getYtDlpFile(), oldRelease);
        Updates updates;
        try {
            await(engine.startDownload(storedItem(url(QStringLiteral("/clip.mp4"))), updates.callback(), settingsIn(node)));
        } catch (const std::exception&) {
            // the stand-in writes no file: only what it was given counts here
        }
        const QByteArray arguments = test_support::readFile(given);
        ASSERT_FALSE(arguments.isEmpty()) << entry.name << ": yt-dlp did not run";
        EXPECT_FALSE(arguments.contains("--js-runtimes")) << entry.name << ": an old yt-dlp was given an option it lacks";
        EXPECT_TRUE(arguments.contains("--ignore-config\n")) << entry.name;
    }
}

TEST_F(EngineTest, TheFirstJavaScriptRuntimeThatAnswersIsUsedForTheWholeRun) {
    writeScript(QDir(tools.folder()).filePath(QStringLiteral("node")), 0);
    writeScript(QDir(tools.folder()).filePath(QStringLiteral("bun")), 0);
    writeScript(QDir(tools.folder()).filePath(QStringLiteral("deno")), 3);
    DownloadService withRuntimes(parts.with(ytDlp, ffmpeg, database));
    EXPECT_EQ(DownloadServiceInspector::detectJsRuntime(withRuntimes),
              (QStringList{QStringLiteral("--js-runtimes"), QStringLiteral("node")}));
    QFile::remove(QDir(tools.folder()).filePath(QStringLiteral("node")));
    EXPECT_EQ(DownloadServiceInspector::detectJsRuntime(withRuntimes).value(1), QStringLiteral("node"))
        << "the runtimes are probed once per process";

    writeScript(QDir(tools.folder()).filePath(QStringLiteral("qjs")), 0);
    DownloadService quickJs(parts.with(ytDlp, ffmpeg, database), {QStringLiteral("qjs")});
    EXPECT_EQ(DownloadServiceInspector::detectJsRuntime(quickJs),
              (QStringList{QStringLiteral("--js-runtimes"), QStringLiteral("quickjs")}));
    QFile::remove(QDir(tools.folder()).filePath(QStringLiteral("bun")));
    QFile::remove(QDir(tools.folder()).filePath(QStringLiteral("qjs")));
    DownloadService none(parts.with(ytDlp, ffmpeg, database), {QStringLiteral("bun"), QStringLiteral("qjs")});
    EXPECT_TRUE(DownloadServiceInspector::detectJsRuntime(none).isEmpty());
    EXPECT_TRUE(logText().contains(QStringLiteral("No desktop JavaScript runtime detected; YouTube formats may be limited")));
}

// The subtitle pass of the YouTube.js route reads a yt-dlp information document; here it is the
// document yt-dlp writes for the local page, whose subtitle track the pass fetches.
TEST_F(EngineTest, TheSubtitlePassFetchesSubtitlesFromAnInformationDocument) {
    const QStringList args{QStringLiteral("--ignore-config"), QStringLiteral("--dump-single-json"),
                           QStringLiteral("--skip-download"), servePage()};
    const CollectedOutput probe = await(runCollected(QStringLiteral("yt-dlp"), args, std::nullopt, 60s));
    ASSERT_EQ(probe.exitCode, 0) << probe.standardError.toStdString();
    const QString infoPath = appData.path(QStringLiteral("info.json"));
    QFile info(infoPath);
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(probe.standardOutput.toUtf8());
    info.close();

    const QString subtitles = appData.path(QStringLiteral("Subtitle"));
    YtDlpSettings::Changes changes;
    changes.subtitleFormat = QStringLiteral("srt");
    EXPECT_TRUE(DownloadServiceInspector::subtitlePass(service, infoPath, YtDlpSettings().copyWith(changes), subtitles,
                                                       appData.path(QStringLiteral("temp"))));
    const QStringList written = QDir(subtitles).entryList({QStringLiteral("*.srt")}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().endsWith(QStringLiteral(".en.srt")));
    EXPECT_FALSE(DownloadServiceInspector::subtitlePass(service, appData.path(QStringLiteral("missing.json")),
                                                        YtDlpSettings(), subtitles, appData.path(QStringLiteral("temp"))));
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// Stands in for the streaming-service resolver: a two-track album whose first track's precise
// candidate fails and whose second candidate (a page on the local server) matches.
class AlbumResolver : public MediaSourceResolving {
public:
    QString precise;
    QString fallback;
    int calls = 0;
    QCoro::Task<ResolvedMediaSource> resolve(QString link) override {
        ++calls;
        const QList<ResolvedMediaTrack> tracks{
            ResolvedMediaTrack(QStringLiteral("https://open.spotify.com/track/one"), precise, {fallback},
                               QStringLiteral("Track one"), QStringLiteral("Artist"), QStringLiteral("https://i/c.jpg")),
            ResolvedMediaTrack(QStringLiteral("https://open.spotify.com/track/two"), precise, {},
                               QStringLiteral("Track two"))};
        co_return ResolvedMediaSource(link.trimmed(), precise, {fallback}, MediaProvider::spotify,
                                      QStringLiteral("Album"), QStringLiteral("https://i/album.jpg"),
                                      QStringLiteral("Notice"), tracks);
    }
};

TEST_F(EngineTest, ASpotifySourceIsMatchedOnceThroughItsCandidatesAndDownloaded) {
    server.serve("/nothing.mp4", test_support::HttpResponse::withStatus(404));
    AlbumResolver album;
    album.precise = url(QStringLiteral("/nothing.mp4"));
    album.fallback = url(QStringLiteral("/clip.mp4"));
    DownloadService spotify({ytDlp, ffmpeg, database, parts.cookies, parts.proxy,
                             album, parts.youtubeJs, parts.downloadFolders});
    await(spotify.initialize());
    const QString link = QStringLiteral("https://open.spotify.com/album/x");

    const nlohmann::ordered_json info = await(spotify.extractVideoInfo(link, false, YtDlpSettings()));
    EXPECT_EQ(info["title"], "Album");
    EXPECT_EQ(info["thumbnail"], "https://i/album.jpg");
    EXPECT_EQ(info["isPlaylist"], true);
    EXPECT_EQ(info["playlistCount"], 2);
    EXPECT_EQ(info["catalogTracks"].size(), 2u);
    EXPECT_EQ(info["sourceProvider"], "spotify");
    const int probes = server.requestCount("/nothing.mp4");
    EXPECT_FALSE(await(spotify.getAvailableFormats(link, false, YtDlpSettings())).isEmpty());
    EXPECT_EQ(server.requestCount("/nothing.mp4"), probes) << "the match is kept for the link";
    EXPECT_TRUE(logText().contains(QStringLiteral("Matched Spotify metadata using title fallback 2/2")));

    Updates updates;
    await(spotify.startDownload(storedItem(link), updates.callback(), settingsIn({})));
    EXPECT_EQ(updates.last().status(), DownloadStatus::completed);
}

TEST_F(EngineTest, ASpotifySourceWithoutAMatchFailsWithTheMatchText) {
    server.serve("/nothing.mp4", test_support::HttpResponse::withStatus(404));
    AlbumResolver album;
    album.precise = url(QStringLiteral("/nothing.mp4"));
    album.fallback = url(QStringLiteral("/nothing.mp4?again"));
    DownloadService spotify({ytDlp, ffmpeg, database, parts.cookies, parts.proxy,
                             album, parts.youtubeJs, parts.downloadFolders});
    await(spotify.initialize());
    try {
        await(spotify.getAvailableFormats(QStringLiteral("https://open.spotify.com/album/y"), false, YtDlpSettings()));
        FAIL() << "no candidate matches";
    } catch (const PlainException& error) {
        EXPECT_EQ(DownloadErrorMapper::from(error).title(), QStringLiteral("No matching audio source was found"));
    }
}

}  // namespace
}  // namespace engine_test
