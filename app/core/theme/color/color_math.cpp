/*
 * Converts packed sRGB colours to linear RGB, XYZ and L*a*b*, and supplies matrix and angle
 * helpers. Channels are unpacked and linearized before a matrix takes them to XYZ; the way back
 * applies the inverse matrix, then encodes, rounds and clamps each channel. L* depends on Y alone,
 * so the lightness helpers ignore X and Z.
 */
#include "core/theme/color/color_math.h"

#include <algorithm>
#include <cmath>

namespace color_math {

namespace {

constexpr Mat3 kXyzFromLinrgb{{
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
}};

// The two branches of the L* curve meet here: kKappa times kEpsilon is 8, and (8 + 16) / 116
// equals the cube root of kEpsilon, 6/29.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double labF(double t) {
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labInvf(double ft) {
    // Cubing first lets the same threshold as in `labF` select the branch.
    const double ft3 = ft * ft * ft;
    return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}

Vec3 apply(const Mat3& matrix, const Vec3& v) {
    Vec3 out{};
    for (int row = 0; row < 3; ++row) {
        out[row] = matrix[row][0] * v[0] + matrix[row][1] * v[1] + matrix[row][2] * v[2];
    }
    return out;
}

}  // namespace

quint32 argbFromRgb(int red, int green, int blue) {
    // Alpha is forced opaque, and masking keeps an out-of-range channel from spilling into its
    // neighbours.
    return 0xFF000000u | (quint32(red & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(blue & 0xFF);
}

int redOf(quint32 argb) {
    return int((argb >> 16) & 0xFF);
}
int greenOf(quint32 argb) {
    return int((argb >> 8) & 0xFF);
}
int blueOf(quint32 argb) {
    return int(argb & 0xFF);
}

double linearized(int component) {
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936) {
        return normalized / 12.92 * 100.0;
    }
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double component) {
    const double normalized = component / 100.0;
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    // Colours outside the sRGB gamut land below 0 or above 255 and are clipped per channel.
    return std::clamp(int(std::lround(encoded * 255.0)), 0, 255);
}

quint32 argbFromLinrgb(const Vec3& linrgb) {
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 xyzFromArgb(quint32 argb) {
    return apply(kXyzFromLinrgb, {linearized(redOf(argb)), linearized(greenOf(argb)), linearized(blueOf(argb))});
}

quint32 argbFromXyz(const Vec3& xyz) {
    // Inverted once, on the first call, then reused.
    static const Mat3 linrgbFromXyz = inverse(kXyzFromLinrgb);
    return argbFromLinrgb(apply(linrgbFromXyz, xyz));
}

Vec3 labFromArgb(quint32 argb) {
    const Vec3 xyz = xyzFromArgb(argb);
    const double fx = labF(xyz[0] / kWhitePointD65[0]);
    const double fy = labF(xyz[1] / kWhitePointD65[1]);
    const double fz = labF(xyz[2] / kWhitePointD65[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double yFromLstar(double lstar) {
    // L* 50 gives (66 / 116) cubed, about 0.184, hence a Y of about 18.4.
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y) {
    return labF(y / 100.0) * 116.0 - 16.0;
}

double lstarFromArgb(quint32 argb) {
    return lstarFromY(xyzFromArgb(argb)[1]);
}

quint32 argbFromLstar(double lstar) {
    // The Y row of the matrix sums to 1, so a grey's linear channel value equals its Y.
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

Vec3 multiply(const Vec3& row, const Mat3& matrix) {
    return apply(matrix, row);
}

Mat3 inverse(const Mat3& m) {
    // The result is the matrix of cofactors, transposed and divided by this determinant, so the
    // caller must pass a matrix whose determinant is not zero.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 out{};
    out[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    out[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    out[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return out;
}

double sanitizeDegrees(double degrees) {
    // `fmod` keeps the sign of its input: -30 stays -30 and then becomes 330, while 750 becomes
    // 30.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double differenceDegrees(double a, double b) {
    // Takes the shorter way round for angles in 0..360: 350 and 10 give 180 - |340 - 180| = 20.
    return 180.0 - std::abs(std::abs(a - b) - 180.0);
}

double signum(double value) {
    return value < 0 ? -1.0 : (value == 0 ? 0.0 : 1.0);
}

}  // namespace color_math
