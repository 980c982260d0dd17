#pragma once

#include <QString>

// The user's choice of light or dark; stored by value name.
enum class AppThemeMode { light, dark, darkAmoled, system };

// The value's name, as the preference "theme_mode" stores it.
QString toStorageString(AppThemeMode mode);
// The mode whose name is exactly `name`; `system` for anything else.
AppThemeMode themeModeFromStorage(const QString& name);
