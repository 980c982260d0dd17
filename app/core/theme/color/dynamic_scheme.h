#pragma once

#include "core/theme/color/hct.h"
#include "core/theme/color/tonal_palette.h"

// How a seed colour is spread over the six key palettes of a colour scheme.
enum class SchemeVariant { tonalSpot, vibrant, expressive, fidelity, content, neutral, monochrome };

// The key palettes made from one seed colour for one variant and brightness, at standard
// contrast. The colour roles are read from it through `ColorRoles`.
struct DynamicScheme {
    Hct source = Hct::fromArgb(0xFF000000u);
    SchemeVariant variant = SchemeVariant::tonalSpot;
    bool isDark = false;
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    static DynamicScheme make(quint32 seed, SchemeVariant variant, bool isDark);

    bool isMonochrome() const { return variant == SchemeVariant::monochrome; }
    // The variants whose containers keep the seed's own tone and chroma.
    bool isFidelity() const { return variant == SchemeVariant::fidelity || variant == SchemeVariant::content; }
};
