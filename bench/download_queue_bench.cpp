// The download list's own cost with 10,000 downloads: one engine progress update (the list entry
// replaced and the database write chained), the same update waited through to the database, the
// start-up load, and the library's sorted views.
// Run: build/release/bench/download_queue_bench

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "shared/providers/download_sort.h"
#include "shared/providers/downloads_notifier.h"
#include "shared/providers/youtube_auth_issue_notifier.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

namespace {

constexpr int kItems = 10000;

// Hands the queue's update callback to the benchmark instead of running anything.
class CapturingRunner : public DownloadRunner {
public:
    UpdateCallback callback;
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback onUpdate, YtDlpSettings) override {
        callback = std::move(onUpdate);
        co_return;
    }
    QCoro::Task<> cancelDownload(qint64) override { co_return; }
};

struct QueueWorld {
    QTemporaryDir cache;
    DatabaseService database{std::chrono::milliseconds(0)};
    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{[this] { return cache.path(); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    CapturingRunner runner;
    DownloadsNotifier notifier{authIssues, runner, {&database, &thumbnails}};
    qint64 lastId = 0;

    QueueWorld() {
        QCoro::waitFor(DatabaseService::initialize());
        for (int index = 0; index < kItems; ++index) {
            DownloadItem::Fields fields;
            fields.url = QStringLiteral("https://example.com/watch?v=%1").arg(index);
            fields.title = QStringLiteral("Video number %1").arg((index * 7919) % kItems);
            fields.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000 + index * 1000LL);
            fields.fileSize = (index * 104729LL) % 50000000;
            fields.status = DownloadStatus::completed;
            DownloadItem item(fields);
            lastId = QCoro::waitFor(database.insertDownload(item));
        }
        QCoro::waitFor(notifier.build());
    }
};

QueueWorld& world() {
    static QueueWorld instance;
    return instance;
}

// The oldest item sits at the end of the newest-first list: the slowest one to find.
DownloadItem oldestItem() {
    return world().notifier.items().last();
}

void BM_ProgressUpdate(benchmark::State& state) {
    QueueWorld& w = world();
    DownloadItem item = oldestItem();
    // A retry queues the oldest download again; its run hands over the update callback.
    QCoro::waitFor(w.notifier.retryDownload(item, YtDlpSettings()));
    while (!w.runner.callback) {
        QCoreApplication::processEvents();
    }
    double progress = 0;
    for (auto _ : state) {
        DownloadItem::Changes changes;
        changes.progress = progress = progress >= 100 ? 0 : progress + 0.1;
        item = item.copyWith(changes);
        w.runner.callback(item);
        // Let the chained writes land now and then, as the event loop would between lines.
        if (state.iterations() % 256 == 0) {
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_ProgressUpdate);

void BM_BuildList(benchmark::State& state) {
    QueueWorld& w = world();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(w.notifier.build()));
    }
}
BENCHMARK(BM_BuildList)->Unit(benchmark::kMillisecond);

void BM_SortedView(benchmark::State& state) {
    const QList<DownloadItem> items = world().notifier.items();
    const auto order = static_cast<DownloadSortBy>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sortDownloads(items, order));
    }
    state.SetLabel(downloadSortByText(order).toStdString());
}
BENCHMARK(BM_SortedView)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    qputenv("APPDATA", folder.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
