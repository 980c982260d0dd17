#pragma once

#include "platform/system_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>

// The desktop's look as the settings portal (org.freedesktop.portal.Settings) publishes it:
// "color-scheme" and "accent-color" of the namespace "org.freedesktop.appearance", and GNOME's
// "enable-animations" and "text-scaling-factor". Until the portal answers, or when there is none, dark mode follows the
// application palette and there is no accent colour.
class PortalSystemAppearance : public SystemAppearance {
    Q_OBJECT
public:
    explicit PortalSystemAppearance(const QDBusConnection& bus, QObject* parent = nullptr);

    std::optional<QColor> accentColor() const override { return _accent; }
    bool prefersDark() const override;
    bool animationsDisabled() const override { return _animationsDisabled; }
    // Neither the portal nor GNOME's or KDE's settings have a bold-text switch: the application's
    // own setting is the only one.
    bool boldText() const override { return false; }
    double textScaleFactor() const override { return _textScaleFactor; }

public slots:
    // The portal's "SettingChanged" (namespace, key, value).
    void onSettingChanged(const QDBusMessage& message);

protected:
    void paletteChanged() override;

private:
    void read(const QString& nameSpace, const QString& key);
    void apply(const QString& nameSpace, const QString& key, const QVariant& value);

    QDBusConnection _bus;
    std::optional<QColor> _accent;
    std::optional<bool> _prefersDark;
    bool _animationsDisabled = false;
    double _textScaleFactor = 1.0;
};
