// Makes the interface follow the run's language holder the way the program's root does: its
// texts, direction and font change with the holder.
#pragma once

#include "core/localization/app_locale.h"
#include "core/localization/localization_controller.h"
#include "core/theme/theme_controller.h"
#include "main/app_composition.h"

inline void followLanguageHolder(AppComposition& root) {
    QObject::connect(root.appLocale(), &AppLocaleNotifier::changed, &root, [&root] {
        const AppLocaleOption option = root.appLocale()->option();
        LocalizationController::instance()->setOption(option);
        ThemeInputs inputs = ThemeController::instance()->inputs();
        inputs.rightToLeft = app_locale::isRtl(option);
        ThemeController::instance()->setInputs(inputs);
    });
}
