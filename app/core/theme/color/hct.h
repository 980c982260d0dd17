#pragma once

#include <QtGlobal>

// A colour described by hue and chroma from CAM16 and tone (L*) from CIE L*a*b*: the colour
// space of dynamic colour schemes. The stored values are those of the sRGB colour it stands for.
class Hct {
public:
    static Hct from(double hue, double chroma, double tone);
    static Hct fromArgb(quint32 argb);

    double hue() const { return _hue; }
    double chroma() const { return _chroma; }
    double tone() const { return _tone; }
    quint32 toArgb() const { return _argb; }

private:
    explicit Hct(quint32 argb);

    double _hue = 0;
    double _chroma = 0;
    double _tone = 0;
    quint32 _argb = 0;
};
