#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "platform/url_launcher.h"
#include "services/storage/settings_storage_service.h"
#include "state/app_locale_notifier.h"
#include "state/appearance_settings_notifier.h"
#include "state/choice_notifiers.h"
#include "state/cookie_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <qcoro/qcorotask.h>

// The settings screen: the current value of every simple preference as its row shows it, the
// three choice dialogs' options and choices, and the repository link. Everything it shows comes
// from the run's holders and the settings file (each given by name, from QML's `Providers`) and
// follows their changes.
class SettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ThemeModeNotifier* themeMode MEMBER _themeMode NOTIFY dependenciesChanged)
    Q_PROPERTY(ThemeColorNotifier* themeColor MEMBER _themeColor NOTIFY dependenciesChanged)
    Q_PROPERTY(LogLevelNotifier* logLevel MEMBER _logLevel NOTIFY dependenciesChanged)
    Q_PROPERTY(DeletePreferenceNotifier* deletePreference MEMBER _deletePreference NOTIFY dependenciesChanged)
    Q_PROPERTY(
        WindowsCloseBehaviorNotifier* windowsCloseBehavior MEMBER _windowsCloseBehavior NOTIFY dependenciesChanged)
    Q_PROPERTY(AppearanceSettingsNotifier* appearanceSettings MEMBER _appearanceSettings NOTIFY dependenciesChanged)
    Q_PROPERTY(AppLocaleNotifier* appLocale MEMBER _appLocale NOTIFY dependenciesChanged)
    Q_PROPERTY(CookieNotifier* cookies MEMBER _cookies NOTIFY dependenciesChanged)
    Q_PROPERTY(SettingsStorageService* settingsFile MEMBER _settingsFile NOTIFY dependenciesChanged)
    Q_PROPERTY(QString accountSubtitle READ accountSubtitle NOTIFY changed)
    Q_PROPERTY(int currentDeletePreference READ currentDeletePreference NOTIFY changed)
    Q_PROPERTY(QString deletePreferenceLabel READ deletePreferenceLabel NOTIFY changed)
    Q_PROPERTY(int closeBehavior READ closeBehavior NOTIFY changed)
    Q_PROPERTY(QString closeBehaviorLabel READ closeBehaviorLabel NOTIFY changed)
    Q_PROPERTY(int currentLogLevel READ currentLogLevel NOTIFY changed)
    Q_PROPERTY(QString logLevelLabel READ logLevelLabel NOTIFY changed)
    // Theme mode, colour and surface style labels, each translated where shown.
    Q_PROPERTY(QStringList appearanceParts READ appearanceParts NOTIFY changed)
    Q_PROPERTY(int language READ language NOTIFY changed)
    Q_PROPERTY(QString languageSubtitle READ languageSubtitle NOTIFY changed)
    // Empty when the settings file service has no file.
    Q_PROPERTY(QString settingsFilePath READ settingsFilePath NOTIFY changed)
    // "1.2.4 (124)"; empty while unknown.
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QStringList logLevelOptions READ logLevelOptions CONSTANT)
    // Each a map of "title" and "description".
    Q_PROPERTY(QVariantList deletePreferenceOptions READ deletePreferenceOptions CONSTANT)
    Q_PROPERTY(QVariantList closeBehaviorOptions READ closeBehaviorOptions CONSTANT)
    Q_PROPERTY(QUrl repositoryUrl READ repositoryUrl WRITE setRepositoryUrl NOTIFY repositoryUrlChanged)

public:
    explicit SettingsViewModel(QObject* parent = nullptr);
    SettingsViewModel(ThemeModeNotifier* themeMode, ThemeColorNotifier* themeColor, LogLevelNotifier* logLevel,
                      DeletePreferenceNotifier* deletePreference, WindowsCloseBehaviorNotifier* windowsCloseBehavior,
                      AppearanceSettingsNotifier* appearanceSettings, AppLocaleNotifier* appLocale,
                      CookieNotifier* cookies, SettingsStorageService* settingsFile, QObject* parent = nullptr);

    QString accountSubtitle() const;
    int currentDeletePreference() const;
    QString deletePreferenceLabel() const;
    int closeBehavior() const;
    QString closeBehaviorLabel() const;
    int currentLogLevel() const;
    QString logLevelLabel() const;
    QStringList appearanceParts() const;
    int language() const;
    QString languageSubtitle() const;
    QString settingsFilePath() const;
    static QString versionText();
    static QStringList logLevelOptions();
    static QVariantList deletePreferenceOptions();
    static QVariantList closeBehaviorOptions();
    QUrl repositoryUrl() const { return _repositoryUrl; }
    void setRepositoryUrl(const QUrl& url);
    // Tests: what opens the repository page (the desktop's URL handler otherwise).
    void setUrlOpener(UrlLauncher::Opener opener) { _openUrl = std::move(opener); }

    // Store the choice without waiting (the dialog closes at once); a value out of range is
    // ignored.
    Q_INVOKABLE void chooseLogLevel(int level);
    Q_INVOKABLE void chooseDeletePreference(int preference);
    // Stores the choice and emits closeBehaviorStored once it is stored (or failed to be).
    Q_INVOKABLE void chooseCloseBehavior(int behavior);
    // Opens the project's repository page in the browser; a failure ends in a banner.
    Q_INVOKABLE void openRepository();

signals:
    void dependenciesChanged();
    void changed();
    void repositoryUrlChanged();
    void closeBehaviorStored();
    // A banner for the page to show.
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    QCoro::Task<> storeCloseBehavior(int behavior);
    // Drops the connections to the holders given before and follows the ones given now: each
    // tells a change of what the screen shows.
    void followSources();

    QPointer<ThemeModeNotifier> _themeMode;
    QPointer<ThemeColorNotifier> _themeColor;
    QPointer<LogLevelNotifier> _logLevel;
    QPointer<DeletePreferenceNotifier> _deletePreference;
    QPointer<WindowsCloseBehaviorNotifier> _windowsCloseBehavior;
    QPointer<AppearanceSettingsNotifier> _appearanceSettings;
    QPointer<AppLocaleNotifier> _appLocale;
    QPointer<CookieNotifier> _cookies;
    SettingsStorageService* _settingsFile = nullptr;
    QList<QMetaObject::Connection> _followed;
    QUrl _repositoryUrl;
    UrlLauncher::Opener _openUrl;
};
