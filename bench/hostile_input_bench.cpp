// Hostile input through the real entry points: a settings backup, a preference file and a preset
// backup with many keys, a settings backup with many presets, a huge cookie file, and probe
// answers of yt-dlp (a stand-in) with a huge title, a million formats or huge error output. Each
// iteration feeds the input once; refusals count as done. "peak_MB" is the process's peak
// resident memory, which only grows: run one case per process to read it for that case, e.g.
//   build/release/bench/hostile_input_bench --benchmark_filter='Probe/title'

#include "features/accounts/import_account_form.h"
#include "services/database/database_service.h"
#include "services/downloader/ffmpeg_manager.h"
#include "services/downloader/yt_dlp_manager.h"
#include "services/settings_backup/scripted_file_dialogs.h"
#include "services/settings_backup/settings_export_service.h"
#include "services/storage/preference_file.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "support/await.h"
#include "support/engine_collaborators.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <qcoro/qcorotask.h>

namespace {

using namespace std::chrono_literals;

// QCoro::waitFor was seen waiting for good on an idle event loop when an import was refused; the
// tests' own wait runs the task on an event loop of its own and rethrows its failure.
template <typename T>
T settle(QCoro::Task<T> task) {
    return test_support::await(std::move(task), 10min);
}

// Reads the process's high-water mark of resident memory from Linux's status file, which gives it
// in kB. A line "VmHWM:   204800 kB" loses its six-character label, is trimmed and split at the
// space, and 204800 / 1024 gives 200. Where the file can't be opened or has no such line the
// result is 0, so a 0 means "not measured".
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The file is read whole because files under /proc report a size of 0, which makes a loop on
    // atEnd() unreliable.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    return 0;
}

// Creates the parent folder when needed and replaces earlier content. The bytes are flushed when
// `file` goes out of scope, so a caller can hand the path on as soon as this returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// {"<prefix>000001": 1, ...}: n short keys, as a hostile file would hold them.
QByteArray manyKeys(int n, const QByteArray& prefix) {
    // With n = 2 and the prefix "key_" the text is {"key_0000000":0,"key_0000001":1}; with n = 0
    // it is "{}". The padding to seven digits gives the keys one length for any n up to ten
    // million.
    QByteArray text = "{";
    for (int i = 0; i < n; ++i) {
        text +=
            (i ? ",\"" : "\"") + prefix + QByteArray::number(i).rightJustified(7, '0') + "\":" + QByteArray::number(i);
    }
    return text + "}";
}

// The stores a settings import writes to, in fresh user folders.
struct StorageWorld {
    // Declared first, so the folders exist before the stores are constructed and outlive them on
    // destruction.
    TempAppData folders;
    SettingsStorageService settings;
    PresetsStorageService presets;
    ScriptedFileDialogs dialog;

    StorageWorld() {
        settle(StorageService::initialize());
        settle(settings.initialize());
    }
    // The store is process-wide. It is dropped here, before the members and their folders are
    // destroyed, so that it doesn't carry over into the next case.
    ~StorageWorld() { StorageService::setStore(nullptr); }

    // The dialog is scripted to answer with the file written here. As the benchmarks call this
    // inside their loops, writing the file is part of the measured time.
    void importSettings(const QByteArray& document) {
        dialog.openPath = folders.path(QStringLiteral("backup.json"));
        writeFile(*dialog.openPath, document);
        SettingsExportService service(StorageService::instance(), settings, presets, dialog);
        try {
            settle(service.importSettings());
        } catch (const std::exception&) {
            // A refusal is an answer too.
        }
    }
};

