// Puts the interface in the look a screen test asks for, as the settings holders would: theme
// mode and colour, the language with its direction and font, and the other appearance settings.
#pragma once

#include "core/localization/app_locale.h"
#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"

inline void applyScreenLook(AppThemeMode mode, AppLocaleOption language, AppThemeColor color = AppThemeColor::violet,
                            const AppAppearanceSettings& appearance = {}) {
    LocalizationController::instance()->setOption(language);
    ThemeInputs inputs;
    inputs.mode = mode;
    inputs.color = color;
    inputs.rightToLeft = app_locale::isRtl(language);
    inputs.appearance = appearance;
    ThemeController::instance()->setInputs(inputs);
}

// Still pictures: indeterminate indicators, indicator pills and banners stand still.
inline AppAppearanceSettings stillPictures() {
    return AppAppearanceSettings().copyWith({.motionMode = AppMotionMode::reduced});
}
