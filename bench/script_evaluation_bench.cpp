// Evaluations on one long-lived script runtime, as the YouTube.js fallback keeps one for the whole
// run: the cost of one evaluation, and whether memory stays flat over 100,000 of them (the
// resident-set growth is reported as rss_growth_kib). Run: build/release/bench/script_evaluation_bench

#include "jarvel/handle_promises.h"
#include "jarvel/js_ref.h"
#include "jarvel/quick_js_runtime2.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int kEvaluations = 100000;

double residentKib() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0 : 0;
}

// Evaluates `script` for every iteration after a warm-up, and reports how far the resident set grew.
template <typename Step>
void measure(benchmark::State& state, Step step) {
    for (int i = 0; i < 2000; ++i) {
        step();
    }
    const double before = residentKib();
    for (auto _ : state) {
        step();
    }
    state.counters["rss_growth_kib"] = residentKib() - before;
    state.counters["rss_kib"] = residentKib();
}

void BM_EvaluateValues(benchmark::State& state) {
    jarvel::QuickJsRuntime2 runtime;
    measure(state, [&] {
        benchmark::DoNotOptimize(
            runtime.evaluate(QStringLiteral("({id: 'dQw4w9WgXcQ', formats: [1, 2.5, 'mp4', null], nested: {ok: true}, "
                                            "bytes: new Uint8Array(16).buffer})")));
    });
}
BENCHMARK(BM_EvaluateValues)->Iterations(kEvaluations)->Unit(benchmark::kMicrosecond);

void BM_EvaluateFunctionsAndChannels(benchmark::State& state) {
    jarvel::QuickJsRuntime2 runtime;
    runtime.setupBridge(QStringLiteral("Echo"), [](const jarvel::HostValue& message) { return message; });
    measure(state, [&] {
        const jarvel::JsEvalResult result = runtime.evaluate(
            QStringLiteral("var reply = sendMessage('Echo', '{\"n\": 1, \"list\": [1, 2]}'); (x => x + reply.n)"));
        // The host lets go of the function it got, as the fallback resolver does.
        jarvel::JSRef::freeRecursive(result.value);
    });
}
BENCHMARK(BM_EvaluateFunctionsAndChannels)->Iterations(kEvaluations)->Unit(benchmark::kMicrosecond);

void BM_EvaluatePromises(benchmark::State& state) {
    jarvel::QuickJsRuntime2 runtime;
    jarvel::HandlePromises::enableHandlePromises(runtime);
    measure(state, [&] {
        const jarvel::JsEvalResult result =
            runtime.evaluate(QStringLiteral("Promise.resolve({a: 1}).then(JSON.stringify)"));
        runtime.dispatch();
        // Lets the settled deferred value's listeners run.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(result);
    });
}
BENCHMARK(BM_EvaluatePromises)->Iterations(kEvaluations)->Unit(benchmark::kMicrosecond);

}  // namespace
