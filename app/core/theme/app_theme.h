#pragma once

#include "core/theme/app_appearance_settings.h"
#include "core/theme/app_theme_color.h"
#include "core/theme/app_theme_variant.h"
#include "core/theme/color/color_roles.h"

#include <QColor>
#include <QList>
#include <QString>

// One complete look of the interface: the colour roles, the font and the appearance settings
// that every control reads (the settings travel inside the theme so that any element can read
// them from it).
struct AppThemeData {
    ColorRoles colors;
    QColor scaffoldBackground;
    QString fontFamily;
    AppAppearanceSettings settings;
    bool amoled = false;
    bool isDark = false;
};

// Builds the themes from the user's colour, variant and appearance settings.
class AppTheme {
public:
    AppTheme() = delete;

    static AppThemeData lightTheme(AppThemeColor color, const AppAppearanceSettings& settings,
                                   const QString& fontFamily, AppThemeVariant variant);
    static AppThemeData darkTheme(AppThemeColor color, const AppAppearanceSettings& settings, const QString& fontFamily,
                                  AppThemeVariant variant);
    // The seeded dark scheme with black surfaces, for OLED screens.
    static AppThemeData darkAmoledTheme(AppThemeColor color, const AppAppearanceSettings& settings,
                                        const QString& fontFamily, AppThemeVariant variant);
    static AppThemeData fromColorScheme(const ColorRoles& scheme, bool isDark, const AppAppearanceSettings& settings,
                                        const QString& fontFamily, bool amoled = false);
    // The seed, then the second and third seed for the blended colours.
    static QList<QColor> previewColors(AppThemeColor color);

private:
    static ColorRoles scheme(AppThemeColor color, bool isDark, AppThemeVariant variant);
};
