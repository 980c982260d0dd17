#pragma once

#include "core/theme/app_appearance_settings.h"
#include "core/theme/app_theme_color.h"
#include "core/theme/app_theme_mode.h"
#include "services/storage/behavior_preferences.h"
#include "shared/log/log_level.h"

#include <QString>

// The English labels the settings screens show for stored values (translated where shown).
namespace settings_labels {

QString themeMode(AppThemeMode mode);
QString themeColor(AppThemeColor color);
QString surfaceStyle(AppSurfaceStyle style);
// The level's name in upper case ("WARNING").
QString logLevel(LogLevel level);
QString deletePreference(DeletePreference preference);
QString deletePreferenceDescription(DeletePreference preference);
QString closeBehavior(WindowsCloseBehavior behavior);
QString closeBehaviorDescription(WindowsCloseBehavior behavior);

}  // namespace settings_labels
