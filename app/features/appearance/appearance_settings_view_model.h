#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "state/appearance_settings_notifier.h"
#include "state/choice_notifiers.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

// The appearance screen: hands each change to its holder at once (theme mode, colour and
// variant to their own holders, everything else to the appearance holder) and keeps the
// accessibility scales within their bounds. Stores nothing itself; a store that fails is
// reported through `notice`.
class AppearanceSettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppearanceSettingsNotifier* appearanceSettings READ appearanceSettings WRITE setAppearanceSettings NOTIFY
                   dependenciesChanged)
    Q_PROPERTY(ThemeModeNotifier* themeMode READ themeMode WRITE setThemeModeHolder NOTIFY dependenciesChanged)
    Q_PROPERTY(ThemeColorNotifier* themeColor READ themeColor WRITE setThemeColorHolder NOTIFY dependenciesChanged)
    Q_PROPERTY(
        ThemeVariantNotifier* themeVariant READ themeVariant WRITE setThemeVariantHolder NOTIFY dependenciesChanged)
    Q_PROPERTY(QStringList themeModeLabels READ themeModeLabels CONSTANT)
    Q_PROPERTY(QStringList themeColorLabels READ themeColorLabels CONSTANT)
    Q_PROPERTY(QStringList themeVariantLabels READ themeVariantLabels CONSTANT)
    Q_PROPERTY(QStringList motionModeLabels READ motionModeLabels CONSTANT)
    Q_PROPERTY(QString surfaceStyleLabel READ surfaceStyleLabel NOTIFY appearanceChanged)
public:
    static constexpr double minimumScale = 0.8;
    static constexpr double maximumTextScale = 1.6;
    static constexpr double textScaleStep = 0.1;
    static constexpr double maximumInterfaceScale = 1.2;
    static constexpr double interfaceScaleStep = 0.05;

    explicit AppearanceSettingsViewModel(QObject* parent = nullptr);

    AppearanceSettingsNotifier* appearanceSettings() const { return _appearance; }
    void setAppearanceSettings(AppearanceSettingsNotifier* holder);
    ThemeModeNotifier* themeMode() const { return _themeMode; }
    void setThemeModeHolder(ThemeModeNotifier* holder);
    ThemeColorNotifier* themeColor() const { return _themeColor; }
    void setThemeColorHolder(ThemeColorNotifier* holder);
    ThemeVariantNotifier* themeVariant() const { return _themeVariant; }
    void setThemeVariantHolder(ThemeVariantNotifier* holder);

    static QStringList themeModeLabels();
    static QStringList themeColorLabels();
    static QStringList themeVariantLabels();
    static QStringList motionModeLabels();
    QString surfaceStyleLabel() const;

    // `value` within 0.8..`maximum`.
    Q_INVOKABLE static double clampScale(double value, double maximum);
    // The nearest whole percent of `value`, followed by "%".
    Q_INVOKABLE static QString percentText(double value);
    Q_INVOKABLE static bool canZoomOut(double value) { return value > minimumScale + 0.001; }
    Q_INVOKABLE static bool canZoomIn(double value, double maximum) { return value < maximum - 0.001; }

    Q_INVOKABLE void setThemeModeValue(int mode);
    Q_INVOKABLE void setThemeColorValue(int color);
    Q_INVOKABLE void setThemeVariantValue(int variant);

    Q_INVOKABLE void setTextScale(double value);
    Q_INVOKABLE void stepTextScale(int direction);
    Q_INVOKABLE void setInterfaceScale(double value);
    Q_INVOKABLE void stepInterfaceScale(int direction);
    // Turning it on also returns the surface style to the solid one.
    Q_INVOKABLE void setReduceTransparency(bool value);
    // The appearance values back to their defaults; theme mode, colour and variant stay.
    Q_INVOKABLE void reset();

signals:
    void dependenciesChanged();
    void appearanceChanged();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    void update(const AppAppearanceSettings::Changes& changes);
    void reportStoreFailure();

    QPointer<AppearanceSettingsNotifier> _appearance;
    QPointer<ThemeModeNotifier> _themeMode;
    QPointer<ThemeColorNotifier> _themeColor;
    QPointer<ThemeVariantNotifier> _themeVariant;
};
