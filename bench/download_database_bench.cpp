// The download history at scale: 100,000 rows in the table "downloads".
//  - BM_LoadAllDownloads: the whole list read and turned into DownloadItem records, as the
//    download queue does at start-up.
//  - BM_WriteOneRowUpdate: a running download's whole row written (a status change).
//  - BM_WriteOneProgressLine: a running download's progress columns written through the
//    progress writer (at once, as the first line after a quiet spell is), awaited.
//  - BM_WorkerRoundTrip: an empty job on the database's worker, awaited: what the two above
//    pay for the way there and back rather than for SQLite.
// Run: build/release/bench/download_database_bench

#include "services/database/database_service.h"
#include "services/database/sql_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100'000;

DatabaseService* service = nullptr;
DownloadItem running;

DownloadItem typicalDownload(int n) {
    DownloadItem::Fields f;
    f.url = QStringLiteral("https://www.youtube.com/watch?v=%1").arg(n, 11, 36, QLatin1Char('x'));
    f.title = QStringLiteral("A typical video title of moderate length, number %1").arg(n);
    f.thumbnail = QStringLiteral("https://i.ytimg.com/vi/%1/maxresdefault.jpg").arg(n);
    f.status = n % 10 == 0 ? DownloadStatus::failed : DownloadStatus::completed;
    f.filePath = QStringLiteral("C:/Users/someone/Downloads/Tavrane/Video/Title %1 [abc] [137+140].mp4").arg(n);
    f.fileSize = 50'000'000 + n;
    f.errorMessage = n % 10 == 0 ? std::optional(QStringLiteral("Network error")) : std::nullopt;
    f.createdAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000 + qint64(n) * 60'000);
    f.completedAt = QDateTime::fromMSecsSinceEpoch(1'600'000'000'000 + qint64(n) * 60'000 + 30'000);
    f.progress = 100;
    f.formatId = QStringLiteral("137+140");
    f.videoCodec = QStringLiteral("avc1.640028");
    f.audioCodec = QStringLiteral("mp4a.40.2");
    f.fileExtension = QStringLiteral("mp4");
    f.quality = QStringLiteral("1080p");
    f.downloadType = QStringLiteral("video");
    f.formatLabel = QStringLiteral("1080p • MP4 • avc1.640028");
    f.coverPath = QStringLiteral("C:/Users/someone/Downloads/Tavrane/Cover/Title %1.jpg").arg(n);
    f.subtitlePaths = {QStringLiteral("C:/Users/someone/Downloads/Tavrane/Subtitle/Title %1.en.vtt").arg(n)};
    return DownloadItem(f);
}

void fill(const QString& path) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    const std::string insert = SqlRows::insertStatement("downloads", typicalDownload(0).toMap(), false);
    SQLite::Statement statement(db, insert);
    for (int n = 0; n < kRows; ++n) {
        SqlRows::bind(statement, typicalDownload(n).toMap());
        statement.exec();
        statement.reset();
    }
    transaction.commit();
}

void BM_LoadAllDownloads(benchmark::State& state) {
    for (auto _ : state) {
        const QList<DownloadItem> items = QCoro::waitFor(service->getAllDownloads());
        if (items.size() != kRows + 1) {  // the running download is one more
            state.SkipWithError("unexpected row count");
        }
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["rows"] = kRows + 1;
}
BENCHMARK(BM_LoadAllDownloads)->Unit(benchmark::kMillisecond);

void BM_WriteOneRowUpdate(benchmark::State& state) {
    double progress = 0;
    for (auto _ : state) {
        progress = progress >= 100 ? 0 : progress + 0.1;
        const int changed = QCoro::waitFor(service->updateDownload(running.copyWith({.progress = progress})));
        if (changed != 1) {
            state.SkipWithError("the row was not written");
        }
    }
}
BENCHMARK(BM_WriteOneRowUpdate)->Unit(benchmark::kMicrosecond);

void BM_WriteOneProgressLine(benchmark::State& state) {
    double progress = 0;
    for (auto _ : state) {
        progress = progress >= 100 ? 0 : progress + 0.1;
        service->scheduleProgressWrite(running.copyWith({.progress = progress}));
        QCoro::waitFor(service->flushScheduledWrites());
    }
    const QList<DownloadItem> items = QCoro::waitFor(service->getAllDownloads());
    if (items.first().progress() != progress) {
        state.SkipWithError("the last line did not land");
    }
}
BENCHMARK(BM_WriteOneProgressLine)->Unit(benchmark::kMicrosecond);

void BM_WorkerRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        QCoro::waitFor(service->flushScheduledWrites());
    }
}
BENCHMARK(BM_WorkerRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    qputenv("APPDATA", folder.path().toUtf8());
    DatabaseService database;
    service = &database;
    QCoro::waitFor(database.database());
    fill(QDir(folder.path()).filePath(QStringLiteral("KovraDownloader/kovra_downloader.db")));
    running = typicalDownload(kRows).copyWith({.status = DownloadStatus::downloading, .progress = 0});
    running = running.copyWith({.id = QCoro::waitFor(database.insertDownload(running))});

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QCoro::waitFor(database.close());
    return 0;
}
