/*
 * Carries a resolved colour scheme as plain integers: `fromSeed` builds a scheme from a seed and
 * passes it to `of`, which fills in the fields. The value can be copied and compared with no tie
 * to the scheme it came from.
 */
#pragma once

#include "core/theme/color/dynamic_scheme.h"

#include <QtGlobal>

// Every colour role of a Material colour scheme, as 0xAARRGGBB, in one flat value.
struct ColorRoles {
    // Zero is fully transparent black, which is what a default-constructed value holds until `of`
    // fills it.
    quint32 primary = 0;
    quint32 onPrimary = 0;
    quint32 primaryContainer = 0;
    quint32 onPrimaryContainer = 0;
    quint32 inversePrimary = 0;
    quint32 secondary = 0;
    quint32 onSecondary = 0;
    quint32 secondaryContainer = 0;
    quint32 onSecondaryContainer = 0;
    quint32 tertiary = 0;
    quint32 onTertiary = 0;
    quint32 tertiaryContainer = 0;
    quint32 onTertiaryContainer = 0;
    quint32 error = 0;
    quint32 onError = 0;
    quint32 errorContainer = 0;
    quint32 onErrorContainer = 0;
    quint32 surface = 0;
    quint32 onSurface = 0;
    quint32 surfaceDim = 0;
    quint32 surfaceBright = 0;
    quint32 surfaceContainerLowest = 0;
    quint32 surfaceContainerLow = 0;
    quint32 surfaceContainer = 0;
    quint32 surfaceContainerHigh = 0;
    quint32 surfaceContainerHighest = 0;
    quint32 surfaceVariant = 0;
    quint32 onSurfaceVariant = 0;
    quint32 inverseSurface = 0;
    quint32 onInverseSurface = 0;
    quint32 outline = 0;
    quint32 outlineVariant = 0;
    quint32 shadow = 0;
    quint32 scrim = 0;
    quint32 surfaceTint = 0;

    static ColorRoles of(const DynamicScheme& scheme);
    static ColorRoles fromSeed(quint32 seed, SchemeVariant variant, bool isDark);

    // Compares field by field, so a colour added above takes part without further change.
    bool operator==(const ColorRoles&) const = default;
};
