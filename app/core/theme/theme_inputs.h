#pragma once

#include "core/theme/app_appearance_settings.h"
#include "core/theme/app_theme_color.h"
#include "core/theme/app_theme_mode.h"
#include "core/theme/app_theme_variant.h"

// The user's settings that decide the look: what the theme, appearance and language holders
// hold at one moment.
struct ThemeInputs {
    AppThemeMode mode = AppThemeMode::system;
    AppThemeColor color = AppThemeColor::materialYou;
    AppThemeVariant variant = AppThemeVariant::defaultVariant;
    AppAppearanceSettings appearance;
    bool rightToLeft = false;

    bool operator==(const ThemeInputs&) const = default;
};