void SettingsImport_keys(benchmark::State& state) {
    StorageWorld world;
    // Built before the loop, so building it isn't timed. It stays alive during the import, though,
    // and therefore counts in peak_MB.
    const QByteArray document = "{\"schemaVersion\":2,\"preferences\":" + manyKeys(int(state.range(0)), "key_") + "}";
    for (auto _ : state) {
        world.importSettings(document);
    }
    state.counters["file_MB"] = double(document.size()) / (1024 * 1024);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(SettingsImport_keys)
    ->Name("SettingsImport/keys")
    ->Arg(50000)
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void SettingsImport_presets(benchmark::State& state) {
    StorageWorld world;
    QByteArray presets;
    // Each preset gets its own id and name (p0/P0, p1/P1, ...), so none is a duplicate of another.
    for (int i = 0; i < state.range(0); ++i) {
        presets += (i ? ",{\"id\":\"p" : "{\"id\":\"p") + QByteArray::number(i) + "\",\"name\":\"P" +
                   QByteArray::number(i) + "\",\"settings\":{},\"createdAt\":1700000000000}";
    }
    const QByteArray document = "{\"schemaVersion\":2,\"customPresets\":[" + presets + "]}";
    for (auto _ : state) {
        world.importSettings(document);
    }
    state.counters["file_MB"] = double(document.size()) / (1024 * 1024);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(SettingsImport_presets)
    ->Name("SettingsImport/presets")
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void PreferenceFile_keys(benchmark::State& state) {
    TempAppData folders;
    const QString path = folders.path(QStringLiteral("shared_preferences.json"));
    writeFile(path, manyKeys(int(state.range(0)), "velk.key_"));
    for (auto _ : state) {
        // Opening happens inside the loop because reading the file is what is measured. The file
        // holds just the numbered keys, so theme_mode is not among them.
        benchmark::DoNotOptimize(PreferenceFile::open(path)->value(QStringLiteral("theme_mode")));
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(PreferenceFile_keys)->Name("PreferenceFile/keys")->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void PresetRestore_keys(benchmark::State& state) {
    StorageWorld world;
    QByteArray document = manyKeys(int(state.range(0)), "key_");
    // Without its closing brace the object can go on with the version and the presets, which puts
    // them behind all the numbered keys. This needs at least one key: after an empty object the
    // leading comma below would be invalid JSON.
    document.chop(1);
    document +=
        ",\"version\":\"1.0\",\"presets\":[{\"id\":\"p\",\"name\":\"P\",\"settings\":{},\"createdAt\":1700000000000}]}";
    const QString path = world.folders.path(QStringLiteral("presets.json"));
    writeFile(path, document);
    for (auto _ : state) {
        try {
            settle(world.presets.restorePresets(path, true));
        } catch (const std::exception&) {
        }
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(PresetRestore_keys)->Name("PresetRestore/keys")->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void CookieImport_MB(benchmark::State& state) {
    TempAppData folders;
    const QString path = folders.path(QStringLiteral("cookies.txt"));
    QByteArray text = "# Netscape HTTP Cookie File\n.youtube.com\tTRUE\t/\tTRUE\t2147483647\tSID\tvalue\n";
    // 2 + 97 + 1 = 100 bytes a line. For 100 MB the loop stops at the first size of 104,857,600
    // bytes or more, and the one cookie stays at the top.
    const QByteArray comment = "# " + QByteArray(97, 'x') + "\n";
    while (text.size() < state.range(0) * 1024 * 1024) {
        text += comment;
    }
    writeFile(path, text);
    // Releases the text before the form reads the file, so the two aren't held together. The peak
    // still includes the moment when the text was complete.
    text.clear();
    ScriptedFileDialogs dialog;
    dialog.openPath = path;
    for (auto _ : state) {
        ImportAccountForm form;
        form.setFileDialogs(&dialog);
        settle(form.pickFile());
        benchmark::DoNotOptimize(form.fileAccepted());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(CookieImport_MB)->Name("CookieImport/MB")->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// The engine with a stand-in yt-dlp whose probe answer the case names.
struct ProbeWorld {
    TempAppData folders;
    QTemporaryDir bin;
    // Taken before the constructor's body changes PATH, for the destructor to put back.
    QByteArray savedPath = qgetenv("PATH");
    DatabaseService database{0ms};
    test_support::EngineCollaborators parts;
    YtDlpManager ytDlp{
        YtDlpManagerSettings{QUrl(QStringLiteral("http://127.0.0.1:9/")), folders.path(QStringLiteral("none"))}};
    FFmpegManager ffmpeg{
        FFmpegManagerSettings{.buildSite = QUrl(), .bundledFolder = folders.path(QStringLiteral("none"))}};
    // Built from the members above, so it has to stay below them: they are constructed before it
    // and destroyed after it.
    DownloadEngine engine{parts.with(ytDlp, ffmpeg, database)};

    ProbeWorld(const char* kind, qint64 size) {
        const QString answer = QDir(bin.path()).filePath(QStringLiteral("answer.py"));
        // The size means something else for each kind: characters of the title, number of formats,
        // or bytes of error output. "WARNING: noise" with its line break is 15 bytes, so
        // 60,000,000 gives 4,000,000 such lines before the final error and exit code 1.
        writeFile(answer, R"py(import json, sys
kind, size = sys.argv[1], int(sys.argv[2])
if kind == "title":
    print(json.dumps({"id": "x", "title": "T" * size, "formats": [{"format_id": "18", "ext": "mp4", "vcodec": "avc1", "acodec": "mp4a"}]}))
elif kind == "formats":
    print(json.dumps({"id": "x", "title": "x", "formats": [{"format_id": str(i), "ext": "mp4", "vcodec": "avc1", "acodec": "mp4a"} for i in range(size)]}))
else:
    sys.stderr.write("WARNING: noise\n" * (size // 15) + "ERROR: Unsupported URL: https://example.invalid/\n")
    sys.exit(1)
)py");
        const QString tool = QDir(bin.path()).filePath(QStringLiteral("yt-dlp"));
        // The wrapper answers --version itself and otherwise becomes Python through exec, so
        // output and exit code are the script's own. The engine's arguments are not passed on,
        // which gives every probe the same answer. `kind` stands unquoted and must be a plain
        // word.
        writeFile(tool, "#!/bin/sh\n[ \"$1\" = --version ] && { echo 2023.03.04; exit 0; }\nexec " +
                            QStandardPaths::findExecutable(QStringLiteral("python3")).toUtf8() + " '" +
                            answer.toUtf8() + "' " + kind + " " + QByteArray::number(size) + "\n");
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        qputenv("PATH", bin.path().toUtf8() + ":/usr/bin:/bin");
        settle(DatabaseService::initialize());
        settle(engine.runner.initialize());
    }
    ~ProbeWorld() {
        settle(database.close());
        qputenv("PATH", savedPath);
    }

    // What the inspection asks for: the information, then the formats.
    void inspect() {
        const QString link = QStringLiteral("https://media.example/clip");
        try {
            // If this request throws, the one for the formats is skipped, so a refused case can
            // cost one probe where an accepted one costs two.
            benchmark::DoNotOptimize(settle(engine.probe.extractVideoInfo(link, false, YtDlpSettings())));
            benchmark::DoNotOptimize(settle(engine.probe.getAvailableFormats(link, false, YtDlpSettings())));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "refused: %s\n", e.what());
        }
    }
};

void Probe(benchmark::State& state, const char* kind) {
    ProbeWorld world(kind, state.range(0));
    for (auto _ : state) {
        world.inspect();
    }
    state.counters["peak_MB"] = peakMegabytes();
}
// The second argument names the case for the filter, the third is the `kind` handed to the script.
BENCHMARK_CAPTURE(Probe, title, "title")
    ->Arg(60'000'000)
    ->Arg(100'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// An entry with a six-digit id takes about 75 bytes of JSON, so these answers are about 60 and 75
// MB.
BENCHMARK_CAPTURE(Probe, formats, "formats")
    ->Arg(800'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// "error" matches no named branch of the script and falls to its else.
BENCHMARK_CAPTURE(Probe, error, "error")
    ->Arg(60'000'000)
    ->Arg(100'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
