#include "engine_fixture.h"

#include "platform/linux/sodium_protector.h"
#include "services/download_path/download_temp_folder.h"
#include "services/downloader/download_error_mapper.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "services/storage/protected_store.h"
#include "shared/utils/media_url_classifier.h"
#include "support/test_files.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace engine_test {
namespace {

using test_support::await;
using Json = nlohmann::ordered_json;

std::vector<std::string> keysOf(const Json& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map.items()) {
        keys.push_back(key);
    }
    return keys;
}

TEST_F(EngineTest, ProbesADirectFileOnceForBothCallsOfAnInspection) {
    const QString link = url(QStringLiteral("/clip.mp4"));
    const Json info = await(engine.probe.extractVideoInfo(link, false, YtDlpSettings()));
    EXPECT_EQ(keysOf(info),
              (std::vector<std::string>{"title", "id", "thumbnail", "duration", "uploader", "filesize", "isPlaylist",
                                        "playlistCount", "sourceProvider", "sourceProviderLabel"}));
    EXPECT_EQ(info["title"], "clip");
    EXPECT_EQ(info["isPlaylist"], false);
    EXPECT_EQ(info["sourceProvider"], "direct");
    const int requests = server.requestCount("/clip.mp4");

    const QList<VideoFormat> formats = await(engine.probe.getAvailableFormats(link, false, YtDlpSettings()));
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_TRUE(formats.first().hasVideo());
    EXPECT_EQ(server.requestCount("/clip.mp4"), requests) << "the second call reuses the probe";
}

// The system's yt-dlp (Debian 12's) predates the JavaScript runtimes, remote components and
// impersonation: it gets none of them, the inspection and the download go through, and what was
// left out is logged once and told once.
TEST_F(EngineTest, AnOlderYtDlpIsGivenOnlyTheOptionsItKnows) {
    YtDlpSettings::Changes changes;
    changes.jsRuntime = QStringLiteral("node");
    changes.allowRemoteComponents = true;
    changes.impersonateTarget = QStringLiteral("chrome");
    const YtDlpSettings settings = settingsIn(changes);
    const QString link = url(QStringLiteral("/clip.mp4"));
    await(engine.probe.extractVideoInfo(link, false, settings));
    EXPECT_EQ(await(engine.probe.getAvailableFormats(link, false, settings)).size(), 1);
    const std::optional<YtDlpOptionGap> gap = engine.probe.takeOptionGapNotice();
    ASSERT_TRUE(gap.has_value());
    EXPECT_TRUE(gap->version.startsWith(QStringLiteral("2023."))) << gap->version.toStdString();
    EXPECT_EQ(gap->options, (QStringList{"--no-js-runtimes", "--js-runtimes", "--remote-components", "--impersonate"}));

    Updates updates;
    await(engine.runner.startDownload(storedItem(link), updates.callback(), settings));
    EXPECT_EQ(updates.last().status(), DownloadStatus::completed)
        << updates.last().errorMessage().value_or("").toStdString();
    EXPECT_EQ(engine.probe.takeOptionGapNotice(), std::nullopt) << "told once for a version";
    EXPECT_EQ(logText().count(QStringLiteral(" does not know --js-runtimes; it is left out")), 1);
}

TEST_F(EngineTest, ProbesAPageWithItsSubtitleTrackAndCover) {
    const Json info = await(engine.probe.extractVideoInfo(servePage(), false, YtDlpSettings()));
    EXPECT_TRUE(info["title"].get<std::string>().starts_with("Clip page")) << info["title"];
    ASSERT_TRUE(info.contains("subtitles"));
    EXPECT_TRUE(info["subtitles"].contains("en"));
    EXPECT_EQ(info["thumbnail"], url(QStringLiteral("/cover.png")).toStdString());
}

TEST_F(EngineTest, AFailedProbeCarriesYtDlpsErrorText) {
    server.serve("/missing.mp4", test_support::HttpResponse::withStatus(404));
    try {
        await(engine.probe.extractVideoInfo(url(QStringLiteral("/missing.mp4")), false, YtDlpSettings()));
        FAIL() << "the probe should fail";
    } catch (const PlainException& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("HTTP Error 404"))) << error.what();
        EXPECT_EQ(DownloadErrorMapper::from(error).title(), QStringLiteral("Media is unavailable"));
    }
}

