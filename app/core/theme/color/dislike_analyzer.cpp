/*
 * Flags colours with hue 90 to 111, chroma above 16 and tone below 65, compared after rounding,
 * and rebuilds them at tone 70.
 */
#include "core/theme/color/dislike_analyzer.h"

#include <cmath>

namespace dislike_analyzer {

bool isDisliked(const Hct& hct) {
    const double hue = std::round(hct.hue());
    return hue >= 90.0 && hue <= 111.0 && std::round(hct.chroma()) > 16.0 && std::round(hct.tone()) < 65.0;
}

Hct fixIfDisliked(const Hct& hct) {
    return isDisliked(hct) ? Hct::from(hct.hue(), hct.chroma(), 70.0) : hct;
}

}  // namespace dislike_analyzer
