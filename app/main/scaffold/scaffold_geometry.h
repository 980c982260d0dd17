#pragma once

#include "core/navigation/floating_navigation.h"

// How the main scaffold arranges its navigation for a screen width.
enum class ScaffoldLayout {
    rail,          // a side rail of icons
    extendedRail,  // a side rail with the labels beside the icons and the product name on top
    bottomBar,     // a bar with labels under the pages
    floatingBar,   // a floating bar over the pages, which collapses while the user scrolls down
};

inline constexpr double extendedRailMinWidth = 1240;

ScaffoldLayout scaffoldLayoutFor(double screenWidth, bool floatingNavigation);

// The floating bar at a collapse progress `t` (0 expanded, 1 collapsed, already eased).
struct FloatingBarGeometry {
    double width = 0;
    double height = 0;
    double bottomMargin = 0;
    bool labelsShown = true;
};

FloatingBarGeometry floatingBarGeometry(double screenWidth, double t);

// The eased progress (ease-in-out cubic) of the collapse animation's value.
double collapseProgress(double collapseValue);
