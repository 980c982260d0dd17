#pragma once

#include "core/theme/color/hct.h"

// Dark yellow-greens read as bile or mould; colours of that kind are lifted to a lighter tone.
namespace dislike_analyzer {

bool isDisliked(const Hct& hct);
Hct fixIfDisliked(const Hct& hct);

}  // namespace dislike_analyzer
