/*
 * Solves for an sRGB colour in up to three stages. Near-greys and the ends of the tone range are
 * answered from the tone alone. Other requests go to a Newton search for the exact colour, and if
 * that reports 0, to a bisection along the edge of the RGB cube that keeps luminance and hue but
 * gives up the requested chroma. Colours inside the solver are linear RGB from 0 to 100, and hues
 * are radians. The two conversion matrices are built on first use and then shared.
 */
#include "core/theme/color/hct_solver.h"

#include "core/theme/color/color_math.h"
#include "core/theme/color/viewing_conditions.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace hct_solver {

namespace {

using color_math::Mat3;
using color_math::Vec3;

constexpr Vec3 kYFromLinrgb{0.2126, 0.7152, 0.0722};
constexpr double kPi = std::numbers::pi;

// Linear RGB (0..100) -> the CAM16 cone responses after discounting the illuminant, scaled by
// the luminance-level adaptation factor, under the standard viewing conditions.
const Mat3& scaledDiscountFromLinrgb() {
    // A function-local static is initialised once, even with several threads, so the matrix
    // product is not repeated for each colour.
    static const Mat3 matrix = [] {
        const ViewingConditions& vc = ViewingConditions::standard();
        const Mat3 xyzFromLinrgb{{
            {0.41233895, 0.35762064, 0.18051042},
            {0.2126, 0.7152, 0.0722},
            {0.01932141, 0.11916382, 0.95034478},
        }};
        const Mat3 coneFromXyz{{
            {0.401288, 0.650173, -0.051461},
            {-0.250268, 1.204414, 0.045854},
            {-0.002079, 0.048952, 0.953127},
        }};
        Mat3 out{};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                double sum = 0;
                for (int k = 0; k < 3; ++k) {
                    sum += coneFromXyz[row][k] * xyzFromLinrgb[k][col];
                }
                // Each row yields one cone response, so that cone's discount factor and the shared
                // fl can be folded into the row. Callers then need a single multiplication before
                // chromaticAdaptation.
                out[row][col] = sum * vc.rgbD[row] * vc.fl / 100.0;
            }
        }
        return out;
    }();
    return matrix;
}

const Mat3& linrgbFromScaledDiscount() {
    // Inverted from the forward matrix rather than written out, so the two stay in step if the
    // viewing conditions change.
    static const Mat3 matrix = color_math::inverse(scaledDiscountFromLinrgb());
    return matrix;
}

// The linear values that lie halfway between two neighbouring 8-bit sRGB values.
double criticalPlane(int index) {
    // Plane i separates the 8-bit values i and i + 1. Plane 0 sits at 0.5 / 255, about 0.00196
    // encoded, which is about 0.015 on the linear scale.
    const double encoded = (index + 0.5) / 255.0;
    const double linear = encoded <= 0.040449936 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
    return linear * 100.0;
}

double sanitizeRadians(double angle) {
    // The added four turns keep the argument of fmod positive for the hue differences used here,
    // since fmod would otherwise return a negative remainder. The result lies from 0 up to, but
    // not including, a full turn.
    return std::fmod(angle + kPi * 8.0, kPi * 2.0);
}

