// Puts the interface in the look a screen test asks for, as the settings holders would: theme
// mode and colour, the language with its direction and font, and the other appearance settings.
#pragma once

#include "core/localization/app_locale.h"
#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"

#include <QList>
#include <QString>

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

// A look a screen is pictured in, named in the pictures' file names.
struct ScreenLook {
    QString name;
    AppThemeMode mode;
    AppLocaleOption language;
    double textScale = 1.0;
};

// Puts the interface in `look` for still pictures.
inline void applyScreenLook(const ScreenLook& look) {
    applyScreenLook(look.mode, look.language, AppThemeColor::violet,
                    stillPictures().copyWith({.textScale = look.textScale}));
}

// The looks every screen is pictured in: light, dark, and right-to-left (Persian, light).
inline const QList<ScreenLook>& standardLooks() {
    static const QList<ScreenLook> looks{{QStringLiteral("light"), AppThemeMode::light, AppLocaleOption::english},
                                         {QStringLiteral("dark"), AppThemeMode::dark, AppLocaleOption::english},
                                         {QStringLiteral("persian"), AppThemeMode::light, AppLocaleOption::persian}};
    return looks;
}

// The standard looks and German, whose long words show what a layout cuts or runs together.
inline const QList<ScreenLook>& looksWithGerman() {
    static const QList<ScreenLook> looks =
        standardLooks() + QList<ScreenLook>{{QStringLiteral("german"), AppThemeMode::light, AppLocaleOption::german}};
    return looks;
}

// The standard looks and German with text at 130 %: its long words at the largest text a layout
// is checked at show where it cuts a text short or breaks a word inside.
inline const QList<ScreenLook>& looksWithGermanLargeText() {
    static const QList<ScreenLook> looks =
        standardLooks() +
        QList<ScreenLook>{{QStringLiteral("german-130"), AppThemeMode::light, AppLocaleOption::german, 1.3}};
    return looks;
}
