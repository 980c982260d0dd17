/*
 * Turns a theme colour into its opaque ARGB seeds, and a stored integer back into a theme colour.
 * `materialYou` is the fallback both ways: its seed is returned for a value that no case matches.
 */
#include "core/theme/app_theme_color.h"

QList<quint32> themeColorSeeds(AppThemeColor color) {
    switch (color) {
    case AppThemeColor::materialYou: return {0xFF5FC7D4u};
    case AppThemeColor::violet: return {0xFF7455C6u};
    case AppThemeColor::blue: return {0xFF0067C0u};
    case AppThemeColor::teal: return {0xFF006B66u};
    case AppThemeColor::green: return {0xFF3C6D24u};
    case AppThemeColor::orange: return {0xFF8C5000u};
    case AppThemeColor::pink: return {0xFFA33E69u};
    case AppThemeColor::red: return {0xFFBA1A1Au};
    case AppThemeColor::indigo: return {0xFF4D5BC7u};
    case AppThemeColor::oceanSunset: return {0xFF006A78u, 0xFFE35D6Au, 0xFFF2B544u};
    case AppThemeColor::forestBerry: return {0xFF386A20u, 0xFF8C4A60u, 0xFF6750A4u};
    case AppThemeColor::aurora: return {0xFF006C4Cu, 0xFF4D5BC7u, 0xFFB44C97u};
    }
    return {0xFF5FC7D4u};
}

AppThemeColor themeColorFromIndex(int index) {
    // The range check comes before the cast: with a count of 12, indices 0 and 11 convert, while
    // -1 and 12 give `materialYou`.
    return index >= 0 && index < kAppThemeColorCount ? AppThemeColor(index) : AppThemeColor::materialYou;
}
