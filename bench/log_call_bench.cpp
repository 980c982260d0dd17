// The cost of one log call on the caller's thread: the record is formatted, sanitised and handed
// to the writer thread. Run: build/release/bench/log_call_bench

#include "shared/log/app_logger.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LogWrittenRecord(benchmark::State& state) {
    // The level is shared by the whole process and outlasts a benchmark, so each one sets its own
    // before its loop.
    AppLogger::setCurrentLevel(LogLevel::trace);
    for (auto _ : state) {
        AppLogger::info(QStringLiteral("Download progress https://example.com/watch?v=abc 42.5%"));
    }
    // Runs after the timed loop has ended, so the flush is not counted in the cost per call.
    AppLogger::flush();
}
BENCHMARK(BM_LogWrittenRecord);

void BM_LogFilteredRecord(benchmark::State& state) {
    // With the threshold at warning, the trace calls below fall under it, so the loop times a call
    // whose record is filtered out.
    AppLogger::setCurrentLevel(LogLevel::warning);
    for (auto _ : state) {
        AppLogger::trace(QStringLiteral("yt-dlp: [download]  42.5% of 10.00MiB"));
    }
}
BENCHMARK(BM_LogFilteredRecord);

void BM_LogToolOutput(benchmark::State& state) {
    AppLogger::setCurrentLevel(LogLevel::trace);
    for (auto _ : state) {
        AppLogger::toolOutput(QStringLiteral("yt-dlp"), QStringLiteral("[download]  42.5% of 10.00MiB at 1.2MiB/s"),
                              LogLevel::trace);
    }
    AppLogger::flush();
}
BENCHMARK(BM_LogToolOutput);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    // Set before the logger is initialised, so that a data folder looked up from APPDATA is the
    // temporary one.
    qputenv("APPDATA", folder.path().toUtf8());
    QCoro::waitFor(AppLogger::initialize());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed before main returns, because the destructor of `folder` then deletes the directory.
    AppLogger::close();
    return 0;
}
