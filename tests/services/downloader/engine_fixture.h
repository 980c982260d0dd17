#pragma once

// The download engine against the real yt-dlp and ffmpeg: a PATH holding only those tools (no
// JavaScript runtime, so the old packaged yt-dlp is never given "--js-runtimes"), media made with
// ffmpeg's test sources once per test program and served on 127.0.0.1, a fresh history database.

#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/downloader/collected_process.h"
#include "services/downloader/download_service.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/logger/app_logger.h"
#include "services/network/windows_system_proxy_service.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace engine_test {

using namespace std::chrono_literals;

// Media made once: a 2-second MP4 with sound, a cover image, an English WebVTT track, an HLS
// playlist, and a DASH manifest with video and audio as separate streams.
class MediaSite {
public:
    static const MediaSite& instance() {
        static MediaSite site;
        return site;
    }
    QString path(const QString& name) const { return QDir(_dir.path()).filePath(name); }
    QStringList files() const {
        QStringList result;
        QDir root(_dir.path());
        result << QStringLiteral("clip.mp4") << QStringLiteral("cover.png") << QStringLiteral("clip.en.vtt");
        for (const QString& folder : {QStringLiteral("hls"), QStringLiteral("dash")}) {
            for (const QString& entry : QDir(root.filePath(folder)).entryList(QDir::Files)) {
                result << folder + QLatin1Char('/') + entry;
            }
        }
        return result;
    }

private:
    MediaSite() {
        QDir(_dir.path()).mkpath(QStringLiteral("hls"));
        QDir(_dir.path()).mkpath(QStringLiteral("dash"));
        make({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i", "sine=frequency=440", "-t",
              "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", path("clip.mp4")});
        make({"-f", "lavfi", "-i", "testsrc=size=64x64", "-frames:v", "1", path("cover.png")});
        make({"-i", path("clip.mp4"), "-c", "copy", "-f", "hls", "-hls_time", "1", "-hls_playlist_type", "vod",
              path("hls/index.m3u8")});
        make({"-f", "lavfi", "-i", "testsrc=size=320x180:rate=10", "-f", "lavfi", "-i", "sine=frequency=330", "-t",
              "2", "-map", "0:v", "-map", "1:a", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-f", "dash",
              "-adaptation_sets", "id=0,streams=v id=1,streams=a", path("dash/manifest.mpd")});
        QFile subtitle(path("clip.en.vtt"));
        subtitle.open(QIODevice::WriteOnly);
        subtitle.write("WEBVTT\n\n00:00.000 --> 00:01.000\nHello\n");
    }

    void make(QStringList args) {
        args.prepend(QStringLiteral("-y"));
        args.prepend(QStringLiteral("error"));
        args.prepend(QStringLiteral("-loglevel"));
        const CollectedOutput made = test_support::await(
            runCollected(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")), args, std::nullopt, 60s));
        EXPECT_EQ(made.exitCode, 0) << made.standardError.toStdString();
    }

    // In the build tree, not the system temporary folder: each test points TMPDIR into its
    // own folder, which goes away with the test.
    QTemporaryDir _dir{QStringLiteral(TAVRANE_BINARY_DIR "/engine-media-XXXXXX")};
};

// PATH holds only yt-dlp, ffmpeg, ffprobe and python3 while the object lives.
class ToolsOnlyPath {
public:
    ToolsOnlyPath() : _saved(qgetenv("PATH")) {
        for (const QString& tool : {QStringLiteral("yt-dlp"), QStringLiteral("ffmpeg"), QStringLiteral("ffprobe"),
                                   QStringLiteral("python3")}) {
            QFile::link(QStandardPaths::findExecutable(tool), QDir(_bin.path()).filePath(tool));
        }
        qputenv("PATH", _bin.path().toUtf8());
    }
    ~ToolsOnlyPath() { qputenv("PATH", _saved); }
    QString folder() const { return _bin.path(); }

private:
    QByteArray _saved;
    QTemporaryDir _bin;
};

// Records every update the run reports, as the queue's callback would receive them.
struct Updates {
    QList<DownloadItem> seen;
    DownloadRunner::UpdateCallback callback() {
        return [this](const DownloadItem& item) { seen << item; };
    }
    const DownloadItem& last() const { return seen.last(); }
};

// Runs a download to its end in the background, noting when it has ended.
inline QCoro::Task<> runInBackground(DownloadService* service, DownloadItem item, Updates* updates,
                                     YtDlpSettings settings, bool* ended) {
    try {
        co_await service->startDownload(item, updates->callback(), settings);
    } catch (...) {
    }
    *ended = true;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppLogger::setCurrentLevel(LogLevel::trace);
        test_support::await(AppLogger::initialize());
        test_support::await(DatabaseService::initialize());
        for (const QString& file : MediaSite::instance().files()) {
            server.serveFile(("/" + file).toUtf8(), MediaSite::instance().path(file));
        }
        test_support::await(service.initialize());
    }
    void TearDown() override {
        test_support::await(database.close());
        AppLogger::close();
    }

    QString url(const QString& path) const { return server.url(path).toString(); }

    // An HTML page with a <video>, its subtitle <track> and a cover (og:image and poster); its
    // title is not ASCII, so the file name and yt-dlp's output carry UTF-8.
    QString servePage() {
        const QString cover = url(QStringLiteral("/cover.png"));
        const QByteArray html = QStringLiteral(
            "<!DOCTYPE html><html><head><title>Clip page été 漢</title><meta property=\"og:image\" content=\"%1\"></head>"
            "<body><video controls poster=\"%1\"><source src=\"clip.mp4\" type=\"video/mp4\">"
            "<track kind=\"subtitles\" src=\"clip.en.vtt\" srclang=\"en\" label=\"English\"></video></body></html>")
                                    .arg(cover)
                                    .toUtf8();
        server.serve("/page.html", test_support::HttpResponse::text(html, "text/html; charset=utf-8"));
        return url(QStringLiteral("/page.html"));
    }

    YtDlpSettings settingsIn(YtDlpSettings::Changes changes) const {
        changes.downloadPath = appData.path(QStringLiteral("Downloads"));
        return YtDlpSettings().copyWith(changes);
    }

    DownloadItem storedItem(const QString& link, const QString& title = QStringLiteral("clip")) {
        DownloadItem::Fields fields;
        fields.url = link;
        fields.title = title;
        fields.createdAt = QDateTime::currentDateTime();
        fields.status = DownloadStatus::processing;
        fields.currentPhase = QStringLiteral("Preparing");
        DownloadItem item(fields);
        DownloadItem::Changes withId;
        withId.id = test_support::await(database.insertDownload(item));
        return item.copyWith(withId);
    }

    QString logText() {
        AppLogger::flush();
        return test_support::await(AppLogger::getLogContent());
    }

    TempAppData appData;
    ToolsOnlyPath tools;
    test_support::TestHttpServer server;
    DatabaseService database{0ms};
    CookieStorageService cookies;
    WindowsSystemProxyService proxy{[] { return std::optional<SystemProxySettings>(); }};
    YtDlpManager ytDlp{YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")), appData.path(QStringLiteral("no-tools"))}};
    FFmpegManager ffmpeg{FFmpegManagerSettings{QUrl(), appData.path(QStringLiteral("no-tools"))}};
    DownloadService service{{&ytDlp, &ffmpeg, &database, &cookies, &proxy}};
};

}  // namespace engine_test
