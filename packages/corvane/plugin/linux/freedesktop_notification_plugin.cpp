/*
 * Serves toast calls from a method channel by sending them to the desktop's notification server
 * over the session bus, and turns the server's signals back into channel events. A toast's XML is
 * parsed, sent as a Notify call, and recorded under the id the server answers with. Two maps carry
 * the state: one from id to the payload and launch text an event must return, the other from tag
 * and group to the latest id, so that a later toast can replace an earlier one. A click or a
 * closing removes the record before its event is sent, so each record yields at most one event.
 */
#include "linux/freedesktop_notification_plugin.h"

#include "channel_plugin_registration.h"
#include "corvane/channel_error.h"
#include "corvane_plugin.h"
#include "toast_content.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

#include <memory>

#include <qcoro/qcorosignal.h>

using corvane::ChannelError;
using corvane::ChannelValue;

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kChannel = QStringLiteral("windows_notification");

// The reasons of NotificationClosed (1 expired, 2 dismissed by the user, 3 closed by a call).
QString dismissalFor(uint reason) {
    switch (reason) {
    case 1: return QStringLiteral("dismissedByTimeout");
    case 3: return QStringLiteral("dismissedByApp");
    // Reason 2 and any value not listed count as a dismissal by the user.
    default: return QStringLiteral("dismissedByUser");
    }
}

// A missing key and a value that is not a string both give a null string, so a caller that must
// tell absence apart checks the key itself.
QString text(const ChannelValue& arguments, const char* key) {
    const auto found = arguments.find(key);
    return found != arguments.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                          : QString();
}

// The servers take a picture as a local path or a file link; anything else is not passed on.
QString localPicture(const QString& source) {
    if (source.isEmpty()) {
        return {};
    }
    const QUrl link(source);
    if (link.isLocalFile()) {
        return link.toLocalFile();
    }
    return QFileInfo(source).isAbsolute() ? source : QString();
}

}  // namespace

FreedesktopNotificationPlugin::FreedesktopNotificationPlugin(corvane::MethodChannelHub& hub, QObject* parent)
    : QObject(parent), _hub(hub) {}

void FreedesktopNotificationPlugin::listen() {
    // The flag is set only after a bus was found, so a call that threw can be repeated, while a
    // second successful one does not connect the slots twice.
    if (_listening) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        throw ChannelError(QStringLiteral("unavailable"), QStringLiteral("There is no session bus"));
    }
    // The empty service name accepts the signal from any sender; the slots then pick out this
    // plug-in's notifications by id.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(onNotificationClosed(uint, uint)));
    _listening = true;
}

QCoro::Task<ChannelValue> FreedesktopNotificationPlugin::handle(QString method, ChannelValue arguments) {
    if (method == QLatin1String("register_aumid")) {
        // Nothing goes to the bus here: the name and icon are kept for later Notify calls.
        _displayName = text(arguments, "display_name");
        _iconPath = text(arguments, "icon_path");
        co_return ChannelValue();
    }
    if (method == QLatin1String("init")) {
        listen();
        co_return ChannelValue();
    }
    if (method == QLatin1String("show_toast")) {
        co_return co_await showToast(std::move(arguments));
    }
    throw ChannelError(QStringLiteral("unimplemented"), QStringLiteral("Unknown method ") + method);
}

QCoro::Task<ChannelValue> FreedesktopNotificationPlugin::showToast(ChannelValue arguments) {
    if (!arguments.is_object()) {
        throw ChannelError(QStringLiteral("bad_arguments"), QStringLiteral("show_toast takes a map"));
    }
    // Connects the signals even when "init" was never called, before the notification can cause
    // any.
    listen();
    ToastContent content;
    try {
        content = ToastContent::fromXml(text(arguments, "template"));
    } catch (const std::exception& error) {
        throw ChannelError(QStringLiteral("bad_arguments"), QString::fromUtf8(error.what()));
    }
    Shown shown;
    shown.payload = text(arguments, "payload");
    // Left unset without the key, so the event carries null rather than an empty string.
    if (arguments.contains("launch")) {
        shown.launch = text(arguments, "launch");
    }
    // The line break keeps the parts apart: tag "a" with group "bc" differs from tag "ab" with
    // group "c".
    shown.key = text(arguments, "tag") + QLatin1Char('\n') + text(arguments, "group");

    QVariantMap hints;
    const QString picture = localPicture(!content.heroImage.isEmpty() ? content.heroImage : content.largeImage);
    if (!picture.isEmpty()) {
        hints.insert(QStringLiteral("image-path"), picture);
    }
    const QString appLogo = localPicture(content.appLogo);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // A replaced id of 0 asks for a new notification, the "default" action reports a click on the
    // notification itself, and -1 leaves the display time to the server.
    call << _displayName << _idByKey.value(shown.key, 0u) << (appLogo.isEmpty() ? _iconPath : appLogo) << content.title
         << content.body << QStringList{QStringLiteral("default"), QString()} << hints << qint32(-1);
    // The coroutine resumes from the watcher's own finished signal, so the watcher is deleted
    // later through the event loop, not while it is still emitting.
    const std::unique_ptr<QDBusPendingCallWatcher, void (*)(QDBusPendingCallWatcher*)> watcher(
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 10000)),
        [](QDBusPendingCallWatcher* w) { w->deleteLater(); });
    co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        throw ChannelError(
            QStringLiteral("notify_failed"),
            QStringLiteral("The notification server did not take the notification: ") + reply.error().message());
    }
    const uint id = reply.value();
    // A replacement that keeps its id overwrites the earlier record, so events then carry the new
    // payload.
    _shown.insert(id, shown);
    _idByKey.insert(shown.key, id);
    co_return ChannelValue();
}

void FreedesktopNotificationPlugin::sendEvent(const QString& event, const Shown& shown) {
    ChannelValue arguments = ChannelValue::object();
    arguments["payload"] = shown.payload.toStdString();
    arguments["arguments"] = shown.launch ? ChannelValue(shown.launch->toStdString()) : ChannelValue(nullptr);
    arguments["user_input"] = ChannelValue::object();
    corvane_plugin::tellApplication(_hub, kChannel, event, std::move(arguments));
}

void FreedesktopNotificationPlugin::onActionInvoked(uint id, const QString& actionKey) {
    const auto found = _shown.constFind(id);
    // Other action keys leave the record in place for the closing that may follow.
    if (found == _shown.constEnd() || actionKey != QLatin1String("default")) {
        return;
    }
    // Copied because the removal below invalidates the iterator.
    const Shown shown = *found;
    // The click ends the notification: its closing that follows is not a dismissal.
    _shown.remove(id);
    _idByKey.remove(shown.key);
    sendEvent(QStringLiteral("activated"), shown);
}

void FreedesktopNotificationPlugin::onNotificationClosed(uint id, uint reason) {
    const auto found = _shown.constFind(id);
    if (found == _shown.constEnd()) {
        return;
    }
    const Shown shown = *found;
    _shown.remove(id);
    // The key may already name a newer notification: if it maps to 8, the closing of 7 must leave
    // it alone.
    if (_idByKey.value(shown.key) == id) {
        _idByKey.remove(shown.key);
    }
    sendEvent(dismissalFor(reason), shown);
}

void registerCorvanePlugin(corvane::MethodChannelHub* hub) {
    corvane_plugin::serveChannel<FreedesktopNotificationPlugin>(hub, kChannel);
}

// Pass the hub used for registration; null means the process-wide one in both calls.
void unregisterCorvanePlugin(corvane::MethodChannelHub* hub) {
    corvane_plugin::hubOr(hub).setPluginHandler(kChannel, {});
}
