/*
 * Turns a colour choice, variant and settings into a complete theme. The colour roles are
 * generated from the seeds, then the light, dark and black-surface builders pass them to
 * fromColorScheme, which applies high contrast and fills in the rest. Changes to the surface roles
 * have to come before that call, since it copies the roles into the theme.
 */
#include "core/theme/app_theme.h"

namespace {

// Puts the primary role group of `source` into a secondary or tertiary group of `target`.
void takePrimaryGroup(const ColorRoles& source, quint32& color, quint32& onColor, quint32& container,
                      quint32& onContainer) {
    color = source.primary;
    onColor = source.onPrimary;
    container = source.primaryContainer;
    onContainer = source.onPrimaryContainer;
}

quint32 withOpacity(quint32 argb, double opacity) {
    // The old alpha is discarded: an opacity of 0.62 rounds to 158, so 0xFF112233 becomes
    // 0x9E112233. The opacity must lie between 0 and 1 to fit the alpha byte.
    return (quint32(qRound(opacity * 255.0)) << 24) | (argb & 0x00FFFFFFu);
}

}  // namespace

ColorRoles AppTheme::scheme(AppThemeColor color, bool isDark, AppThemeVariant variant) {
    const QList<quint32> seeds = themeColorSeeds(color);
    const SchemeVariant schemeVariant = schemeVariantOf(variant);
    ColorRoles roles = ColorRoles::fromSeed(seeds.first(), schemeVariant, isDark);
    // The second and third seeds are each expanded into a whole scheme, of which only the primary
    // group is taken. With any other count, the secondary and tertiary roles derived from the
    // first seed stay.
    if (seeds.size() == 3) {
        const ColorRoles second = ColorRoles::fromSeed(seeds.at(1), schemeVariant, isDark);
        const ColorRoles third = ColorRoles::fromSeed(seeds.at(2), schemeVariant, isDark);
        takePrimaryGroup(second, roles.secondary, roles.onSecondary, roles.secondaryContainer,
                         roles.onSecondaryContainer);
        takePrimaryGroup(third, roles.tertiary, roles.onTertiary, roles.tertiaryContainer, roles.onTertiaryContainer);
    }
    return roles;
}

AppThemeData AppTheme::lightTheme(AppThemeColor color, const AppAppearanceSettings& settings, const QString& fontFamily,
                                  AppThemeVariant variant) {
    return fromColorScheme(scheme(color, false, variant), false, settings, fontFamily);
}

AppThemeData AppTheme::darkTheme(AppThemeColor color, const AppAppearanceSettings& settings, const QString& fontFamily,
                                 AppThemeVariant variant) {
    return fromColorScheme(scheme(color, true, variant), true, settings, fontFamily);
}

AppThemeData AppTheme::darkAmoledTheme(AppThemeColor color, const AppAppearanceSettings& settings,
                                       const QString& fontFamily, AppThemeVariant variant) {
    ColorRoles roles = scheme(color, true, variant);
    // Only surface roles are overridden, rising from pure black in small steps, so accents and
    // text colours remain those of the seeded dark scheme.
    roles.surface = 0xFF000000u;
    roles.surfaceContainerLowest = 0xFF000000u;
    roles.surfaceContainerLow = 0xFF080808u;
    roles.surfaceContainer = 0xFF0D0D0Du;
    roles.surfaceContainerHigh = 0xFF151515u;
    roles.surfaceContainerHighest = 0xFF1C1C1Cu;
    return fromColorScheme(roles, true, settings, fontFamily, true);
}

AppThemeData AppTheme::fromColorScheme(const ColorRoles& scheme, bool isDark, const AppAppearanceSettings& settings,
                                       const QString& fontFamily, bool amoled) {
    AppThemeData theme;
    theme.colors = scheme;
    if (settings.highContrast()) {
        // Outlines take the full text colour and their variant 62 percent of it. Both are read
        // from scheme, so neither depends on the other's assignment.
        theme.colors.outline = scheme.onSurface;
        theme.colors.outlineVariant = withOpacity(scheme.onSurface, 0.62);
    }
    theme.scaffoldBackground = amoled ? QColor(Qt::black) : QColor::fromRgba(theme.colors.surface);
    theme.fontFamily = fontFamily;
    theme.settings = settings;
    theme.amoled = amoled;
    theme.isDark = isDark;
    return theme;
}

QList<QColor> AppTheme::previewColors(AppThemeColor color) {
    QList<QColor> colors;
    for (quint32 seed : themeColorSeeds(color)) {
        colors.append(QColor::fromRgba(seed));
    }
    return colors;
}
