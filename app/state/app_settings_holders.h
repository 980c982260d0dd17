#pragma once

#include "state/app_locale_notifier.h"
#include "state/appearance_settings_notifier.h"
#include "state/choice_notifiers.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QObject>

class SettingsStorageService;
class StorageService;

// The application-wide settings holders, made once for the run by the composition root. Keeps
// the interface in step with them once bound: a change of theme, colour, variant, appearance or
// language rebuilds the theme and installs the language at once.
class AppSettingsHolders : public QObject {
    Q_OBJECT
public:
    AppSettingsHolders(StorageService& preferences, SettingsStorageService& settingsFile, QObject* parent = nullptr);

    ThemeModeNotifier* themeMode() { return &_themeMode; }
    ThemeColorNotifier* themeColor() { return &_themeColor; }
    ThemeVariantNotifier* themeVariant() { return &_themeVariant; }
    AppearanceSettingsNotifier* appearanceSettings() { return &_appearance; }
    AppLocaleNotifier* appLocale() { return &_locale; }
    LogLevelNotifier* logLevel() { return &_logLevel; }
    DeletePreferenceNotifier* deletePreference() { return &_deletePreference; }
    WindowsCloseBehaviorNotifier* windowsCloseBehavior() { return &_closeBehavior; }
    YtDlpSettingsNotifier* ytDlpSettings() { return &_ytDlpSettings; }

    // Makes the theme and language follow these holders from now on.
    void bindInterface();
    // Every holder reads what is stored again (after a settings import).
    void reloadAll();
    // Stores at once the changes that still wait for a quiet moment; true when all were stored.
    QCoro::Task<bool> flush();
    // Whether a change still waits to be stored.
    bool hasPendingWrites() const;

signals:
    // A setting could not be stored; the new value stays for this run only.
    void storeFailed(const QString& key);

private:
    void applyToInterface();

    ThemeModeNotifier _themeMode;
    ThemeColorNotifier _themeColor;
    ThemeVariantNotifier _themeVariant;
    AppearanceSettingsNotifier _appearance;
    AppLocaleNotifier _locale;
    LogLevelNotifier _logLevel;
    DeletePreferenceNotifier _deletePreference;
    WindowsCloseBehaviorNotifier _closeBehavior;
    YtDlpSettingsNotifier _ytDlpSettings;
    bool _bound = false;
    bool _themeApplied = false;
};
