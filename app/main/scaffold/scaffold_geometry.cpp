/*
 * Computes the navigation layout and the floating bar's measures from plain numbers, keeping no
 * state between calls.
 */
#include "main/scaffold/scaffold_geometry.h"

#include <QEasingCurve>

#include <algorithm>

namespace {

constexpr double labelsHiddenFrom = 0.58;

double lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

}  // namespace

ScaffoldLayout scaffoldLayoutFor(double screenWidth, bool floatingNavigation) {
    // The larger threshold is tested first; otherwise the plain rail would claim these widths too.
    if (screenWidth >= extendedRailMinWidth) {
        return ScaffoldLayout::extendedRail;
    }
    if (screenWidth >= wideNavigationMinWidth) {
        return ScaffoldLayout::rail;
    }
    return floatingNavigation ? ScaffoldLayout::floatingBar : ScaffoldLayout::bottomBar;
}

FloatingBarGeometry floatingBarGeometry(double screenWidth, double t) {
    // At a width of 330, 302 is available: the bar is 302 wide expanded and 236 collapsed.
    // Halfway, at t = 0.5, it is 269 wide and 50 to 64 gives a height of 57, with the labels still
    // shown.
    const double available = std::clamp(screenWidth - 28, 216.0, 340.0);
    const double expandedWidth = std::clamp(available, 288.0, 324.0);
    const double collapsedWidth = std::clamp(available, 216.0, 236.0);
    return {
        .width = lerp(expandedWidth, collapsedWidth, t),
        .height = lerp(64, 50, t),
        .bottomMargin = lerp(10, 7, t),
        .labelsShown = t < labelsHiddenFrom,
    };
}

// Easing slows both ends: 0.25 becomes 0.0625, while 0.5 stays 0.5.
double collapseProgress(double collapseValue) {
    static const QEasingCurve easeInOutCubic(QEasingCurve::InOutCubic);
    return easeInOutCubic.valueForProgress(collapseValue);
}
