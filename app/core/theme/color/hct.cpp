/*
 * Both factories measure hue, chroma and tone back from the ARGB value, so from() reports the
 * colour reached, which may differ from the one requested.
 */
#include "core/theme/color/hct.h"

#include "core/theme/color/cam16.h"
#include "core/theme/color/color_math.h"
#include "core/theme/color/hct_solver.h"

Hct::Hct(quint32 argb) : _argb(argb) {
    const Cam16 cam = Cam16::fromArgb(argb);
    _hue = cam.hue;
    _chroma = cam.chroma;
    _tone = color_math::lstarFromArgb(argb);
}

Hct Hct::from(double hue, double chroma, double tone) {
    return Hct(hct_solver::solveToArgb(hue, chroma, tone));
}

Hct Hct::fromArgb(quint32 argb) {
    return Hct(argb);
}
