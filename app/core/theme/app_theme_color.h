#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QtGlobal>

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `AppThemeColor.AppThemeColor.violet` instead of bare numbers.
namespace AppThemeColorEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppThemeColor)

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
Q_ENUM_NS(AppThemeColor)

}  // namespace AppThemeColorEnum

using AppThemeColor = AppThemeColorEnum::AppThemeColor;

inline constexpr int kAppThemeColorCount = 12;

// The seed, followed by the second and third seed for the three blended colours.
QList<quint32> themeColorSeeds(AppThemeColor color);
// The colour at a stored index; `materialYou` for an index outside the list.
AppThemeColor themeColorFromIndex(int index);
