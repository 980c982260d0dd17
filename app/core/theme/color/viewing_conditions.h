#pragma once

#include "core/theme/color/color_math.h"

// The surroundings a colour is seen in, for the CAM16 appearance model. Colour schemes use the
// standard conditions: D65 white, a mid-grey background (L* 50) and an average surround.
struct ViewingConditions {
    double n = 0;
    double aw = 0;
    double nbb = 0;
    double ncb = 0;
    double c = 0;
    double nc = 0;
    color_math::Vec3 rgbD{};
    double fl = 0;
    double flRoot = 0;
    double z = 0;

    static ViewingConditions make(double backgroundLstar = 50.0, double surround = 2.0);
    static const ViewingConditions& standard();
};
