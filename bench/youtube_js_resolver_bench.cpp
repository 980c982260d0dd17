// How long the YouTube.js resolver keeps the UI thread from its event loop. A heartbeat timer
// ticks every millisecond on the thread that resolves; the longest gap between two ticks is the
// longest stretch for which the window could not have redrawn (longest_block_ms). Measured: the
// one-time load of the script into a fresh engine, and resolutions on the loaded engine against a
// local stand-in of YouTube's client API with a player answer of realistic size and a large one
// (answer_kib). Run: build/release/bench/youtube_js_resolver_bench

#include "services/downloader/youtube_js/fake_youtube.h"

#include "services/network/windows_system_proxy_service.h"

#include "support/await.h"
#include "support/temp_app_data.h"

#include "jarvel/handle_promises.h"
#include "jarvel/quick_js_runtime2.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace youtube_js_test;

// The longest gap between ticks of a 1 ms timer while it runs.
class Heartbeat {
public:
    Heartbeat() {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(1);
        QObject::connect(&_timer, &QTimer::timeout, [this] { _longest = std::max(_longest, _clock.restart()); });
    }
    void start() {
        _longest = 0;
        _clock.start();
        _timer.start();
    }
    qint64 stop() {
        _timer.stop();
        return std::max(_longest, _clock.elapsed());
    }

private:
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _longest = 0;
};

QString scriptText() {
    QFile script(scriptAsset());
    script.open(QIODevice::ReadOnly);
    return QString::fromUtf8(script.readAll());
}

void BM_LoadScript(benchmark::State& state) {
    const QString script = scriptText();
    Heartbeat heartbeat;
    qint64 longest = 0;
    for (auto _ : state) {
        jarvel::QuickJsRuntime2 runtime({}, 8388608);
        jarvel::HandlePromises::enableHandlePromises(runtime);
        heartbeat.start();
        QTimer::singleShot(0, [&] { benchmark::DoNotOptimize(runtime.evaluate(script)); });
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        longest = std::max(longest, heartbeat.stop());
    }
    state.counters["longest_block_ms"] = static_cast<double>(longest);
    state.counters["script_kib"] = static_cast<double>(script.toUtf8().size()) / 1024.0;
}
BENCHMARK(BM_LoadScript)->Iterations(5)->Unit(benchmark::kMillisecond);

// state.range(0): extra formats in the answer; state.range(1): description bytes.
void BM_ResolveOnLoadedEngine(benchmark::State& state) {
    TempAppData appData;
    FakeYoutube youtube;
    const std::string answer =
        playerResponse("dQw4w9WgXcQ", youtube.origin().toStdString(), static_cast<int>(state.range(0)),
                       static_cast<std::size_t>(state.range(1)))
            .dump();
    youtube.answerWith(
        [&answer](const std::string&) { return test_support::HttpResponse::json(QByteArray::fromStdString(answer)); });
    WindowsSystemProxyService direct([] { return std::optional<SystemProxySettings>(); });
    YoutubeJsFallbackSettings settings = youtube.settings();
    settings.infoFolder = appData.path(QStringLiteral("info"));
    YoutubeJsFallbackService service(direct, settings);
    const QString link = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    test_support::await(service.resolve(link, YtDlpSettings(), true));  // loads the script

    Heartbeat heartbeat;
    qint64 longest = 0;
    for (auto _ : state) {
        heartbeat.start();
        benchmark::DoNotOptimize(test_support::await(service.resolve(link, YtDlpSettings(), true)));
        longest = std::max(longest, heartbeat.stop());
    }
    state.counters["longest_block_ms"] = static_cast<double>(longest);
    state.counters["answer_kib"] = static_cast<double>(answer.size()) / 1024.0;
}
BENCHMARK(BM_ResolveOnLoadedEngine)
    ->Args({40, 5000})
    ->Args({400, 200000})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
