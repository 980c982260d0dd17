/*
 * Computes hue, chroma and lightness J of an ARGB colour by passing its XYZ value through cone
 * responses, adaptation to the standard viewing conditions and a compressing curve, then combining
 * the three adapted responses into opponent signals.
 */
#include "core/theme/color/cam16.h"

#include "core/theme/color/color_math.h"
#include "core/theme/color/viewing_conditions.h"

#include <cmath>
#include <numbers>

Cam16 Cam16::fromArgb(quint32 argb) {
    using namespace color_math;
    const ViewingConditions& vc = ViewingConditions::standard();
    const Vec3 xyz = xyzFromArgb(argb);
    const double x = xyz[0];
    const double y = xyz[1];
    const double z = xyz[2];
    const Vec3 cone{0.401288 * x + 0.650173 * y - 0.051461 * z, -0.250268 * x + 1.204414 * y + 0.045854 * z,
                    -0.002079 * x + 0.048952 * y + 0.953127 * z};
    Vec3 adapted{};
    for (int i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cone[i];
        // The power is taken of the magnitude and the sign put back afterwards, because a negative
        // base with exponent 0.42 would give NaN.
        const double factor = std::pow(vc.fl * std::abs(discounted) / 100.0, 0.42);
        adapted[i] = signum(discounted) * 400.0 * factor / (factor + 27.13);
    }
    const double a = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
    const double b = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
    const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
    const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;

    double hue = std::atan2(b, a) * 180.0 / std::numbers::pi;
    // `atan2` yields -180..180 degrees, so -30 becomes 330.
    if (hue < 0) {
        hue += 360.0;
    } else if (hue >= 360.0) {
        hue -= 360.0;
    }
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    // The added 0.305 keeps the divisor above zero for black, where the adapted responses are all
    // 0.
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);
    return Cam16{hue, alpha * std::sqrt(j / 100.0), j};
}
