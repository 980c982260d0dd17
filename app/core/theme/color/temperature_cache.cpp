/*
 * Ranks colours from cold to warm and uses that ranking to find partners for one input colour. The
 * constructor solves a table with one colour per whole degree at the input's chroma and tone, then
 * records the coldest and warmest temperatures and their hues. Both queries only read this state:
 * complement() looks for the mirrored temperature on the far side of the hue circle, and
 * analogous() cuts the circle into steps of equal temperature change. Table indexes are the hues
 * requested, while the hue an entry reports may differ slightly after solving.
 */
#include "core/theme/color/temperature_cache.h"

#include "core/theme/color/color_math.h"

#include <cmath>
#include <numbers>

namespace {

bool isBetween(double angle, double a, double b) {
    // When a is not below b the range wraps past 360: from 300 to 40 it accepts 350 and 20. Equal
    // bounds accept every angle.
    return a < b ? a <= angle && angle <= b : a <= angle || angle <= b;
}

}  // namespace

TemperatureCache::TemperatureCache(const Hct& input) : _input(input) {
    _byHue.reserve(361);
    // Includes 360 as well as 0, because callers round hues to an index and 359.7 becomes 360.
    for (int hue = 0; hue <= 360; ++hue) {
        _byHue.append(Hct::from(hue, input.chroma(), input.tone()));
    }
    // The extremes over every hue and the input, as a stable sort by temperature would order
    // them: the first of equally cold colours, the last of equally warm ones.
    QList<const Hct*> candidates;
    for (const Hct& hct : _byHue) {
        candidates.append(&hct);
    }
    // The input's hue is rarely a whole degree, so it can be slightly colder or warmer than every
    // table entry.
    candidates.append(&_input);
    const Hct* coldest = candidates.first();
    const Hct* warmest = candidates.first();
    double coldestTemperature = rawTemperature(*coldest);
    double warmestTemperature = coldestTemperature;
    for (const Hct* hct : candidates) {
        const double temperature = rawTemperature(*hct);
        if (temperature < coldestTemperature) {
            coldestTemperature = temperature;
            coldest = hct;
        }
        if (temperature >= warmestTemperature) {
            warmestTemperature = temperature;
            warmest = hct;
        }
    }
    _coldestTemperature = coldestTemperature;
    _warmestTemperature = warmestTemperature;
    _coldestHue = coldest->hue();
    _warmestHue = warmest->hue();
}

double TemperatureCache::rawTemperature(const Hct& color) {
    const color_math::Vec3 lab = color_math::labFromArgb(color.toArgb());
    const double hue = color_math::sanitizeDegrees(std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi);
    const double chroma = std::hypot(lab[1], lab[2]);
    // The cosine peaks at Lab hue 50 and is lowest at 230, and chroma strengthens the effect. A
    // grey gives -0.5; Lab chroma 50 gives about 0.8 at hue 50 and about -1.8 at hue 230.
    return -0.5 +
           0.02 * std::pow(chroma, 1.07) * std::cos(color_math::sanitizeDegrees(hue - 50.0) * std::numbers::pi / 180.0);
}

double TemperatureCache::relativeTemperature(const Hct& hct) const {
    const double range = _warmestTemperature - _coldestTemperature;
    // With no spread there is nothing to rank, so the middle value replaces a division by zero.
    if (range == 0.0) {
        return 0.5;
    }
    return (rawTemperature(hct) - _coldestTemperature) / range;
}

Hct TemperatureCache::complement() const {
    const double range = _warmestTemperature - _coldestTemperature;
    // Picks the arc between the extremes that does not hold the input: an input on the way from
    // coldest to warmest is answered from the way back.
    const bool startIsColdestToWarmest = isBetween(_input.hue(), _coldestHue, _warmestHue);
    const double startHue = startIsColdestToWarmest ? _warmestHue : _coldestHue;
    const double endHue = startIsColdestToWarmest ? _coldestHue : _warmestHue;
    double smallestError = 1000.0;
    // Stays the answer if no candidate improves on the starting error.
    Hct answer = _byHue.at(int(std::round(_input.hue())));
    // Mirrors the position on the scale, so an input at 0.8 looks for a colour at 0.2.
    const double complementRelativeTemperature = 1.0 - relativeTemperature(_input);
    for (double addend = 0.0; addend <= 360.0; addend += 1.0) {
        const double hue = color_math::sanitizeDegrees(startHue + addend);
        if (!isBetween(hue, startHue, endHue)) {
            continue;
        }
        const Hct& candidate = _byHue.at(int(std::round(hue)));
        const double relative = (rawTemperature(candidate) - _coldestTemperature) / range;
        const double error = std::abs(complementRelativeTemperature - relative);
        if (error < smallestError) {
            smallestError = error;
            answer = candidate;
        }
    }
    return answer;
}

QList<Hct> TemperatureCache::analogous(int count, int divisions) const {
    const int startHue = int(std::round(_input.hue()));
    const Hct startHct = _byHue.at(startHue);
    double lastTemperature = relativeTemperature(startHct);
    QList<Hct> allColors{startHct};

    // Adds up the rises and falls around the circle, so that the steps below follow temperature
    // instead of degrees. A total of 2 with 6 divisions makes each step about 0.33.
    double absoluteTotalDelta = 0.0;
    for (int i = 0; i < 360; ++i) {
        const int hue = int(color_math::sanitizeDegrees(startHue + i));
        const double temperature = relativeTemperature(_byHue.at(hue));
        absoluteTotalDelta += std::abs(temperature - lastTemperature);
        lastTemperature = temperature;
    }

    int hueAddend = 1;
    const double step = absoluteTotalDelta / divisions;
    double totalDelta = 0.0;
    lastTemperature = relativeTemperature(startHct);
    while (allColors.size() < divisions) {
        const int hue = int(color_math::sanitizeDegrees(startHue + hueAddend));
        const Hct& hct = _byHue.at(hue);
        const double temperature = relativeTemperature(hct);
        totalDelta += std::abs(temperature - lastTemperature);
        double desired = allColors.size() * step;
        bool satisfied = totalDelta >= desired;
        int indexAddend = 1;
        // One hue may be added more than once when the temperature jumps across several steps.
        while (satisfied && allColors.size() < divisions) {
            allColors.append(hct);
            desired = (allColors.size() + indexAddend) * step;
            satisfied = totalDelta >= desired;
            ++indexAddend;
        }
        lastTemperature = temperature;
        ++hueAddend;
        if (hueAddend > 360) {
            // After a full turn the last hue fills the remaining places, so the list reaches the
            // requested length and the index arithmetic below holds.
            while (allColors.size() < divisions) {
                allColors.append(hct);
            }
            break;
        }
    }

    QList<Hct> answers{_input};
    // Splits the neighbours around the input, with the extra one after it when count is even. For
    // count 3 and 6 divisions the result is entry 5, the input, then entry 1.
    const int counterClockwise = (count - 1) / 2;
    for (int i = 1; i <= counterClockwise; ++i) {
        int index = -i;
        while (index < 0) {
            index += int(allColors.size());
        }
        answers.prepend(allColors.at(index % allColors.size()));
    }
    const int clockwise = count - counterClockwise - 1;
    for (int i = 1; i <= clockwise; ++i) {
        answers.append(allColors.at(i % allColors.size()));
    }
    return answers;
}
