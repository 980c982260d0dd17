#pragma once

// WCAG contrast ratios between tones, and the tones that reach a ratio against another tone.
namespace contrast {

double ratioOfTones(double toneA, double toneB);
// The tone lighter (darker) than `tone` with at least `ratio` against it, or -1 when none is.
double lighter(double tone, double ratio);
double darker(double tone, double ratio);
// As above, but the extreme tone (100 or 0) when none reaches the ratio.
double lighterUnsafe(double tone, double ratio);
double darkerUnsafe(double tone, double ratio);

}  // namespace contrast
