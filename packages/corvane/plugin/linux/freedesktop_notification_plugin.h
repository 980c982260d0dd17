#pragma once

#include "corvane/method_channel.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

// Serves the "windows_notification" channel on a Linux desktop: each toast becomes a
// notification of the desktop's notification server (org.freedesktop.Notifications on the
// session bus) with the toast's title, body and picture and a "default" action; a click on it
// comes back as the event "activated", its closing as one of the dismissal events. A toast with
// the tag and group of one still shown takes its place.
class FreedesktopNotificationPlugin : public QObject {
    Q_OBJECT
public:
    explicit FreedesktopNotificationPlugin(corvane::MethodChannelHub& hub, QObject* parent = nullptr);

    QCoro::Task<corvane::ChannelValue> handle(QString method, corvane::ChannelValue arguments);

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Shown {
        QString payload;
        std::optional<QString> launch;
        QString key;  // tag and group
    };

    QCoro::Task<corvane::ChannelValue> showToast(corvane::ChannelValue arguments);
    void listen();
    void sendEvent(const QString& event, const Shown& shown);

    corvane::MethodChannelHub& _hub;
    QString _displayName = QStringLiteral("Tavrane");
    QString _iconPath;
    bool _listening = false;
    QHash<uint, Shown> _shown;
    QHash<QString, uint> _idByKey;
};
