// A stand-in for the desktop's settings portal (org.freedesktop.portal.Settings): it answers
// "Read" from the values a test gives it and lets the test send "SettingChanged".
#pragma once

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QHash>
#include <QObject>

// The portal's "accent-color": three doubles 0..1.
struct AccentColor {
    double red = 0;
    double green = 0;
    double blue = 0;
};

inline QDBusArgument& operator<<(QDBusArgument& argument, const AccentColor& color) {
    argument.beginStructure();
    argument << color.red << color.green << color.blue;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, AccentColor& color) {
    argument.beginStructure();
    argument >> color.red >> color.green >> color.blue;
    argument.endStructure();
    return argument;
}

Q_DECLARE_METATYPE(AccentColor)

class FakeSettingsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // "namespace/key" -> value.
    QHash<QString, QVariant> values;

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        const QVariant value = values.value(nameSpace + QLatin1Char('/') + key);
        if (!value.isValid()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        // Read wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value)));
    }

signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};
