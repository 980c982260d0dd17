/*
 * Resolves a colour role to a tone and an ARGB value for a given scheme. `argb` calls `tone`,
 * which either adjusts the role's starting tone against its background or hands over to
 * `pairedTone`, where two partner roles are settled together. Resolving a background calls `tone`
 * again on that role, so a chain of backgrounds must end in a role that has none.
 */
#include "core/theme/color/dynamic_color.h"

#include "core/theme/color/contrast.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool prefersLightForeground(double tone) {
    // Rounded first, so 59.4 counts as 59 and takes a light foreground, while 59.6 does not.
    return std::round(tone) < 60.0;
}

}  // namespace

DynamicColor::DynamicColor(QString name, Palette palette, Tone tone, bool isBackground, Role background,
                           std::optional<double> minimumContrast, Pair toneDeltaPair)
    : _name(std::move(name)),
      _palette(std::move(palette)),
      _tone(std::move(tone)),
      _isBackground(isBackground),
      _background(std::move(background)),
      _minimumContrast(minimumContrast),
      _toneDeltaPair(std::move(toneDeltaPair)) {}

quint32 DynamicColor::argb(const DynamicScheme& scheme) const {
    return _palette(scheme).tone(tone(scheme));
}

double DynamicColor::foregroundTone(double backgroundTone, double ratio) {
    const double lighterTone = contrast::lighterUnsafe(backgroundTone, ratio);
    const double darkerTone = contrast::darkerUnsafe(backgroundTone, ratio);
    const double lighterRatio = contrast::ratioOfTones(lighterTone, backgroundTone);
    const double darkerRatio = contrast::ratioOfTones(darkerTone, backgroundTone);
    if (prefersLightForeground(backgroundTone)) {
        const bool negligibleDifference =
            std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference ? lighterTone : darkerTone;
    }
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

double DynamicColor::tone(const DynamicScheme& scheme) const {
    if (_toneDeltaPair) {
        // A paired role must have a background, and both partners a minimum contrast, because
        // `pairedTone` dereferences them directly.
        return pairedTone(scheme);
    }
    double answer = _tone(scheme);
    const DynamicColor* background = _background ? _background(scheme) : nullptr;
    if (!background || !_minimumContrast) {
        // Leaves before the mid-grey rule, so a role without a background or minimum contrast
        // keeps its starting tone.
        return answer;
    }
    const double backgroundTone = background->tone(scheme);
    const double desired = *_minimumContrast;
    if (contrast::ratioOfTones(backgroundTone, answer) < desired) {
        answer = foregroundTone(backgroundTone, desired);
    }
    // Tones 50..59 are too close to mid-grey for anything to read on them.
    if (_isBackground && answer >= 50.0 && answer < 60.0) {
        answer = contrast::ratioOfTones(49.0, backgroundTone) >= desired ? 49.0 : 60.0;
    }
    return answer;
}

double DynamicColor::pairedTone(const DynamicScheme& scheme) const {
    const ToneDeltaPair pair = _toneDeltaPair(scheme);
    const double backgroundTone = _background(scheme)->tone(scheme);
    // Every pair here keeps its first role nearer to the background.
    const DynamicColor* nearer = pair.roleA;
    const DynamicColor* farther = pair.roleB;
    const bool amNearer = _name == nearer->_name;
    // The sign lets one formula serve both modes: away from the background means lighter in dark
    // schemes and darker in light ones.
    const double expansion = scheme.isDark ? 1.0 : -1.0;

    const auto reachContrast = [&](const DynamicColor* role) {
        // Reads the raw starting tone; calling `tone` on a partner would lead back into
        // `pairedTone` without end.
        const double initial = role->_tone(scheme);
        const double ratio = *role->_minimumContrast;
        return contrast::ratioOfTones(backgroundTone, initial) >= ratio ? initial
                                                                        : foregroundTone(backgroundTone, ratio);
    };
    double nTone = reachContrast(nearer);
    double fTone = reachContrast(farther);

    if ((fTone - nTone) * expansion < pair.delta) {
        // In a light scheme with tones 45 and 40 the gap is 5, so the farther one becomes 35. With
        // the nearer at 5, the farther is clamped to 0 and the nearer then moves to 10 to restore
        // the gap.
        fTone = std::clamp(nTone + pair.delta * expansion, 0.0, 100.0);
        if ((fTone - nTone) * expansion < pair.delta) {
            nTone = std::clamp(fTone - pair.delta * expansion, 0.0, 100.0);
        }
    }

    const auto avoidMidGrey = [&] {
        if (expansion > 0) {
            nTone = 60.0;
            fTone = std::max(fTone, nTone + pair.delta * expansion);
        } else {
            nTone = 49.0;
            fTone = std::min(fTone, nTone + pair.delta * expansion);
        }
    };
    // A nearer tone in the band takes the farther one along: in a light scheme 55 becomes 49 and
    // its partner at most 39.
    if (nTone >= 50.0 && nTone < 60.0) {
        avoidMidGrey();
    } else if (fTone >= 50.0 && fTone < 60.0) {
        if (pair.stayTogether) {
            avoidMidGrey();
        } else {
            // Moving the farther tone alone is enough, as this step leads away from the nearer one
            // and widens the gap.
            fTone = expansion > 0 ? 60.0 : 49.0;
        }
    }
    return amNearer ? nTone : fTone;
}
