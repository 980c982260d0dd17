/*
 * Keeps a cached picture of the desktop's look, fed by the settings portal over D-Bus. The
 * constructor subscribes to changes and then asks for four settings without waiting; replies and
 * later change signals both end in apply(), which updates one cached value and emits changed().
 * The getters make no D-Bus calls, and prefersDark() falls back to the palette while no preference
 * is stored.
 */
#include "platform/linux/portal_system_appearance.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");

// Portal values arrive wrapped in one or two variant layers, depending on the method.
QVariant unwrap(QVariant value) {
    // Peels until a plain value is left, so a value that read() has already unwrapped once and one
    // straight from the signal come out alike.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

// "accent-color" is a structure of three doubles 0..1; values outside that range mean "unset".
std::optional<QColor> accentFrom(const QVariant& value) {
    if (value.userType() != qMetaTypeId<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument argument = qvariant_cast<QDBusArgument>(value);
    double red = -1;
    double green = -1;
    double blue = -1;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    for (double channel : {red, green, blue}) {
        // One channel outside the range rejects the whole colour: (-1, -1, -1) gives no accent,
        // while (0.2, 0.5, 1.0) passes.
        if (channel < 0.0 || channel > 1.0) {
            return std::nullopt;
        }
    }
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

}  // namespace

std::unique_ptr<SystemAppearance> SystemAppearance::create() {
    return std::make_unique<PortalSystemAppearance>(QDBusConnection::sessionBus());
}

PortalSystemAppearance::PortalSystemAppearance(const QDBusConnection& bus, QObject* parent)
    : SystemAppearance(parent), _bus(bus) {
    watchPalette();
    if (!_bus.isConnected()) {
        return;
    }
    // Subscribed before the first reads, so that a change made while they are under way is not
    // missed.
    _bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(onSettingChanged(QDBusMessage)));
    read(kAppearance, QStringLiteral("color-scheme"));
    read(kAppearance, QStringLiteral("accent-color"));
    read(kGnomeInterface, QStringLiteral("enable-animations"));
    read(kGnomeInterface, QStringLiteral("text-scaling-factor"));
}

// The test is whether a preference is stored, not what it says: a stored false (light) silences
// palette changes too.
void PortalSystemAppearance::paletteChanged() {
    // The palette only matters while the portal has stated no preference.
    if (!_prefersDark) {
        emit changed();
    }
}

bool PortalSystemAppearance::prefersDark() const {
    return _prefersDark.value_or(paletteIsDark());
}

// Asks for one setting without blocking the caller. The watcher is a child of this object and the
// connection is bound to it, so no reply reaches a destroyed object.
void PortalSystemAppearance::read(const QString& nameSpace, const QString& key) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    message << nameSpace << key;
    auto* watcher = new QDBusPendingCallWatcher(_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, nameSpace, key] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            return;  // no portal, or a portal without this key: the fallbacks stay
        }
        apply(nameSpace, key, reply.value().variant());
    });
}

void PortalSystemAppearance::onSettingChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (arguments.size() == 3) {
        apply(arguments.at(0).toString(), arguments.at(1).toString(), arguments.at(2));
    }
}

void PortalSystemAppearance::apply(const QString& nameSpace, const QString& key, const QVariant& wrapped) {
    const QVariant value = unwrap(wrapped);
    if (nameSpace == kAppearance && key == QLatin1String("color-scheme")) {
        // 1 prefers dark, 2 prefers light, 0 has no preference (the palette decides).
        const uint scheme = value.toUInt();
        // A number other than 1 and 2 clears a stored preference, so 3 counts the same as 0.
        _prefersDark = scheme == 1   ? std::optional<bool>(true)
                       : scheme == 2 ? std::optional<bool>(false)
                                     : std::nullopt;
    } else if (nameSpace == kAppearance && key == QLatin1String("accent-color")) {
        _accent = accentFrom(value);
    } else if (nameSpace == kGnomeInterface && key == QLatin1String("enable-animations")) {
        _animationsDisabled = !value.toBool();
    } else if (nameSpace == kGnomeInterface && key == QLatin1String("text-scaling-factor")) {
        const double factor = value.toDouble();
        _textScaleFactor = factor > 0.0 ? factor : 1.0;
    } else {
        // The signal also reports settings that are not kept here; those return without emitting
        // changed().
        return;
    }
    emit changed();
}
