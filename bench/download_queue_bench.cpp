// The download list's own cost with 10,000 downloads:
//  - BM_ProgressLine: one engine progress line through the queue (the list entry replaced, the
//    progress write handed to the database's coalescing writer), the list model and the library's
//    sorted and filtered view, as the library sees it while a download runs;
//  - BM_BuildList: the start-up load;
//  - BM_LibraryOrder: the library's view put in another order;
//  - BM_LibrarySearch: a search typed into the library, one letter after the other.
// Run: build/release/bench/download_queue_bench

#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "state/download_list_model.h"
#include "state/download_list_proxy_model.h"
#include "state/download_sort.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"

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
    DatabaseService database;
    ThumbnailCacheService thumbnails{ThumbnailCacheService::Options{[this] { return cache.path(); }, {}, {}}};
    YouTubeAuthIssueNotifier authIssues;
    CapturingRunner runner;
    DownloadsNotifier notifier{authIssues, runner, database, thumbnails};
    DownloadSortNotifier order;
    DownloadListModel model{notifier};
    DownloadListProxyModel library{model, order};

    QueueWorld() {
        QCoro::waitFor(DatabaseService::initialize());
        for (int index = 0; index < kItems; ++index) {
            DownloadItem::Fields fields;
            fields.url = QStringLiteral("https://example.com/watch?v=%1").arg(index);
            fields.title = QStringLiteral("Video number %1").arg((index * 7919) % kItems);
            fields.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000 + index * 1000LL);
            fields.fileSize = (index * 104729LL) % 50000000;
            fields.status = DownloadStatus::completed;
            QCoro::waitFor(database.insertDownload(DownloadItem(fields)));
        }
        QCoro::waitFor(notifier.build());
    }
};

QueueWorld& world() {
    static QueueWorld instance;
    return instance;
}

void BM_ProgressLine(benchmark::State& state) {
    QueueWorld& w = world();
    // The library as it usually stands: sorted by title and searched, so the running row sits
    // somewhere in the middle of the shown rows.
    w.order.setState(DownloadSortBy::titleAZ);
    w.library.setSearchText(QStringLiteral("video"));
    DownloadItem item = w.notifier.items().at(kItems / 2);
    // A retry queues the download again; its run hands over the update callback.
    QCoro::waitFor(w.notifier.retryDownload(item, YtDlpSettings()));
    while (!w.runner.callback) {
        QCoreApplication::processEvents();
    }
    item = w.notifier.items().at(kItems / 2);
    double progress = 0;
    for (auto _ : state) {
        DownloadItem::Changes changes;
        changes.progress = progress = progress >= 100 ? 0 : progress + 0.1;
        item = item.copyWith(changes);
        w.runner.callback(item);
        // Let the event loop run now and then, as it would between lines.
        if (state.iterations() % 256 == 0) {
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.counters["items"] = kItems;
    state.counters["shown"] = w.library.count();
}
BENCHMARK(BM_ProgressLine);

void BM_BuildList(benchmark::State& state) {
    QueueWorld& w = world();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(w.notifier.build()));
    }
}
BENCHMARK(BM_BuildList)->Unit(benchmark::kMillisecond);

void BM_LibraryOrder(benchmark::State& state) {
    QueueWorld& w = world();
    w.library.setSearchText(QString());
    const auto order = static_cast<DownloadSortBy>(state.range(0));
    const auto other = order == DownloadSortBy::dateNewest ? DownloadSortBy::dateOldest : DownloadSortBy::dateNewest;
    for (auto _ : state) {
        state.PauseTiming();
        w.order.setState(other);
        state.ResumeTiming();
        w.order.setState(order);
    }
    state.SetLabel(downloadSortByText(order).toStdString());
}
BENCHMARK(BM_LibraryOrder)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_LibrarySearch(benchmark::State& state) {
    QueueWorld& w = world();
    w.order.setState(DownloadSortBy::titleAZ);
    const QString typed = QStringLiteral("number 12");
    for (auto _ : state) {
        for (qsizetype letters = 1; letters <= typed.size(); ++letters) {
            w.library.setSearchText(typed.left(letters));
        }
        state.PauseTiming();
        w.library.setSearchText(QString());
        state.ResumeTiming();
    }
    state.counters["letters"] = static_cast<double>(typed.size());
}
BENCHMARK(BM_LibrarySearch)->Unit(benchmark::kMillisecond);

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
