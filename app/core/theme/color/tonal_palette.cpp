#include "core/theme/color/tonal_palette.h"

#include <cmath>

TonalPalette::TonalPalette(double hue, double chroma) : _hue(hue), _chroma(chroma) {}

TonalPalette TonalPalette::fromArgb(quint32 argb) {
    const Hct hct = Hct::fromArgb(argb);
    return TonalPalette(hct.hue(), hct.chroma());
}

quint32 TonalPalette::tone(double tone) const {
    // Tones are asked for as whole or half numbers; the key keeps three decimals.
    const qint64 key = std::llround(tone * 1000.0);
    if (auto it = _cache.constFind(key); it != _cache.constEnd()) {
        return *it;
    }
    const quint32 argb = Hct::from(_hue, _chroma, tone).toArgb();
    _cache.insert(key, argb);
    return argb;
}
