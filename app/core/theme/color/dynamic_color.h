#pragma once

#include "core/theme/color/dynamic_scheme.h"

#include <QString>

#include <functional>
#include <optional>

class DynamicColor;

// Two roles that keep a minimum tone distance from each other (a colour and its container).
struct ToneDeltaPair {
    const DynamicColor* roleA = nullptr;
    const DynamicColor* roleB = nullptr;
    double delta = 0;
    bool stayTogether = false;
};

// One colour role: a palette, a preferred tone, and the contrast it must keep against the role
// it is drawn on. Its tone is moved as little as needed to reach that contrast.
class DynamicColor {
public:
    using Palette = std::function<const TonalPalette&(const DynamicScheme&)>;
    using Tone = std::function<double(const DynamicScheme&)>;
    using Role = std::function<const DynamicColor*(const DynamicScheme&)>;
    using Pair = std::function<ToneDeltaPair(const DynamicScheme&)>;

    DynamicColor(QString name, Palette palette, Tone tone, bool isBackground = false, Role background = {},
                 std::optional<double> minimumContrast = {}, Pair toneDeltaPair = {});

    const QString& name() const { return _name; }
    double preferredTone(const DynamicScheme& scheme) const { return _tone(scheme); }
    double tone(const DynamicScheme& scheme) const;
    quint32 argb(const DynamicScheme& scheme) const;

    // The tone with at least `ratio` against `backgroundTone`, on the side that reads best.
    static double foregroundTone(double backgroundTone, double ratio);

private:
    double pairedTone(const DynamicScheme& scheme) const;

    QString _name;
    Palette _palette;
    Tone _tone;
    bool _isBackground;
    Role _background;
    std::optional<double> _minimumContrast;
    Pair _toneDeltaPair;
};
