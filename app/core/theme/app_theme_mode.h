#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `AppThemeMode.AppThemeMode.dark` instead of bare numbers.
namespace AppThemeModeEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppThemeMode)

// The user's choice of light or dark; stored by value name.
enum class AppThemeMode { light, dark, darkAmoled, system };
Q_ENUM_NS(AppThemeMode)

}  // namespace AppThemeModeEnum

using AppThemeMode = AppThemeModeEnum::AppThemeMode;

// The value's name, as the preference "theme_mode" stores it.
QString toStorageString(AppThemeMode mode);
// The mode whose name is exactly `name`; `system` for anything else.
AppThemeMode themeModeFromStorage(const QString& name);
