#pragma once

#include "core/theme/color/hct.h"

#include <QHash>

// All tones of one hue and chroma. A tone whose chroma sRGB cannot hold gets the most
// colourful colour of that hue and tone.
class TonalPalette {
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma);
    static TonalPalette fromArgb(quint32 argb);

    double hue() const { return _hue; }
    double chroma() const { return _chroma; }
    quint32 tone(double tone) const;
    Hct hct(double tone) const { return Hct::fromArgb(this->tone(tone)); }

private:
    double _hue = 0;
    double _chroma = 0;
    mutable QHash<qint64, quint32> _cache;
};
