// A desktop notification server of the test's own (org.freedesktop.Notifications) on the
// session bus the test runs on: it records every Notify call and lets the test click a
// notification (ActionInvoked) or close it (NotificationClosed).
#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace test_support {

struct ReceivedNotification {
    uint id = 0;
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
};

class TestNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    TestNotificationServer();
    ~TestNotificationServer() override;

    // Takes the server's name on the session bus; false when it is taken or there is no bus.
    bool start();

    const QList<ReceivedNotification>& received() const { return _received; }
    // A click as a server reports it: the action, then the notification's closing.
    void click(uint id, const QString& action = QStringLiteral("default"));
    // Only the action of a click, for a test that repeats it until it is taken.
    void invokeAction(uint id, const QString& action = QStringLiteral("default"));
    void closeWith(uint id, uint reason);

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
    void notified();

private:
    QList<ReceivedNotification> _received;
    uint _nextId = 1;
    bool _registered = false;
};

}  // namespace test_support
