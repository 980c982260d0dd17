/*
 * Converts a theme variant to the scheme variant used for colour generation, and to or from its
 * stored name.
 */
#include "core/theme/app_theme_variant.h"

#include <array>

namespace {

// Indexed by the enumerator's value, so the order must match `AppThemeVariant`; reordering one
// alone would make saved names load as other variants.
constexpr std::array<const char*, 7> kNames{"defaultVariant", "vibrant", "expressive", "fidelity",
                                            "content",        "neutral", "monochrome"};

}  // namespace

SchemeVariant schemeVariantOf(AppThemeVariant variant) {
    switch (variant) {
    case AppThemeVariant::defaultVariant: return SchemeVariant::tonalSpot;
    case AppThemeVariant::vibrant: return SchemeVariant::vibrant;
    case AppThemeVariant::expressive: return SchemeVariant::expressive;
    case AppThemeVariant::fidelity: return SchemeVariant::fidelity;
    case AppThemeVariant::content: return SchemeVariant::content;
    case AppThemeVariant::neutral: return SchemeVariant::neutral;
    case AppThemeVariant::monochrome: return SchemeVariant::monochrome;
    }
    return SchemeVariant::tonalSpot;
}

QString toStorageString(AppThemeVariant variant) {
    // `at` throws `std::out_of_range` for a value past the seven names instead of reading beyond
    // the array.
    return QString::fromLatin1(kNames.at(std::size_t(variant)));
}

AppThemeVariant themeVariantFromStorage(const QString& name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == QLatin1String(kNames[i])) {
            return AppThemeVariant(i);
        }
    }
    return AppThemeVariant::defaultVariant;
}
