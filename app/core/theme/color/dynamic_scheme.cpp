/*
 * Derives a scheme's palettes from the hue and chroma of one seed colour. The seed is measured
 * once through Hct, then the variant decides how far each palette's hue is turned and how much
 * chroma it gets. Fixed offsets, the range tables or TemperatureCache supply the turned hues. No
 * tones are worked out here: a palette solves a tone when it is asked for one, and isDark is only
 * stored.
 */
#include "core/theme/color/dynamic_scheme.h"

#include "core/theme/color/color_math.h"
#include "core/theme/color/dislike_analyzer.h"
#include "core/theme/color/temperature_cache.h"

#include <algorithm>
#include <array>

namespace {

// The hue rotation that applies to the hue range the source hue falls in.
template <std::size_t N>
double rotatedHue(double sourceHue, const std::array<double, N>& hues, const std::array<double, N>& rotations) {
    // Stops one short of the end because each range needs an upper bound, so the last rotation of
    // each table is never read.
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (hues[i] < sourceHue && sourceHue < hues[i + 1]) {
            return color_math::sanitizeDegrees(sourceHue + rotations[i]);
        }
    }
    // Both comparisons are strict, so a hue exactly on a breakpoint, such as 41 in the vibrant
    // table, comes back unrotated.
    return sourceHue;
}

// Entry i of a rotation table belongs to the range from hues[i] to hues[i + 1]: a vibrant hue of
// 50 lies between 41 and 61, so its secondary hue is 50 + 15 = 65.
constexpr std::array<double, 9> kVibrantHues{0, 41, 61, 101, 131, 181, 251, 301, 360};
constexpr std::array<double, 9> kVibrantSecondaryRotations{18, 15, 10, 12, 15, 18, 15, 12, 12};
constexpr std::array<double, 9> kVibrantTertiaryRotations{35, 30, 20, 25, 30, 35, 30, 25, 25};
constexpr std::array<double, 9> kExpressiveHues{0, 21, 51, 121, 151, 191, 271, 321, 360};
constexpr std::array<double, 9> kExpressiveSecondaryRotations{45, 95, 45, 20, 45, 90, 45, 45, 45};
constexpr std::array<double, 9> kExpressiveTertiaryRotations{120, 120, 20, 45, 20, 15, 20, 120, 120};

}  // namespace

DynamicScheme DynamicScheme::make(quint32 seed, SchemeVariant variant, bool isDark) {
    using color_math::sanitizeDegrees;
    DynamicScheme s;
    s.source = Hct::fromArgb(seed);
    s.variant = variant;
    s.isDark = isDark;
    // Set before the switch because it depends on neither the seed nor the variant.
    s.error = TonalPalette(25.0, 84.0);
    const double hue = s.source.hue();
    const double chroma = s.source.chroma();
    switch (variant) {
    case SchemeVariant::tonalSpot:
        s.primary = TonalPalette(hue, 36.0);
        s.secondary = TonalPalette(hue, 16.0);
        s.tertiary = TonalPalette(sanitizeDegrees(hue + 60.0), 24.0);
        s.neutral = TonalPalette(hue, 6.0);
        s.neutralVariant = TonalPalette(hue, 8.0);
        break;
    case SchemeVariant::vibrant:
        s.primary = TonalPalette(hue, 200.0);
        s.secondary = TonalPalette(rotatedHue(hue, kVibrantHues, kVibrantSecondaryRotations), 24.0);
        s.tertiary = TonalPalette(rotatedHue(hue, kVibrantHues, kVibrantTertiaryRotations), 32.0);
        s.neutral = TonalPalette(hue, 10.0);
        s.neutralVariant = TonalPalette(hue, 12.0);
        break;
    case SchemeVariant::expressive:
        s.primary = TonalPalette(sanitizeDegrees(hue + 240.0), 40.0);
        s.secondary = TonalPalette(rotatedHue(hue, kExpressiveHues, kExpressiveSecondaryRotations), 24.0);
        s.tertiary = TonalPalette(rotatedHue(hue, kExpressiveHues, kExpressiveTertiaryRotations), 32.0);
        s.neutral = TonalPalette(sanitizeDegrees(hue + 15.0), 8.0);
        s.neutralVariant = TonalPalette(sanitizeDegrees(hue + 15.0), 12.0);
        break;
    case SchemeVariant::fidelity:
    case SchemeVariant::content: {
        s.primary = TonalPalette(hue, chroma);
        // Takes off 32 but never more than half: chroma 80 gives 48, while chroma 40 gives 20
        // rather than 8. The two terms meet at 64.
        s.secondary = TonalPalette(hue, std::max(chroma - 32.0, chroma * 0.5));
        const TemperatureCache temperatures(s.source);
        // analogous(3, 6) puts the source in the middle, so index 2 is its neighbour towards
        // higher hues.
        const Hct tertiarySeed =
            variant == SchemeVariant::fidelity ? temperatures.complement() : temperatures.analogous(3, 6).at(2);
        // Only hue and chroma survive the conversion to a palette; the tone of the tertiary seed
        // is dropped.
        s.tertiary = TonalPalette::fromArgb(dislike_analyzer::fixIfDisliked(tertiarySeed).toArgb());
        s.neutral = TonalPalette(hue, chroma / 8.0);
        s.neutralVariant = TonalPalette(hue, chroma / 8.0 + 4.0);
        break;
    }
    case SchemeVariant::neutral:
        s.primary = TonalPalette(hue, 12.0);
        s.secondary = TonalPalette(hue, 8.0);
        s.tertiary = TonalPalette(hue, 16.0);
        s.neutral = TonalPalette(hue, 2.0);
        s.neutralVariant = TonalPalette(hue, 2.0);
        break;
    case SchemeVariant::monochrome:
        s.primary = TonalPalette(hue, 0.0);
        s.secondary = TonalPalette(hue, 0.0);
        s.tertiary = TonalPalette(hue, 0.0);
        s.neutral = TonalPalette(hue, 0.0);
        s.neutralVariant = TonalPalette(hue, 0.0);
        break;
    }
    return s;
}
