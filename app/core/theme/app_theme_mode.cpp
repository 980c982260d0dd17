/*
 * Converts the theme mode to its stored name and back, with `system` as the result for a name that
 * is not recognised.
 */
#include "core/theme/app_theme_mode.h"

QString toStorageString(AppThemeMode mode) {
    switch (mode) {
    case AppThemeMode::light: return QStringLiteral("light");
    case AppThemeMode::dark: return QStringLiteral("dark");
    case AppThemeMode::darkAmoled: return QStringLiteral("darkAmoled");
    case AppThemeMode::system: break;
    }
    return QStringLiteral("system");
}

AppThemeMode themeModeFromStorage(const QString& name) {
    // `system` is left out because the fallback below already returns it.
    for (AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark, AppThemeMode::darkAmoled}) {
        if (name == toStorageString(mode)) {
            return mode;
        }
    }
    return AppThemeMode::system;
}