// Leaves the result unrounded, because bisectToLimit needs to know on which side of a halfway
// plane it falls. Linear 50 gives about 187.5.
double trueDelinearized(double component) {
    const double normalized = component / 100.0;
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

double chromaticAdaptation(double component) {
    // The power is taken of the magnitude and the sign put back afterwards, since a negative base
    // with a fractional exponent is not a real number. The result stays within -400 and 400.
    const double af = std::pow(std::abs(component), 0.42);
    return color_math::signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted) {
    const double adaptedAbs = std::abs(adapted);
    // Beyond a magnitude of 400 the quotient turns negative; the clamp to 0 keeps it out of the
    // fractional power below.
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return color_math::signum(adapted) * std::pow(base, 1.0 / 0.42);
}

double hueOf(const Vec3& linrgb) {
    const Vec3 scaled = color_math::multiply(linrgb, scaledDiscountFromLinrgb());
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    // atan2 gives -pi to pi while the target hue runs from 0 to 2 pi. The two can still be mixed
    // because areInCyclicOrder wraps the differences.
    return std::atan2(b, a);
}

bool areInCyclicOrder(double a, double b, double c) {
    // True when going upwards from a meets b before c, also across the wrap. For a = 6, b = 0.5
    // and c = 1 the distances are about 0.78 and 1.28, so b comes first.
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

Vec3 lerpPoint(const Vec3& source, double t, const Vec3& target) {
    return {source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
            source[2] + (target[2] - source[2]) * t};
}

Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis) {
    // The two points must differ on this axis, or this divides by zero; bisectToLimit skips axes
    // where they are equal.
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    return lerpPoint(source, t, target);
}

bool isBounded(double x) {
    return 0.0 <= x && x <= 100.0;
}

// The n-th of the twelve edges of the RGB cube, cut by the plane of luminance y; none when the
// plane misses that edge.
std::optional<Vec3> nthVertex(double y, int n) {
    const double kR = kYFromLinrgb[0];
    const double kG = kYFromLinrgb[1];
    const double kB = kYFromLinrgb[2];
    // Edges 0 to 3 run along red, 4 to 7 along green and 8 to 11 along blue; these two values fix
    // the other channels. For n = 6 and y = 50, blue is 100 and red 0, so green is (50 - 7.22) /
    // 0.7152, about 59.8.
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    if (n < 4) {
        const double r = (y - coordA * kG - coordB * kB) / kR;
        return isBounded(r) ? std::optional<Vec3>(Vec3{r, coordA, coordB}) : std::nullopt;
    }
    if (n < 8) {
        const double g = (y - coordB * kR - coordA * kB) / kG;
        return isBounded(g) ? std::optional<Vec3>(Vec3{coordB, g, coordA}) : std::nullopt;
    }
    const double b = (y - coordA * kR - coordB * kG) / kB;
    return isBounded(b) ? std::optional<Vec3>(Vec3{coordA, coordB, b}) : std::nullopt;
}

// The two corners of the luminance plane's polygon inside the RGB cube between which the
// target hue lies.
std::pair<Vec3, Vec3> bisectToSegment(double y, double targetHue) {
    Vec3 left{};
    Vec3 right{};
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    // While both ends are the same first vertex the arc between them has no width, so the order
    // test would reject every other vertex. This flag lets the second vertex in to make the first
    // cut.
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const std::optional<Vec3> mid = nthVertex(y, n);
        if (!mid) {
            continue;
        }
        const double midHue = hueOf(*mid);
        if (!initialized) {
            left = right = *mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            // Keeps the half of the arc that holds the target hue, so each accepted vertex narrows
            // it.
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = *mid;
                rightHue = midHue;
            } else {
                left = *mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

Vec3 bisectToLimit(double y, double targetHue) {
    auto [left, right] = bisectToSegment(y, targetHue);
    // Only the left hue is tracked, because the order test measures from the left end. It carries
    // over from one axis to the next.
    double leftHue = hueOf(left);
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis]) {
            continue;
        }
        int lPlane = 0;
        int rPlane = 0;
        if (left[axis] < right[axis]) {
            // Rounds outwards so that the planes enclose the segment. Encoded ends of 100.2 and
            // 140.7 give planes 99 and 141, which stand for 99.5 and 141.5.
            lPlane = int(std::floor(trueDelinearized(left[axis]) - 0.5));
            rPlane = int(std::ceil(trueDelinearized(right[axis]) - 0.5));
        } else {
            lPlane = int(std::ceil(trueDelinearized(left[axis]) - 0.5));
            rPlane = int(std::floor(trueDelinearized(right[axis]) - 0.5));
        }
        // Planes run from -1 to 255, a span of at most 256, so eight halvings are enough to make
        // them neighbours.
        for (int i = 0; i < 8; ++i) {
            if (std::abs(rPlane - lPlane) <= 1) {
                break;
            }
            const int mPlane = int(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, criticalPlane(mPlane), right, axis);
            const double midHue = hueOf(mid);
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return {(left[0] + right[0]) / 2.0, (left[1] + right[1]) / 2.0, (left[2] + right[2]) / 2.0};
}

// Newton's method on CAM16 lightness J for the exact hue and chroma; 0 when that colour lies
// outside sRGB.
quint32 findResultByJ(double hueRadians, double chroma, double y) {
    const ViewingConditions& vc = ViewingConditions::standard();
    // A starting guess close enough for few rounds: y = 25 starts at 55 and y = 100 at 110.
    double j = std::sqrt(y) * 11.0;
    const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        // Guards the division below it for a J of zero, where the square root would be 0.
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                          inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = color_math::multiply(scaled, linrgbFromScaledDiscount());
        // A negative channel cannot be shown in sRGB, so the search gives up and leaves the
        // request to the bisection.
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0) {
            return 0;
        }
        const double fnj = kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
        if (fnj <= 0) {
            return 0;
        }
        // The fifth round accepts whatever error is left, so the range check still decides the
        // outcome when the tolerance was not met.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01) {
                return 0;
            }
            return color_math::argbFromLinrgb(linrgb);
        }
        // Treats luminance as growing with the square of J, which makes the slope 2 * fnj / j.
        // With j = 50, fnj = 25 and y = 20 the next J is 45. The earlier check for fnj <= 0 keeps
        // the divisor positive.
        j = j - (fnj - y) * j / (2.0 * fnj);
    }
    return 0;
}

}  // namespace

quint32 solveToArgb(double hueDegrees, double chroma, double lstar) {
    // With almost no chroma the hue has no effect, and at the ends of the tone range only black or
    // white is left, so the tone alone decides.
    if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999) {
        return color_math::argbFromLstar(lstar);
    }
    const double hueRadians = color_math::sanitizeDegrees(hueDegrees) / 180.0 * kPi;
    const double y = color_math::yFromLstar(lstar);
    if (const quint32 exact = findResultByJ(hueRadians, chroma, y); exact != 0) {
        return exact;
    }
    return color_math::argbFromLinrgb(bisectToLimit(y, hueRadians));
}

}  // namespace hct_solver
