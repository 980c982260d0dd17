#pragma once

#include <QtGlobal>

// Finds the sRGB colour of a given HCT hue, chroma and tone. The tone is always kept exactly;
// when the chroma cannot be reached in sRGB at that tone, the most colourful colour of that
// hue and tone is returned instead.
namespace hct_solver {

quint32 solveToArgb(double hueDegrees, double chroma, double lstar);

}  // namespace hct_solver
