// The home screen over the real download engine: the tools on PATH as a user has them, media made
// with ffmpeg and served on 127.0.0.1, and downloads into the test's folder.
#pragma once

#include "home_fixture.h"

#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "support/engine_collaborators.h"
#include "support/media_site.h"
#include "support/test_http_server.h"

namespace home_test {

class RealEngineFixture : public AppServicesFixture {
protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        for (const QString& file : test_support::MediaSite::instance().files()) {
            _server.serveFile(("/" + file).toUtf8(), test_support::MediaSite::instance().path(file));
        }
        _engine = std::make_unique<DownloadEngine>(DownloadEngineDependencies{.ytDlp = _ytDlp,
                                                                              .ffmpeg = _ffmpeg,
                                                                              .database = _database,
                                                                              .cookies = _accounts,
                                                                              .proxy = _parts.proxy,
                                                                              .resolver = resolver(),
                                                                              .youtubeJs = _parts.youtubeJs,
                                                                              .downloadFolders = _downloadFolders});
        test_support::await(_engine->runner.initialize());
        _root = std::make_unique<AppComposition>(services());
        _root->start();
        ASSERT_TRUE(test_support::waitUntil(
            [this] { return _root->downloads()->loadState() == DownloadsNotifier::LoadState::loaded; }));
        test_support::await(_root->ytDlpSettings()->loaded());
        YtDlpSettings::Changes changes;
        changes.downloadPath = downloadFolder();
        test_support::await(
            _root->ytDlpSettings()->updateSettings(_root->ytDlpSettings()->settings().copyWith(changes)));
    }
    void TearDown() override {
        // The queue's last writes land before the holders go.
        if (_root) {
            test_support::await(_root->downloads()->stopForAppReset());
        }
        endRoot(_root);
        AppServicesFixture::TearDown();
    }

    // The link resolver the engine uses; none: the process-wide one.
    virtual MediaSourceResolving& resolver() { return _parts.resolver; }

    DownloadRunner& engine() override { return _engine->runner; }
    AppUpdateClient& updates() override { return _updates; }
    MediaProbing* probe() override { return &_engine->probe; }

    QString url(const QString& path) const { return _server.url(path).toString(); }
    QString downloadFolder() const { return _appData.path(QStringLiteral("Downloads")); }

    // A page with a video of one ready file and a DASH manifest of separate streams, an English
    // subtitle track and a cover: every tab of the format chooser has something.
    QString servePage() {
        const QString cover = url(QStringLiteral("/cover.png"));
        const QByteArray html =
            QStringLiteral(
                "<!DOCTYPE html><html><head><title>Sample clip</title><meta property=\"og:image\" "
                "content=\"%1\"></head>"
                "<body><video controls poster=\"%1\"><source src=\"clip.mp4\" type=\"video/mp4\">"
                "<source src=\"dash/manifest.mpd\" type=\"application/dash+xml\">"
                "<track kind=\"subtitles\" src=\"clip.en.vtt\" srclang=\"en\" label=\"English\"></video></body></html>")
                .arg(cover)
                .toUtf8();
        _server.serve("/page.html", test_support::HttpResponse::text(html, "text/html; charset=utf-8"));
        return url(QStringLiteral("/page.html"));
    }

    test_support::TestHttpServer _server;
    // The engine's collaborators the composition root does not hold.
    test_support::EngineCollaborators _parts;
    YtDlpManager _ytDlp{
        YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")), _appData.path(QStringLiteral("no-tools"))}};
    FFmpegManager _ffmpeg;  // the system's pair from PATH, as on Linux
    std::unique_ptr<DownloadEngine> _engine;
    QuietUpdates _updates;
    std::unique_ptr<AppComposition> _root;
};

}  // namespace home_test
