// The download engine's own cost around yt-dlp: a stand-in yt-dlp prints N progress lines and the
// final-path marker, once started by the engine (which reads each line, updates the item, calls
// back and writes the item's status to the database) and once run directly, only collecting its
// output. With N = 0 the difference is the engine's cost per download; with N lines, divided by N,
// its cost per progress line.
// Run: build/release/bench/download_run_bench

#include "services/database/database_service.h"
#include "services/downloader/collected_process.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "support/engine_collaborators.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

namespace {

using namespace std::chrono_literals;

QString makeBin(const QTemporaryDir& bin, int lines) {
    for (const QString& tool : {QStringLiteral("ffmpeg"), QStringLiteral("ffprobe"), QStringLiteral("python3")}) {
        QFile::link(QStandardPaths::findExecutable(tool), QDir(bin.path()).filePath(tool));
    }
    const QString ytDlp = QDir(bin.path()).filePath(QStringLiteral("yt-dlp"));
    // Prints what a run prints: progress lines, then the final path of a file it writes into
    // the folder named after "home:".
    QFile script(ytDlp);
    script.open(QIODevice::WriteOnly);
    script.write(
        QStringLiteral("#!/bin/sh\n"
                       "[ \"$1\" = --version ] && { echo 2023.03.04; exit 0; }\n"
                       "home=\n"
                       "for a; do case \"$a\" in home:*) home=${a#home:};; esac; done\n"
                       "i=0\n"
                       "while [ $i -lt %1 ]; do echo \"KOVRA_PROGRESS: $((i * 100 / %1)).0%%\"; i=$((i+1)); done\n"
                       "f=\"${home:-.}/out.mp4\"; echo data > \"$f\"\n"
                       "echo \"KOVRA_FILE:\\\"$f\\\"\"\n")
            .arg(lines)
            .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return ytDlp;
}

struct EngineWorld {
    QTemporaryDir data;
    QTemporaryDir bin;
    QByteArray savedPath = qgetenv("PATH");
    DatabaseService database{0ms};
    test_support::EngineCollaborators parts;
    YtDlpManager ytDlp{YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")), data.filePath("none")}};
    FFmpegManager ffmpeg;  // the system's pair from PATH, as on Linux
    DownloadEngine engine{parts.with(ytDlp, ffmpeg, database)};
    QString program;

    explicit EngineWorld(int lines) {
        qputenv("APPDATA", data.path().toUtf8());
        program = makeBin(bin, lines);
        qputenv("PATH", bin.path().toUtf8());
        QCoro::waitFor(DatabaseService::initialize());
        QCoro::waitFor(engine.runner.initialize());
    }
    ~EngineWorld() {
        QCoro::waitFor(database.close());
        qputenv("PATH", savedPath);
    }

    DownloadItem newItem(const QString& link) {
        DownloadItem::Fields fields;
        fields.url = link;
        fields.title = QStringLiteral("bench");
        fields.createdAt = QDateTime::currentDateTime();
        DownloadItem item(fields);
        DownloadItem::Changes withId;
        withId.id = QCoro::waitFor(database.insertDownload(item));
        return item.copyWith(withId);
    }

    YtDlpSettings settings() const {
        YtDlpSettings::Changes changes;
        changes.downloadPath = data.filePath("Downloads");
        return YtDlpSettings().copyWith(changes);
    }
};

void BM_ProgressLines(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    EngineWorld world(lines);
    const QString link = QStringLiteral("http://127.0.0.1:9/video.mp4");
    double engineSeconds = 0;
    double directSeconds = 0;
    int updates = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(world.engine.runner.startDownload(
            world.newItem(link), [&updates](const DownloadItem&) { ++updates; }, world.settings()));
        engineSeconds += clock.nsecsElapsed() / 1e9;
        clock.restart();
        const QStringList args{QStringLiteral("-P"), QStringLiteral("home:") + world.data.filePath("direct")};
        QDir().mkpath(world.data.filePath("direct"));
        QCoro::waitFor(runCollected(world.program, args, std::nullopt, std::nullopt));
        directSeconds += clock.nsecsElapsed() / 1e9;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / runs * 1e3;
    state.counters["direct_ms"] = directSeconds / runs * 1e3;
    state.counters["overhead_ms_per_run"] = (engineSeconds - directSeconds) / runs * 1e3;
    if (lines > 0) {
        state.counters["overhead_us_per_line"] = (engineSeconds - directSeconds) / runs / lines * 1e6;
    }
    state.counters["callbacks_per_run"] = updates / runs;
}
BENCHMARK(BM_ProgressLines)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
