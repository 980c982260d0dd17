#pragma once

// The download engine against the real yt-dlp and ffmpeg as a user has them on PATH (the system's
// own yt-dlp, older than some of the options the engine chooses, and Node.js beside it), media
// made with ffmpeg's test sources once per test program and served on 127.0.0.1, a fresh history
// database.

#include "services/database/database_service.h"
#include "services/downloader/collected_process.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/engine_collaborators.h"
#include "support/kept_log_level.h"
#include "support/media_site.h"
#include "support/path_front.h"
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

using test_support::MediaSite;

// Records every update the run reports, as the queue's callback would receive them.
struct Updates {
    QList<DownloadItem> seen;
    DownloadRunner::UpdateCallback callback() {
        return [this](const DownloadItem& item) { seen << item; };
    }
    const DownloadItem& last() const { return seen.last(); }
};

// Runs a download to its end in the background, noting when it has ended.
inline QCoro::Task<> runInBackground(YtDlpDownloadRunner* runner, DownloadItem item, Updates* updates,
                                     YtDlpSettings settings, bool* ended) {
    try {
        co_await runner->startDownload(item, updates->callback(), settings);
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
        test_support::await(engine.runner.initialize());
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
        const QByteArray html =
            QStringLiteral(
                "<!DOCTYPE html><html><head><title>Clip page été 漢</title><meta property=\"og:image\" "
                "content=\"%1\"></head>"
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

    test_support::KeptLogLevel logLevel;
    TempAppData appData;
    // Stand-in programs a test needs in front of the user's own.
    test_support::PathFront tools;
    test_support::TestHttpServer server;
    DatabaseService database{0ms};
    test_support::EngineCollaborators parts;
    YtDlpManager ytDlp{
        YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")), appData.path(QStringLiteral("no-tools"))}};
    FFmpegManager ffmpeg;  // the system's pair from PATH, as on Linux
    DownloadEngine engine{parts.with(ytDlp, ffmpeg, database)};
};

}  // namespace engine_test
