#pragma once

#include <QtGlobal>

#include <array>

// Colour conversions shared by the colour-science classes: sRGB transfer, CIE XYZ, L*a*b*
// and the angle helpers. Colours travel as 0xAARRGGBB words; linear RGB is on a 0..100 scale.
namespace color_math {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

inline constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};

quint32 argbFromRgb(int red, int green, int blue);
int redOf(quint32 argb);
int greenOf(quint32 argb);
int blueOf(quint32 argb);

// 8-bit sRGB channel -> linear 0..100, and back (rounded, clamped to 0..255).
double linearized(int component);
int delinearized(double component);
quint32 argbFromLinrgb(const Vec3& linrgb);

Vec3 xyzFromArgb(quint32 argb);
quint32 argbFromXyz(const Vec3& xyz);
Vec3 labFromArgb(quint32 argb);

double yFromLstar(double lstar);
double lstarFromY(double y);
double lstarFromArgb(quint32 argb);
// The grey of the given L*.
quint32 argbFromLstar(double lstar);

Vec3 multiply(const Vec3& row, const Mat3& matrix);
Mat3 inverse(const Mat3& matrix);

double sanitizeDegrees(double degrees);
double differenceDegrees(double a, double b);
double signum(double value);

}  // namespace color_math
