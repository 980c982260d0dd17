#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// One request to a desktop portal (org.freedesktop.portal.Request): it listens at the request's
// object path for the portal's "Response" and tells `ended` once, when the response came or the
// portal left the bus without giving one.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    struct Response {
        // 0: done, 1: cancelled by the user, 2: ended another way.
        uint code = 2;
        QVariantMap results;
    };

    PortalRequest(const QDBusConnection& bus, const QString& service);
    ~PortalRequest() override;

    // Listens at `path` (and no longer at an earlier one).
    void listenAt(const QString& path);
    const QString& path() const { return _path; }
    // The portal's answer, none when it left without one.
    const std::optional<Response>& response() const { return _response; }
    bool hasEnded() const { return _ended; }

signals:
    void ended();

private slots:
    void onResponse(const QDBusMessage& message);

private:
    void stopListening();

    QDBusConnection _bus;
    QString _service;
    QString _path;
    QDBusServiceWatcher _watcher;
    std::optional<Response> _response;
    bool _ended = false;
};
