// Holds the download queue as the program does, over the folders its environment names: the
// download list over the history database, the download engine with the tools on PATH, and one
// download of the link on its command line under way. Prints "downloading" once the engine has
// started yt-dlp for it, and waits until it is killed.

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "support/engine_collaborators.h"

#include <QCoreApplication>
#include <QDir>

#include <qcoro/qcorotask.h>

#include <cstdio>

namespace {

QCoro::Task<> startDownload(DownloadsNotifier& list, DownloadRunner& engine, QString link, QString folder) {
    co_await DatabaseService::initialize();
    co_await engine.initialize();
    co_await list.build();
    DownloadItem::Fields fields;
    fields.url = link;
    fields.title = QStringLiteral("held");
    fields.createdAt = QDateTime::currentDateTime();
    const DownloadItem item(fields);
    const YtDlpSettings settings = YtDlpSettings().copyWith({.downloadPath = folder});
    co_await list.enqueueDownload(item, settings);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        return 2;
    }
    DatabaseService database;
    test_support::EngineCollaborators parts;
    YtDlpManager ytDlp{YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")),
                                            QDir(arguments.at(2)).filePath(QStringLiteral("no-tools"))}};
    FFmpegManager ffmpeg;
    DownloadEngine engine{parts.with(ytDlp, ffmpeg, database)};
    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{
        [&arguments] { return QDir(arguments.at(2)).filePath(QStringLiteral("cache")); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    DownloadsNotifier list{authIssues, engine.runner, database, thumbnails};
    QObject::connect(&list, &DownloadsNotifier::itemChanged, &list, [&list](int row) {
        if (list.items().at(row).status() == DownloadStatus::downloading) {
            std::printf("downloading\n");
            std::fflush(stdout);
        }
    });
    startDownload(list, engine.runner, arguments.at(1), arguments.at(2));
    return application.exec();
}
