/*
 * Unpacks a set of packed ARGB role values into the QColor members of ThemeColors and then
 * announces the change once.
 */
#include "core/theme/theme_colors.h"

void ThemeColors::setRoles(const ColorRoles& roles) {
    // fromRgba keeps the alpha byte, which fromRgb would ignore: 0xFF112233 is opaque and
    // 0x00112233 fully transparent. The role values must therefore carry their alpha. A role
    // without an assignment in this list would keep its previous colour when the theme changes.
    _primary = QColor::fromRgba(roles.primary);
    _onPrimary = QColor::fromRgba(roles.onPrimary);
    _primaryContainer = QColor::fromRgba(roles.primaryContainer);
    _onPrimaryContainer = QColor::fromRgba(roles.onPrimaryContainer);
    _inversePrimary = QColor::fromRgba(roles.inversePrimary);
    _secondary = QColor::fromRgba(roles.secondary);
    _onSecondary = QColor::fromRgba(roles.onSecondary);
    _secondaryContainer = QColor::fromRgba(roles.secondaryContainer);
    _onSecondaryContainer = QColor::fromRgba(roles.onSecondaryContainer);
    _tertiary = QColor::fromRgba(roles.tertiary);
    _onTertiary = QColor::fromRgba(roles.onTertiary);
    _tertiaryContainer = QColor::fromRgba(roles.tertiaryContainer);
    _onTertiaryContainer = QColor::fromRgba(roles.onTertiaryContainer);
    _error = QColor::fromRgba(roles.error);
    _onError = QColor::fromRgba(roles.onError);
    _errorContainer = QColor::fromRgba(roles.errorContainer);
    _onErrorContainer = QColor::fromRgba(roles.onErrorContainer);
    _surface = QColor::fromRgba(roles.surface);
    _onSurface = QColor::fromRgba(roles.onSurface);
    _surfaceDim = QColor::fromRgba(roles.surfaceDim);
    _surfaceBright = QColor::fromRgba(roles.surfaceBright);
    _surfaceContainerLowest = QColor::fromRgba(roles.surfaceContainerLowest);
    _surfaceContainerLow = QColor::fromRgba(roles.surfaceContainerLow);
    _surfaceContainer = QColor::fromRgba(roles.surfaceContainer);
    _surfaceContainerHigh = QColor::fromRgba(roles.surfaceContainerHigh);
    _surfaceContainerHighest = QColor::fromRgba(roles.surfaceContainerHighest);
    _surfaceVariant = QColor::fromRgba(roles.surfaceVariant);
    _onSurfaceVariant = QColor::fromRgba(roles.onSurfaceVariant);
    _inverseSurface = QColor::fromRgba(roles.inverseSurface);
    _onInverseSurface = QColor::fromRgba(roles.onInverseSurface);
    _outline = QColor::fromRgba(roles.outline);
    _outlineVariant = QColor::fromRgba(roles.outlineVariant);
    _shadow = QColor::fromRgba(roles.shadow);
    _scrim = QColor::fromRgba(roles.scrim);
    _surfaceTint = QColor::fromRgba(roles.surfaceTint);
    // Emitted last, so a directly connected slot that reads the colours sees the complete new set
    // and not a mix of old and new. There is no comparison with the previous values, so setting
    // identical roles again also notifies listeners.
    emit changed();
}
