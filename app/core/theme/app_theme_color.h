#pragma once

#include <QList>
#include <QtGlobal>

// The twelve seed colours the user picks from, in stored (index) order. `materialYou` stands
// for the system accent colour where one is offered.
enum class AppThemeColor {
    materialYou,
    violet,
    blue,
    teal,
    green,
    orange,
    pink,
    red,
    indigo,
    oceanSunset,
    forestBerry,
    aurora,
};

inline constexpr int kAppThemeColorCount = 12;

// The seed, followed by the second and third seed for the three blended colours.
QList<quint32> themeColorSeeds(AppThemeColor color);
// The colour at a stored index; `materialYou` for an index outside the list.
AppThemeColor themeColorFromIndex(int index);
