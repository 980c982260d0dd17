#pragma once

#include "core/theme/color/hct.h"

#include <QList>

// Warm and cool relations of one colour to the colours of the same chroma and tone at every
// hue: its complement and its analogous colours, as the content-based schemes use them.
class TemperatureCache {
public:
    explicit TemperatureCache(const Hct& input);

    Hct complement() const;
    QList<Hct> analogous(int count, int divisions) const;

    static double rawTemperature(const Hct& color);

private:
    double relativeTemperature(const Hct& hct) const;

    Hct _input;
    QList<Hct> _byHue;
    double _coldestTemperature = 0;
    double _warmestTemperature = 0;
    double _coldestHue = 0;
    double _warmestHue = 0;
};
