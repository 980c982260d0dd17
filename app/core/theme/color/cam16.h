#pragma once

#include <QtGlobal>

// The CAM16 colour appearance of an sRGB colour under the standard viewing conditions:
// hue angle in degrees, chroma and lightness J. HCT takes hue and chroma from here.
struct Cam16 {
    double hue = 0;
    double chroma = 0;
    double j = 0;

    static Cam16 fromArgb(quint32 argb);
};
