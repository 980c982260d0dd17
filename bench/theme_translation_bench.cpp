// The two costs paid on every rebuild of the interface: making the light and dark colour
// schemes from a seed (every theme, appearance or language change), and looking a text up in
// the translation tables and pattern rules (every visible text).
// Run: build/release/bench/theme_translation_bench

#include "core/localization/app_locale.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ThemeFromSeed(benchmark::State& state) {
    const auto variant = AppThemeVariant(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppTheme::lightTheme(AppThemeColor::violet, {}, {}, variant));
        benchmark::DoNotOptimize(AppTheme::darkTheme(AppThemeColor::violet, {}, {}, variant));
    }
}
// Tonal spot, then content (the variant with the most work: the temperature analysis).
BENCHMARK(BM_ThemeFromSeed)->Arg(int(AppThemeVariant::defaultVariant))->Arg(int(AppThemeVariant::content));

void BM_TranslateTableKey(benchmark::State& state) {
    const AppLocalizations persian(app_locale::locale(AppLocaleOption::persian));
    const QString text = QStringLiteral("Search title or URL");
    for (auto _ : state) {
        benchmark::DoNotOptimize(persian.translate(text));
    }
}
BENCHMARK(BM_TranslateTableKey);

void BM_TranslateWorkflowKey(benchmark::State& state) {
    const AppLocalizations chinese(app_locale::locale(AppLocaleOption::chinese));
    // Missed by the three per-language tables, answered by the workflow table.
    const QString text = QStringLiteral("Checking the built-in tools…");
    for (auto _ : state) {
        benchmark::DoNotOptimize(chinese.translate(text));
    }
}
BENCHMARK(BM_TranslateWorkflowKey);

void BM_TranslateThroughEveryRule(benchmark::State& state) {
    const AppLocalizations german(app_locale::locale(AppLocaleOption::german));
    // Matched by no table and no rule: the most expensive lookup.
    const QString text = QStringLiteral("A text that nothing translates");
    for (auto _ : state) {
        benchmark::DoNotOptimize(german.translate(text));
    }
}
BENCHMARK(BM_TranslateThroughEveryRule);

}  // namespace

BENCHMARK_MAIN();
