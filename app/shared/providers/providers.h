#pragma once

#include "shared/providers/app_locale_notifier.h"
#include "shared/providers/appearance_settings_notifier.h"
#include "shared/providers/choice_notifiers.h"
#include "shared/providers/yt_dlp_settings_notifier.h"

#include <QObject>
#include <QQmlEngine>

class SettingsStorageService;
class StorageService;

// The one container of the application-wide settings holders, made once for the run. QML
// reaches it as the singleton `Providers`. It keeps the interface in step with the holders:
// a change of theme, colour, variant, appearance or language rebuilds the theme and installs
// the language at once.
class Providers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ChoiceSettingNotifier* themeMode READ themeModeHolder CONSTANT)
    Q_PROPERTY(ChoiceSettingNotifier* themeColor READ themeColorHolder CONSTANT)
    Q_PROPERTY(ChoiceSettingNotifier* themeVariant READ themeVariantHolder CONSTANT)
    Q_PROPERTY(AppearanceSettingsNotifier* appearanceSettings READ appearanceSettings CONSTANT)
    Q_PROPERTY(AppLocaleNotifier* appLocale READ appLocale CONSTANT)
    Q_PROPERTY(ChoiceSettingNotifier* logLevel READ logLevelHolder CONSTANT)
    Q_PROPERTY(ChoiceSettingNotifier* deletePreference READ deletePreferenceHolder CONSTANT)
    Q_PROPERTY(ChoiceSettingNotifier* windowsCloseBehavior READ windowsCloseBehaviorHolder CONSTANT)
    Q_PROPERTY(YtDlpSettingsNotifier* ytDlpSettings READ ytDlpSettings CONSTANT)
public:
    Providers(StorageService& preferences, SettingsStorageService& settingsFile, QObject* parent = nullptr);

    // The container of the run, over the process-wide storage services.
    static Providers* instance();
    static Providers* create(QQmlEngine*, QJSEngine*);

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
    // The folders a local thumbnail may come from: the application's own and the download
    // folder the yt-dlp settings name (the default one while they name none).
    QStringList localThumbnailFolders() const;

signals:
    // A setting could not be stored; the new value stays for this run only.
    void storeFailed(const QString& key);

private:
    ChoiceSettingNotifier* themeModeHolder() { return &_themeMode; }
    ChoiceSettingNotifier* themeColorHolder() { return &_themeColor; }
    ChoiceSettingNotifier* themeVariantHolder() { return &_themeVariant; }
    ChoiceSettingNotifier* logLevelHolder() { return &_logLevel; }
    ChoiceSettingNotifier* deletePreferenceHolder() { return &_deletePreference; }
    ChoiceSettingNotifier* windowsCloseBehaviorHolder() { return &_closeBehavior; }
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
};
