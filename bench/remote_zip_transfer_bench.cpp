// Bytes the remote ZIP reader transfers to take ffmpeg and ffprobe out of a 100 MB release
// archive, against the two entries' compressed sizes. The goal is the compressed sizes plus at
// most 1% and the central directory. The archive is built when the benchmark starts and served
// on 127.0.0.1. Run: build/release/bench/remote_zip_transfer_bench

#include "services/downloader/zip/remote_zip_archive.h"
#include "support/await.h"
#include "support/test_http_server.h"
#include "support/zip_builder.h"

#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono_literals;

QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A release archive shaped like the FFmpeg essentials build: three large executables that do
// not compress, and a few thousand small documentation files.
struct ReleaseArchive {
    QByteArray bytes;
    qint64 directorySize = 0;
};

const ReleaseArchive& releaseArchive() {
    static const ReleaseArchive archive = [] {
        QList<test_zip::Entry> entries;
        entries.append(
            {.name = "ffmpeg-7.1-essentials_build/bin/ffplay.exe", .content = noise(33 << 20, 1), .deflate = false});
        entries.append({.name = "ffmpeg-7.1-essentials_build/bin/ffmpeg.exe", .content = noise(32 << 20, 2)});
        entries.append({.name = "ffmpeg-7.1-essentials_build/bin/ffprobe.exe", .content = noise(31 << 20, 3)});
        for (int i = 0; i < 3000; ++i) {
            entries.append({.name = "ffmpeg-7.1-essentials_build/doc/page-" + QByteArray::number(i) + ".html",
                            .content = QByteArray(2000, 'd') + QByteArray::number(i)});
        }
        const test_zip::Built built = test_zip::build(entries);
        return ReleaseArchive{built.bytes, built.endRecordOffset - built.directoryOffset};
    }();
    return archive;
}

void BM_ExtractFfmpegAndFfprobe(benchmark::State& state) {
    const ReleaseArchive& release = releaseArchive();
    test_support::TestHttpServer server;
    test_support::HttpResponse response;
    response.body = release.bytes;
    response.acceptRanges = true;
    response.etag = "\"release\"";
    server.serve("/release.zip", response);
    QTemporaryDir folder;
    QNetworkAccessManager client;

    qint64 transferred = 0;
    qint64 compressed = 0;
    for (auto _ : state) {
        RemoteZipArchive archive(server.url("/release.zip"), client, 30s, 45s, {{"User-Agent", "Kovra-Downloader"}});
        compressed = 0;
        for (const QString& name : {QStringLiteral("ffmpeg.exe"), QStringLiteral("ffprobe.exe")}) {
            const RemoteZipEntry entry = test_support::await(archive.findUniqueFile(name));
            test_support::await(archive.extractEntry(entry, folder.filePath(name), {}));
            compressed += entry.compressedSize;
        }
        transferred = archive.bytesTransferred();
    }
    const double overhead = static_cast<double>(transferred - compressed);
    state.counters["archive_MB"] = static_cast<double>(release.bytes.size()) / 1e6;
    state.counters["entries_compressed_B"] = static_cast<double>(compressed);
    state.counters["transferred_B"] = static_cast<double>(transferred);
    state.counters["overhead_B"] = overhead;
    state.counters["directory_B"] = static_cast<double>(release.directorySize);
    state.counters["overhead_beyond_directory_pct"] =
        100.0 * (overhead - static_cast<double>(release.directorySize)) / static_cast<double>(compressed);
    state.counters["within_goal"] = transferred <= compressed + compressed / 100 + release.directorySize ? 1.0 : 0.0;
}
BENCHMARK(BM_ExtractFfmpegAndFfprobe)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
