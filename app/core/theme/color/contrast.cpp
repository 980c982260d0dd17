/*
 * Converts tones (L*) to luminance Y, solves the contrast formula there and converts back. The
 * `Unsafe` variants build on the strict ones and replace their -1 with the extreme tone.
 */
#include "core/theme/color/contrast.h"

#include "core/theme/color/color_math.h"

#include <algorithm>
#include <cmath>

namespace contrast {

namespace {

double ratioOfYs(double y1, double y2) {
    const double lighterY = std::max(y1, y2);
    const double darkerY = std::min(y1, y2);
    // The 5 added to both sides bounds the ratio: equal tones give 1, white on black 105 / 5 = 21.
    return (lighterY + 5.0) / (darkerY + 5.0);
}

}  // namespace

double ratioOfTones(double toneA, double toneB) {
    toneA = std::clamp(toneA, 0.0, 100.0);
    toneB = std::clamp(toneB, 0.0, 100.0);
    return ratioOfYs(color_math::yFromLstar(toneA), color_math::yFromLstar(toneB));
}

double lighter(double tone, double ratio) {
    if (tone < 0.0 || tone > 100.0) {
        return -1.0;
    }
    const double darkY = color_math::yFromLstar(tone);
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > 0.04) {
        return -1.0;
    }
    // The extra 0.4 steps past the exact solution as a margin: tone 0 at ratio 4.5 needs Y 17.5,
    // so about 48.9 becomes 49.3.
    const double value = color_math::lstarFromY(lightY) + 0.4;
    return value < 0.0 || value > 100.0 ? -1.0 : value;
}

double darker(double tone, double ratio) {
    if (tone < 0.0 || tone > 100.0) {
        return -1.0;
    }
    const double lightY = color_math::yFromLstar(tone);
    const double darkY = (lightY + 5.0) / ratio - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > 0.04) {
        return -1.0;
    }
    // From tone 30 at ratio 7 the needed Y is negative, the tone falls below 0, and -1 is
    // returned.
    const double value = color_math::lstarFromY(darkY) - 0.4;
    return value < 0.0 || value > 100.0 ? -1.0 : value;
}

double lighterUnsafe(double tone, double ratio) {
    const double value = lighter(tone, ratio);
    return value < 0.0 ? 100.0 : value;
}

double darkerUnsafe(double tone, double ratio) {
    const double value = darker(tone, ratio);
    return value < 0.0 ? 0.0 : value;
}

}  // namespace contrast
