// The download history at scale: 100,000 rows in the table "downloads".
//  - BM_LoadAllDownloads: the whole list read and turned into DownloadItem records, as the
//    download queue does at start-up. Counters: list_MB, the heap the loaded list holds;
//    first_read_ms, the process's first read, made on a heap that has not grown yet (as the
//    application's one read at start-up is): every page of the list is touched for the first
//    time, and on a virtual machine that costs more than the read itself. The CPU column is
//    the waiting UI thread's; the wall time is the one that counts.
//  - BM_StepAllColumns: the same query stepped over every row on a connection of its own,
//    each of the 25 columns only looked at (its type, and an integer's value or a text's bytes),
//    no record made: the floor under BM_LoadAllDownloads.
//  - BM_ReadRowsInPlace: the records of BM_LoadAllDownloads made from that statement on this
//    thread, without the worker. Its time includes the main heap giving its pages back and
//    taking them again each time; run under callgrind it counts the read's own instructions:
//      valgrind --tool=callgrind --toggle-collect='*BM_ReadRowsInPlace*'
//               build/release/bench/download_database_bench --benchmark_filter=InPlace
//               --benchmark_min_time=0
//  - BM_WriteOneRowUpdate: a running download's whole row written (a status change).
//  - BM_WriteOneProgressLine: a running download's progress columns written through the
//    progress writer (at once, as the first line after a quiet spell is), awaited.
//  - BM_WorkerRoundTrip: an empty job on the database's worker, awaited: what the two above
//    pay for the way there and back rather than for SQLite.
// Run: build/release/bench/download_database_bench

#include "services/database/database_service.h"
#include "services/database/download_rows.h"
#include "support/download_history.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <SQLiteCpp/Database.h>

#include <chrono>

namespace {

constexpr int kRows = download_history::typicalSize;

DatabaseService* service = nullptr;
QString databasePath;
DownloadItem running;

// Bytes the allocator has handed out and not had back, over every thread's arena.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double firstReadMs = 0;

void BM_LoadAllDownloads(benchmark::State& state) {
    const double heapBefore = heapInUse();
    double listBytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QList<DownloadItem> items = QCoro::waitFor(service->getAllDownloads());
        if (firstReadMs == 0) {
            firstReadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        if (items.size() != kRows + 1) {  // the running download is one more
            state.SkipWithError("unexpected row count");
        }
        benchmark::DoNotOptimize(items.data());
        // The application reads the list once and keeps it: letting the last one go is not
        // part of reading.
        state.PauseTiming();
        listBytes = heapInUse() - heapBefore;
        items = {};
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows + 1;
    state.counters["list_MB"] = listBytes / 1e6;
    state.counters["first_read_ms"] = firstReadMs;
}
BENCHMARK(BM_LoadAllDownloads)->Unit(benchmark::kMillisecond);

// The history's query prepared on a read-only connection of its own, without locking as the
// service's connection is.
class OwnQuery {
public:
    OwnQuery() : _db(databasePath.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX) {
        const std::string sql = DownloadRows::selectAll(DownloadColumns::all()) + " ORDER BY createdAt DESC";
        sqlite3_prepare_v2(_db.getHandle(), sql.c_str(), -1, &_statement, nullptr);
    }
    ~OwnQuery() { sqlite3_finalize(_statement); }
    OwnQuery(const OwnQuery&) = delete;
    OwnQuery& operator=(const OwnQuery&) = delete;

    sqlite3_stmt* statement() const { return _statement; }

private:
    SQLite::Database _db;
    sqlite3_stmt* _statement = nullptr;
};

void BM_StepAllColumns(benchmark::State& state) {
    const OwnQuery query;
    sqlite3_stmt* statement = query.statement();
    for (auto _ : state) {
        qint64 seen = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < DownloadRows::columnCount; ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER: seen += sqlite3_column_int64(statement, column); break;
                case SQLITE_TEXT:
                    seen += *sqlite3_column_text(statement, column) + sqlite3_column_bytes(statement, column);
                    break;
                default: break;
                }
            }
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_StepAllColumns)->Unit(benchmark::kMillisecond);

void BM_ReadRowsInPlace(benchmark::State& state) {
    const OwnQuery query;
    sqlite3_stmt* statement = query.statement();
    for (auto _ : state) {
        QList<DownloadItem> items;
        items.reserve(kRows + 1);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            items.append(DownloadRows::read(statement));
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(items.data());
        state.PauseTiming();
        items = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadRowsInPlace)->Unit(benchmark::kMillisecond);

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
    databasePath = QDir(folder.path()).filePath(QStringLiteral("KovraDownloader/kovra_downloader.db"));
    download_history::fill(databasePath, kRows);
    running = download_history::typicalDownload(kRows).copyWith({.status = DownloadStatus::downloading, .progress = 0});
    running = running.copyWith({.id = QCoro::waitFor(database.insertDownload(running))});

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QCoro::waitFor(database.close());
    return 0;
}
