/*
 * Plays the desktop's notification service on the session bus, so a test can see what the program
 * sent and answer as a user would. Notify stores the call's arguments and then signals the test.
 * The answering methods emit the bus signals that a client listens for, without checking that the
 * id was ever handed out.
 */
#include "support/test_notification_server.h"

#include <QDBusConnection>

namespace test_support {

namespace {
const QString kName = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

TestNotificationServer::TestNotificationServer() = default;

TestNotificationServer::~TestNotificationServer() {
    // A server that never got the name must not release it, since another process may own it.
    if (_registered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(kPath);
        bus.unregisterService(kName);
    }
}

bool TestNotificationServer::start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    // The object goes up before the name, so a client that sees the name appear finds the object
    // already there.
    if (!bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        return false;
    }
    _registered = bus.registerService(kName);
    return _registered;
}

uint TestNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout) {
    // A replacement keeps its id and leaves the counter alone: calls replacing 0, 1 and 0 return
    // 1, 1 and 2. A replacement is still appended to the list as a call of its own.
    const uint id = replacesId != 0 ? replacesId : _nextId++;
    _received.append({id, appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    emit notified();
    return id;
}

void TestNotificationServer::CloseNotification(uint id) {
    // Reason 3 means closed by a CloseNotification call; the 2 in click means dismissed by the
    // user.
    emit NotificationClosed(id, 3);
}

QStringList TestNotificationServer::GetCapabilities() {
    return {QStringLiteral("actions"), QStringLiteral("body")};
}

// Qt D-Bus sends the return value as the first output, then the reference parameters in their
// order.
QString TestNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("tavrane-tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("test-notifications");
}

void TestNotificationServer::click(uint id, const QString& action) {
    invokeAction(id, action);
    emit NotificationClosed(id, 2);
}

void TestNotificationServer::invokeAction(uint id, const QString& action) {
    emit ActionInvoked(id, action);
}

void TestNotificationServer::closeWith(uint id, uint reason) {
    emit NotificationClosed(id, reason);
}

}  // namespace test_support
