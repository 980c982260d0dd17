/*
 * Builds changed copies of the settings: a value present in the changes replaces the current one,
 * an absent one keeps it.
 */
#include "core/theme/app_appearance_settings.h"

// The glass values are set before copyWith runs, because it carries them over from this object and
// Changes has no field for them; settings absent from values keep their defaults.
AppAppearanceSettings::AppAppearanceSettings(const Glass& glass, const Changes& values) : _glass(glass) {
    *this = copyWith(values);
}

AppAppearanceSettings AppAppearanceSettings::copyWith(const Changes& changes) const {
    AppAppearanceSettings copy = *this;
    copy._surfaceStyle = changes.surfaceStyle.value_or(_surfaceStyle);
    copy._floatingNavigation = changes.floatingNavigation.value_or(_floatingNavigation);
    copy._motionMode = changes.motionMode.value_or(_motionMode);
    copy._textScale = changes.textScale.value_or(_textScale);
    copy._interfaceScale = changes.interfaceScale.value_or(_interfaceScale);
    copy._boldText = changes.boldText.value_or(_boldText);
    copy._highContrast = changes.highContrast.value_or(_highContrast);
    copy._largerTouchTargets = changes.largerTouchTargets.value_or(_largerTouchTargets);
    copy._reduceTransparency = changes.reduceTransparency.value_or(_reduceTransparency);
    return copy;
}