TEST_F(EngineTest, DownloadsAPageWithSubtitlesAndCover) {
    YtDlpSettings::Changes changes;
    changes.downloadSubtitlesEnabled = true;
    changes.downloadThumbnailEnabled = true;
    const YtDlpSettings settings = settingsIn(changes);
    const DownloadItem item = storedItem(servePage());
    Updates updates;
    await(engine.runner.startDownload(item, updates.callback(), settings));

    ASSERT_GE(updates.seen.size(), 3);
    EXPECT_EQ(updates.seen.first().status(), DownloadStatus::downloading);
    EXPECT_EQ(updates.seen.first().currentPhase(), QStringLiteral("Preparing"));
    EXPECT_TRUE(std::any_of(updates.seen.begin(), updates.seen.end(), [](const DownloadItem& update) {
        return update.status() == DownloadStatus::downloading && update.progress() > 0;
    })) << "progress lines reach the callback";
    const DownloadItem& done = updates.last();
    EXPECT_EQ(done.status(), DownloadStatus::completed);
    EXPECT_EQ(done.progress(), 100);
    const QString base = appData.path(QStringLiteral("Downloads"));
    ASSERT_TRUE(done.filePath().has_value());
    EXPECT_TRUE(QFileInfo(*done.filePath()).isFile());
    EXPECT_EQ(QFileInfo(*done.filePath()).absolutePath(), QDir(base).filePath(QStringLiteral("Video")));
    EXPECT_EQ(done.fileExtension(), QStringLiteral("mp4"));
    EXPECT_TRUE(QFileInfo(*done.filePath()).fileName().startsWith(QStringLiteral("Clip page \u00e9t\u00e9 \u6f22")))
        << done.filePath()->toStdString();
    EXPECT_EQ(done.fileSize(), QFileInfo(*done.filePath()).size());
    ASSERT_TRUE(done.coverPath().has_value());
    EXPECT_TRUE(done.coverPath()->startsWith(QDir(base).filePath(QStringLiteral("Cover"))));
    EXPECT_TRUE(done.coverPath()->endsWith(QStringLiteral(".jpg")));
    ASSERT_EQ(done.subtitlePaths().size(), 1);
    EXPECT_TRUE(done.subtitlePaths().first().endsWith(QStringLiteral(".en.srt")));
    EXPECT_EQ(done.relatedFilePaths().size(), 2);
    EXPECT_FALSE(done.currentPhase().has_value());
    EXPECT_EQ(QDir(DownloadTempFolder::pathFor(base)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QString::fromLatin1(DownloadTempFolder::markerName)})
        << "a finished run leaves its folder of unfinished files behind";

    // The engine reports; only the queue writes the row, in the order of its other writes.
    const QList<DownloadItem> rows = await(database.getAllDownloads());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().status(), DownloadStatus::processing);
    EXPECT_FALSE(rows.first().filePath().has_value());

    const QString log = logText();
    const QString argsLine = log.section(QStringLiteral("yt-dlp args: "), 1).section(QLatin1Char('"'), 0, 0);
    EXPECT_TRUE(argsLine.endsWith(item.url())) << "the link is the last argument: " << argsLine.toStdString();
    EXPECT_FALSE(argsLine.contains(QStringLiteral("--js-runtimes")));
    const QString ffmpegFolder = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))).absolutePath();
    EXPECT_TRUE(log.contains(QStringLiteral("Added FFmpeg directory to PATH: ") + ffmpegFolder));
}

