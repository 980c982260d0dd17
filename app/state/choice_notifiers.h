#pragma once

#include "core/theme/app_theme_color.h"
#include "core/theme/app_theme_mode.h"
#include "core/theme/app_theme_variant.h"
#include "services/storage/behavior_preferences.h"
#include "shared/log/log_level.h"
#include "state/choice_setting_notifier.h"

// The stored choices of the application, each a typed face of ChoiceSettingNotifier.

// Light, dark, dark AMOLED or the system's; stored by name under "theme_mode".
class ThemeModeNotifier : public ChoiceSettingNotifier {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppThemeModeEnum::AppThemeMode value READ themeMode NOTIFY changed)
public:
    explicit ThemeModeNotifier(StorageService& storage, QObject* parent = nullptr);
    AppThemeMode themeMode() const { return AppThemeMode(value()); }
    QCoro::Task<bool> setThemeMode(AppThemeMode mode) { return store(int(mode)); }
};

// The seed colour; stored by index under "theme_color".
class ThemeColorNotifier : public ChoiceSettingNotifier {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppThemeColorEnum::AppThemeColor value READ themeColor NOTIFY changed)
public:
    explicit ThemeColorNotifier(StorageService& storage, QObject* parent = nullptr);
    AppThemeColor themeColor() const { return AppThemeColor(value()); }
    QCoro::Task<bool> setThemeColor(AppThemeColor color) { return store(int(color)); }
};

// The scheme variant; stored by name under "theme_variant".
class ThemeVariantNotifier : public ChoiceSettingNotifier {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppThemeVariantEnum::AppThemeVariant value READ themeVariant NOTIFY changed)
public:
    explicit ThemeVariantNotifier(StorageService& storage, QObject* parent = nullptr);
    AppThemeVariant themeVariant() const { return AppThemeVariant(value()); }
    QCoro::Task<bool> setThemeVariant(AppThemeVariant variant) { return store(int(variant)); }
};

// How much the log records; stored by index under "log_level". The log follows every change.
class LogLevelNotifier : public ChoiceSettingNotifier {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(LogLevelEnum::LogLevel value READ logLevel NOTIFY changed)
public:
    explicit LogLevelNotifier(StorageService& storage, QObject* parent = nullptr);
    LogLevel logLevel() const { return LogLevel(value()); }
    QCoro::Task<bool> setLogLevel(LogLevel level) { return store(int(level)); }

protected:
    void applied(int value) override;
};

// What deleting a download removes; stored by index under "delete_preference".
class DeletePreferenceNotifier : public ChoiceSettingNotifier {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DeletePreferenceEnum::DeletePreference value READ preference NOTIFY changed)
public:
    explicit DeletePreferenceNotifier(StorageService& storage, QObject* parent = nullptr);
    DeletePreference preference() const { return DeletePreference(value()); }
    QCoro::Task<bool> setPreference(DeletePreference preference) { return store(int(preference)); }
};

// What closing the window does; stored by index under "windows_close_behavior".
class WindowsCloseBehaviorNotifier : public ChoiceSettingNotifier {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(WindowsCloseBehaviorEnum::WindowsCloseBehavior value READ behavior NOTIFY changed)
public:
    explicit WindowsCloseBehaviorNotifier(StorageService& storage, QObject* parent = nullptr);
    WindowsCloseBehavior behavior() const { return WindowsCloseBehavior(value()); }
    QCoro::Task<bool> setBehavior(WindowsCloseBehavior behavior) { return store(int(behavior)); }
};
