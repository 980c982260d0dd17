// The downloads library over a history of 100,000 downloads, once the list is loaded:
//  - BM_OpenLibrary: the library's shown rows (order, filters) and its flattened date-grouped
//    rows made from the loaded list, as opening the screen makes them.
//  - BM_SearchKeystroke: one more letter typed into the search ("a", then "ab", ...), and the
//    search emptied again, over all 100,000 items.
//  - BM_ProgressLine: one progress line of a running download, from the list through the row
//    model, the shown rows and the grouped rows to the one changed row.
// Run: build/release/bench/download_library_bench

#include "features/downloads/download_library_rows.h"
#include "services/cache/thumbnail_cache_service.h"
#include "services/database/database_service.h"
#include "state/download_list_model.h"
#include "state/download_list_proxy_model.h"
#include "state/downloads_notifier.h"
#include "state/youtube_auth_issue_notifier.h"
#include "support/download_history.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = download_history::typicalSize;

class IdleRunner : public DownloadRunner {
public:
    DownloadRunner::UpdateCallback report;
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback onUpdate, YtDlpSettings) override {
        report = std::move(onUpdate);
        co_return;
    }
    QCoro::Task<> cancelDownload(qint64) override { co_return; }
};

DownloadsNotifier* downloads = nullptr;
DownloadListModel* list = nullptr;
DownloadSortNotifier* order = nullptr;
IdleRunner* runner = nullptr;

void BM_OpenLibrary(benchmark::State& state) {
    const QSet<qint64> selected;
    const bool selecting = false;
    for (auto _ : state) {
        DownloadListProxyModel shown(*list, *order);
        DownloadLibraryRows rows(shown, selected, selecting);
        benchmark::DoNotOptimize(rows.rowCount());
    }
}
BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State& state) {
    const QSet<qint64> selected;
    const bool selecting = false;
    DownloadListProxyModel shown(*list, *order);
    DownloadLibraryRows rows(shown, selected, selecting);
    const QString typed = QStringLiteral("number 4");
    int at = 0;
    for (auto _ : state) {
        at = at % (typed.size() + 1) + 1;
        shown.setSearchText(at > typed.size() ? QString() : typed.left(at));
        benchmark::DoNotOptimize(rows.rowCount());
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_ProgressLine(benchmark::State& state) {
    const QSet<qint64> selected;
    const bool selecting = false;
    DownloadListProxyModel shown(*list, *order);
    DownloadLibraryRows rows(shown, selected, selecting);
    double progress = 0;
    for (auto _ : state) {
        progress = progress >= 100 ? 1 : progress + 0.1;
        runner->report(downloads->items().first().copyWith({.progress = progress}));
    }
}
BENCHMARK(BM_ProgressLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    qputenv("APPDATA", folder.path().toUtf8());
    DatabaseService database;
    QCoro::waitFor(database.database());
    download_history::fill(QDir(folder.path()).filePath(QStringLiteral("KovraDownloader/kovra_downloader.db")), kRows);
    ThumbnailCacheService thumbnails(
        ThumbnailCacheService::Options{[&folder] { return folder.filePath(QStringLiteral("cache")); }, {}, {}});
    YouTubeAuthIssueNotifier authIssues;
    IdleRunner idle;
    DownloadsNotifier notifier(authIssues, idle, database, thumbnails);
    QCoro::waitFor(notifier.build());
    DownloadListModel model(notifier);
    DownloadSortNotifier sort;
    downloads = &notifier;
    list = &model;
    order = &sort;
    runner = &idle;
    // One running download, so that progress lines have somewhere to go.
    const DownloadItem running = QCoro::waitFor(notifier.enqueueDownload(download_history::typicalDownload(kRows), {}));
    while (!idle.report) {
        QCoreApplication::processEvents();
    }
    idle.report(notifier.items().first().copyWith({.status = DownloadStatus::downloading, .progress = 1}));
    (void)running;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QCoro::waitFor(database.close());
    return 0;
}