TEST_F(EngineTest, MergesSeparateVideoAndAudioStreams) {
    const QString link = url(QStringLiteral("/dash/manifest.mpd"));
    const QList<VideoFormat> formats = await(engine.probe.getAvailableFormats(link, false, YtDlpSettings()));
    QString video;
    QString audio;
    for (const VideoFormat& format : formats) {
        if (format.hasVideo() && !format.hasAudio()) {
            video = format.formatId();
        } else if (format.hasAudio() && !format.hasVideo()) {
            audio = format.formatId();
        }
    }
    ASSERT_FALSE(video.isEmpty());
    ASSERT_FALSE(audio.isEmpty());
    YtDlpSettings::Changes changes;
    changes.selectedFormatId = video + QLatin1Char('+') + audio;
    Updates updates;
    await(engine.runner.startDownload(storedItem(link), updates.callback(), settingsIn(changes)));
    ASSERT_EQ(updates.last().status(), DownloadStatus::completed);
    const CollectedOutput probe =
        await(runCollected(QStringLiteral("ffprobe"),
                           {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                            QStringLiteral("stream=codec_type"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                            *updates.last().filePath()},
                           std::nullopt, 30s));
    EXPECT_TRUE(probe.standardOutput.contains(QStringLiteral("video")));
    EXPECT_TRUE(probe.standardOutput.contains(QStringLiteral("audio")));
    EXPECT_TRUE(logText().contains(QStringLiteral("--no-keep-video")));
}

TEST_F(EngineTest, ExtractsAudioFromAnHlsPlaylistIntoTheAudioFolder) {
    YtDlpSettings::Changes changes;
    changes.extractAudio = true;
    Updates updates;
    await(engine.runner.startDownload(storedItem(url(QStringLiteral("/hls/index.m3u8"))), updates.callback(),
                                      settingsIn(changes)));
    const DownloadItem& done = updates.last();
    ASSERT_EQ(done.status(), DownloadStatus::completed) << done.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(QFileInfo(*done.filePath()).absolutePath(),
              QDir(appData.path(QStringLiteral("Downloads"))).filePath(QStringLiteral("Audio")));
}

TEST_F(EngineTest, AFailedRunKeepsYtDlpsLastErrorLines) {
    server.serve("/gone.mp4", test_support::HttpResponse::withStatus(403));
    const DownloadItem item = storedItem(url(QStringLiteral("/gone.mp4")));
    Updates updates;
    try {
        await(engine.runner.startDownload(item, updates.callback(), settingsIn({})));
        FAIL() << "the run should fail";
    } catch (const YtDlpDownloadFailure& failure) {
        EXPECT_TRUE(failure.message().contains(QStringLiteral("ERROR:"))) << failure.what();
        EXPECT_TRUE(failure.message().contains(QStringLiteral("HTTP Error 403")));
    }
    const QString friendly = QStringLiteral(
        "The website blocked this request: Access was refused by the source server. Refresh cookies, disable the "
        "proxy, or retry later.");
    EXPECT_EQ(updates.last().status(), DownloadStatus::failed);
    EXPECT_EQ(updates.last().errorMessage(), friendly);
}

TEST_F(EngineTest, CancellingARunKillsYtDlpAndEndsCancelled) {
    test_support::HttpResponse slow;
    QFile media(MediaSite::instance().path(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(media.open(QIODevice::ReadOnly));
    slow.body = media.readAll();
    slow.headers = {{"Content-Type", "video/mp4"}};
    slow.chunkSize = 1024;
    slow.chunkDelayMs = 200;
    server.serve("/slow.mp4", slow);
    const DownloadItem item = storedItem(url(QStringLiteral("/slow.mp4")));
    Updates updates;
    bool ended = false;
    auto run = runInBackground(&engine.runner, item, &updates, settingsIn({}), &ended);
    ASSERT_TRUE(test_support::waitUntil([&] {
        return std::any_of(updates.seen.begin(), updates.seen.end(),
                           [](const DownloadItem& update) { return update.progress() > 0; });
    }));
    await(engine.runner.cancelDownload(*item.id()));
    ASSERT_TRUE(test_support::waitUntil([&] { return ended; }));
    EXPECT_EQ(updates.last().status(), DownloadStatus::cancelled);
    EXPECT_EQ(updates.last().errorMessage(), QStringLiteral("Download cancelled by user"));
}

TEST_F(EngineTest, ACancellationBeforeYtDlpStartsStopsTheRunFromStarting) {
    const DownloadItem item = storedItem(url(QStringLiteral("/clip.mp4")));
    Updates updates;
    bool ended = false;
    auto run = runInBackground(&engine.runner, item, &updates, settingsIn({}), &ended);
    await(engine.runner.cancelDownload(*item.id()));
    ASSERT_TRUE(test_support::waitUntil([&] { return ended; }));
    EXPECT_EQ(server.requestCount("/clip.mp4"), 0) << "yt-dlp never ran";
    ASSERT_FALSE(updates.seen.isEmpty());
    EXPECT_EQ(updates.last().status(), DownloadStatus::cancelled);
}

TEST_F(EngineTest, OnlyWebLinksReachYtDlp) {
    for (const QString& link :
         {QStringLiteral("--exec=touch pwned"), QStringLiteral("file:///etc/passwd"), QStringLiteral("https://")}) {
        Updates updates;
        EXPECT_THROW(await(engine.runner.startDownload(storedItem(link), updates.callback(), settingsIn({}))),
                     PlainException)
            << link.toStdString();
        EXPECT_TRUE(updates.seen.isEmpty());
        EXPECT_THROW(await(engine.probe.extractVideoInfo(link, false, YtDlpSettings())), PlainException);
    }
}

TEST_F(EngineTest, ProxyCredentialsNeverReachTheLog) {
    test_support::TestHttpServer proxyServer;
    WindowsSystemProxyService withProxy([&] {
        return std::optional(SystemProxySettings{
            QStringLiteral("http=proxyuser:pr0xy-s3cret@127.0.0.1:%1").arg(proxyServer.port()), QString()});
    });
    DownloadEngine proxied(
        {ytDlp, ffmpeg, database, parts.cookies, withProxy, parts.resolver, parts.youtubeJs, parts.downloadFolders});
    await(proxied.runner.initialize());
    Updates updates;
    EXPECT_ANY_THROW(await(proxied.runner.startDownload(storedItem(url(QStringLiteral("/clip.mp4"))),
                                                        updates.callback(), settingsIn({}))));
    ASSERT_FALSE(proxyServer.requests().isEmpty()) << "yt-dlp went through the proxy";
    EXPECT_EQ(proxyServer.requests().first().header("proxy-authorization"),
              "Basic " + QByteArray("proxyuser:pr0xy-s3cret").toBase64());
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Using Windows system proxy: http://***@127.0.0.1")));
    EXPECT_FALSE(log.contains(QStringLiteral("pr0xy-s3cret")));
}

// The real yt-dlp reads a proxy password with quotes and shell characters from its private
// configuration file exactly as it was given, for the probe and for the run.
TEST_F(EngineTest, YtDlpReadsAnAwkwardProxyPasswordFromItsPrivateFile) {
    test_support::TestHttpServer proxyServer;
    const QByteArray credentials = "proxy'user:p\"w'd$(id);`x`=!";
    YtDlpSettings::Changes changes;
    changes.proxy =
        QStringLiteral("http://%1@127.0.0.1:%2").arg(QString::fromUtf8(credentials)).arg(proxyServer.port());
    const YtDlpSettings settings = settingsIn(changes);
    const QString link = url(QStringLiteral("/clip.mp4"));
    EXPECT_ANY_THROW(await(engine.probe.extractVideoInfo(link, false, settings)));
    Updates updates;
    EXPECT_ANY_THROW(await(engine.runner.startDownload(storedItem(link), updates.callback(), settings)));
    ASSERT_GE(proxyServer.requests().size(), 2) << "yt-dlp went through the proxy both times";
    for (const test_support::HttpRequest& request : proxyServer.requests()) {
        EXPECT_EQ(request.header("proxy-authorization"), "Basic " + credentials.toBase64());
    }
    EXPECT_TRUE(QDir(YtDlpCredentialFile::folder()).isEmpty());
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

TEST_F(EngineTest, TheYouTubeJsMethodReportsNotAvailable) {
    const QString watch = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    EXPECT_THROW(await(engine.probe.extractVideoInfo(watch, true, YtDlpSettings())), YoutubeJsFallbackException);
    EXPECT_THROW(await(engine.probe.getAvailableFormats(watch, true, YtDlpSettings())), YoutubeJsFallbackException);
    DownloadItem::Fields fields;
    fields.url = watch;
    fields.title = QStringLiteral("yt");
    fields.id = 7;
    fields.sourceEngine = QStringLiteral("youtubejs");
    Updates updates;
    EXPECT_THROW(await(engine.runner.startDownload(DownloadItem(fields), updates.callback(), settingsIn({}))),
                 YoutubeJsFallbackException);
    EXPECT_TRUE(updates.seen.isEmpty());
}

TEST_F(EngineTest, TheTemporaryCookieFileNeverReachesTheLogAndIsRemoved) {
    ProtectedStore store(
        appData.path(QStringLiteral("protected/store.dat")),
        std::make_shared<SodiumProtector>(appData.path(QStringLiteral("protected/store.key")), nullptr));
    CookieStorageService accounts(store);
    await(accounts.initialize());
    const QDateTime now = QDateTime::currentDateTime();
    await(accounts.addCookie(CookieItem(QStringLiteral("main"), QStringLiteral("Main"),
                                        QStringLiteral("# Netscape HTTP Cookie File\n.youtube.com\tTRUE\t/\tTRUE\t"
                                                       "2147483647\tSID\tsecret-cookie\n"),
                                        now, now)));
    // The local server stands in for YouTube, so that the account's cookies are handed over.
    const ServiceHosts saved = MediaUrlClassifier::hosts();
    const auto restoreHosts = qScopeGuard([saved] { MediaUrlClassifier::setHosts(saved); });
    ServiceHosts local = saved;
    local.youtubeDomain = QStringLiteral("127.0.0.1");
    MediaUrlClassifier::setHosts(local);
    DownloadEngine withAccount(
        {ytDlp, ffmpeg, database, accounts, parts.proxy, parts.resolver, parts.youtubeJs, parts.downloadFolders});
    await(withAccount.runner.initialize());
    Updates updates;
    const QString link = url(QStringLiteral("/clip.mp4"));
    await(withAccount.probe.extractVideoInfo(link, false, YtDlpSettings()));
    await(withAccount.runner.startDownload(storedItem(link), updates.callback(), settingsIn({})));

    EXPECT_EQ(updates.last().status(), DownloadStatus::completed);
    ASSERT_TRUE(accounts.materializedDir().has_value());
    EXPECT_TRUE(QDir(*accounts.materializedDir()).isEmpty()) << "every cookie file is deleted after its run";
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("--cookies <redacted>")));
    EXPECT_FALSE(log.contains(*accounts.materializedDir()));
    EXPECT_FALSE(log.contains(QStringLiteral("secret-cookie")));
}

// One inspection runs yt-dlp once with an account too: the probe is known by the account, not by
// the cookie file each run writes under a fresh name. Another account probes again.
TEST_F(EngineTest, AnInspectionWithAnAccountRunsYtDlpOnceAndAnotherAccountProbesAgain) {
    ProtectedStore store(
        appData.path(QStringLiteral("protected/store.dat")),
        std::make_shared<SodiumProtector>(appData.path(QStringLiteral("protected/store.key")), nullptr));
    CookieStorageService accounts(store);
    await(accounts.initialize());
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& id : {QStringLiteral("first"), QStringLiteral("second")}) {
        await(accounts.addCookie(CookieItem(id, id,
                                            QStringLiteral("# Netscape HTTP Cookie File\n.youtube.com\tTRUE\t/\tTRUE\t"
                                                           "2147483647\tSID\t") +
                                                id + QLatin1Char('\n'),
                                            now, now)));
    }
    const ServiceHosts saved = MediaUrlClassifier::hosts();
    ServiceHosts local = saved;
    local.youtubeDomain = QStringLiteral("127.0.0.1");  // the local server stands in for YouTube
    MediaUrlClassifier::setHosts(local);
    DownloadEngine withAccount(
        {ytDlp, ffmpeg, database, accounts, parts.proxy, parts.resolver, parts.youtubeJs, parts.downloadFolders});
    await(withAccount.runner.initialize());
    const QString link = url(QStringLiteral("/clip.mp4"));

    await(withAccount.probe.extractVideoInfo(link, false, YtDlpSettings()));
    const int probed = server.requestCount("/clip.mp4");
    EXPECT_FALSE(await(withAccount.probe.getAvailableFormats(link, false, YtDlpSettings())).isEmpty());
    EXPECT_EQ(server.requestCount("/clip.mp4"), probed) << "the second call of the inspection ran yt-dlp again";

    await(accounts.selectCookie(QStringLiteral("first")));
    await(withAccount.probe.extractVideoInfo(link, false, YtDlpSettings()));
    EXPECT_GT(server.requestCount("/clip.mp4"), probed) << "another account reused the last probe";
    MediaUrlClassifier::setHosts(saved);
    EXPECT_TRUE(QDir(*accounts.materializedDir()).isEmpty());
}

// A run's private options file goes with the run, and one a killed program left goes at the next
// start: a proxy password never stays on disk.
TEST_F(EngineTest, AnOptionsFileLeftByAKilledProgramGoesAtTheNextStart) {
    const QString left = QDir(YtDlpCredentialFile::folder()).filePath(QStringLiteral("options-Left01.conf"));
    test_support::writeFile(left, "'--proxy'\n'http://user:secret@127.0.0.1:1'\n");
    // What the program's start does once, before any of its services runs yt-dlp.
    YtDlpCredentialFile::removeLeftovers();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QDir(YtDlpCredentialFile::folder()).isEmpty());
}

}  // namespace
}  // namespace engine_test
